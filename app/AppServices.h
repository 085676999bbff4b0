#pragma once
// The program's services as the data module and the business windows reach them, and the
// windows of the main window's own commands: the one place that knows every window. Tests
// derive from it to watch a call and hand the rest on.

#include "app/ProgramDialog.h"
#include "data/ProgramServices.h"

class QDialog;
class QWidget;
class TDM1;
class TFormMDI;

class AppServices : public ProgramServices
{
public:
    AppServices();
    ~AppServices() override;

    bool hasRecordDialog(const QString &table) const override;
    bool openRecordDialog(const RecordDialogRequest &request) override;
    bool confirm(const QString &text) override;
    void message(const QString &text, MessageIcon icon) override;
    bool isOpen(ProgramWindow window) const override;
    bool isAvailable(ProgramWindow window) const override;
    bool showMovingDialog(MovementKind kind, bool viewOnly) override;
    void showMoveList(JournalKind kind, bool thisGoodOnly) override;
    void showPriceList(bool thisGoodOnly) override;
    void showPayment() override;
    void showLabels() override;
    void previewInvoice(const InvoicePrintout &printout) override;

    // ---- the main window's own windows
    // The dictionaries window and the consignor window over the data module (none without one).
    virtual TFormMDI *createDictionaries(QWidget *owner, TDM1 &dm);
    virtual TFormMDI *createClientList(QWidget *owner, TDM1 &dm);
    // The series of quick sales or returns.
    virtual void showQuickMove(MovementKind kind);
    // "&Выбрать..." in the consignor window (the goods lookup that only navigates) and in the
    // movement journal (its selection dialog).
    virtual void findGood(QWidget *owner);
    virtual void selectMovements();
    // Whether the program has the dialog; a command of one it lacks is disabled.
    virtual bool hasDialog(ProgramDialog dialog) const;
    // The dialog for ShowModalAndFree; null when the program has none (or no data module).
    virtual QDialog *createDialog(ProgramDialog dialog, QWidget *owner, TDM1 &dm);
};
