/*
 * Sets up a test's database and user folders, and plays the user in modal windows. The login
 * helpers arrange an answer for the next login dialog, so they are called before the code that
 * opens it. ModalWatcher instead polls for as long as it lives and leaves login dialogs to those
 * helpers.
 */
#include "tests/app/AppTestBed.h"

#include "app/shell/TrFormErrorMes.h"
#include "ui/TrPasswordDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

AppTestBed::AppTestBed(const QString &name)
{
    m_db = std::make_unique<TempDatabase>(name);
    reset();
}

void AppTestBed::reset()
{
    m_env.reset();
    // Follows the emptying of the folders, which would otherwise take the alias with it.
    m_env.writeUserAliases(DbTestEnv::aliasText(alias(), QStringLiteral("INTRBASE"), m_db->path()));
}

void AppTestBed::answerLogin(const QString &alias)
{
    // The alias is captured by value because the answer may run after this function has returned.
    whenModal<TrPasswordDlg>([alias](TrPasswordDlg *dlg) {
        dlg->selectAlias(alias);
        dlg->EditUser->setText(QStringLiteral("SYSDBA"));
        dlg->EditPassword->setText(QStringLiteral("masterkey"));
        dlg->OKBtn->click();
    });
}

void AppTestBed::cancelLogin()
{
    whenModal<TrPasswordDlg>([](TrPasswordDlg *dlg) { dlg->CancelBtn->click(); });
}

ModalWatcher::ModalWatcher(int answer) : answer(answer)
{
    // A modal window runs its own event loop, in which this timer still fires even though the code
    // that opened the window is waiting.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (auto *error = qobject_cast<TrFormErrorMes *>(w)) {
            seen << QStringLiteral("error: ") + error->LError->text() + QStringLiteral(" | ") +
                        error->LMessage->text();
            error->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seen << QStringLiteral("box: ") + box->text();
            // The member is read through this, so a test can change the answer later. A box
            // without the wanted button is closed by its escape button.
            if (this->answer != 0 && box->button(QMessageBox::StandardButton(this->answer)))
                box->button(QMessageBox::StandardButton(this->answer))->click();
            else if (box->escapeButton())
                box->escapeButton()->click();
            else
                box->reject();
        } else if (qobject_cast<TrPasswordDlg *>(w)) {
            // Logins are answered by the tests themselves.
        } else if (!this->closeDialogs) {
            // Left to the test.
        } else if (auto *dlg = qobject_cast<QDialog *>(w)) {
            seen << QString::fromLatin1(w->metaObject()->className());
            dlg->reject();
        }
    });
    m_timer.start(20);
}

ModalWatcher::~ModalWatcher()
{
    m_timer.stop();
}
