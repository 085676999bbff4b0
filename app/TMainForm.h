#pragma once
// The program's main window: the generic frame with this program's commands (consignors,
// movements, prices, quick sale and return, payouts, repricing, reports, labels,
// dictionaries, configuration, working date), the connection routine that serves the
// start-up and "&Подключить...", and the working-date panel of the status bar.

#include "app/AppServices.h"
#include "app/shell/TMainFormMDI.h"

#include <memory>

class TDM1;
class TrLocateDlg;

class TMainForm : public TMainFormMDI
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The program's main window (MainForm), none while there is none.
    static TMainForm *instance();

    // The program's services, which the main window owns and the data module is given.
    AppServices &services() const { return *m_services; }
    // Replaces them (a test watching the calls); before the data module is created.
    void setServices(std::unique_ptr<AppServices> services);

    // The connection routine: the login through the data module's login component, at
    // start-up (no sender) the working date from the server, the caption with the alias,
    // every table opened, and the data commands enabled by what is connected and open.
    void Open1Click(QObject *sender) override;
    // The working date into the status bar (and the consignor window's goods heading).
    void ShowWorkDate();
    // Enables the data commands by the connection and the open tables.
    void EnableDataCommands();

    void ADictExecute() override;
    void AFilterExecute() override;
    void AClientExecute();
    void CurDateClick();
    void Config1Click();
    void Backup1Click();

private:
    // The parts, named as the window names them (tests find them by those names).
    // The program's actions.
    QAction *AClient = nullptr;
    QAction *AMoving = nullptr;
    QAction *APrice = nullptr;
    QAction *ASale = nullptr;
    QAction *AReturn = nullptr;
    // Menu items.
    QAction *Config1 = nullptr;
    QAction *CurDate = nullptr;
    QAction *DelPayment1 = nullptr;
    QAction *RecalcPrices1 = nullptr;
    QAction *Payment1 = nullptr;
    QAction *Debts1 = nullptr;
    QAction *Profit1 = nullptr;
    QAction *Income1 = nullptr;
    QAction *Outcome1 = nullptr;
    QAction *Amount1 = nullptr;
    QAction *InvAll1 = nullptr;
    QAction *BarCode1 = nullptr;
    QAction *Backup1 = nullptr; // "Резервная копия..." of the database menu
    QMenu *Reports1 = nullptr;  // "О&тчеты"
    // The record finder of "Н&айти..." and "На&йти далее".
    TrLocateDlg *LocateDlg = nullptr;

    void createProgramActions();
    void showDialog(ProgramDialog dialog);

    std::unique_ptr<AppServices> m_services;
};
