#pragma once
// The login dialog of TrDBConnect: the database alias (of the component's drivers), the user
// name and the password; OK makes the component log in and stays open for another attempt
// while attempts are left.

#include "db/DatabaseAlias.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TrDBConnect;

class TrPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    // Without an owner the dialog offers every alias and OK does nothing.
    explicit TrPasswordDlg(TrDBConnect *owner, QWidget *parent = nullptr);
    ~TrPasswordDlg() override;

    // The component's credential prompt: the dialog over its alias and user, modal.
    static bool prompt(TrDBConnect &connect);

    TrDBConnect *owner() const { return m_owner; }
    QString helpFile() const { return QStringLiteral("DERIVO.HLP"); }
    // The parameters of the alias last read by CBAliasChange, as "NAME=value" lines.
    QStringList aliasParams() const { return m_params; }

    // Selects the entry equal to the alias (compared without regard to case; none when it is
    // not in the list) and runs CBAliasChange.
    void selectAlias(const QString &alias);

    QComboBox *CBAlias = nullptr;
    QLineEdit *EditUser = nullptr;
    QLineEdit *EditPassword = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QFrame *OpenPanel = nullptr;
    QProgressBar *Animate1 = nullptr;
    QLabel *Image1 = nullptr;

signals:
    // Help asked for: the help file and the context of the control (10200 for the dialog).
    void helpRequested(const QString &file, int context);

public slots:
    void CBAliasChange();
    void EditPasswordChange();
    void EditUserExit();
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void FormCreate();
    void FormActivate();
    void focusAfterAliasChange();
    void setBusy(bool busy);
    QString selectedDriver() const;
    int helpContextOf(QWidget *w) const;

    TrDBConnect *m_owner = nullptr;
    QList<DatabaseAlias> m_aliases; // the registered aliases as read at creation
    QStringList m_params;
};
