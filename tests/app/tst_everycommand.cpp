// Every command of the assembled program's main window, in its menus, its tool bars and its
// context menu, either opens its window (or does what it says) or is disabled: nothing is left
// silently dead. A command whose window the program does not have yet must be disabled, and
// the same row checks that it opens once the program has it. A new command without a row here
// fails the test.

#include "app/AppServices.h"
#include "app/ProgramSession.h"
#include "app/TMainForm.h"
#include "app/shell/TFormMDI.h"
#include "app/shell/TrFormErrorMes.h"
#include "data/TDM1.h"
#include "platform/help/Help.h"
#include "platform/help/HelpViewer.h"
#include "platform/resources/ResourceLibrary.h"
#include "reports/TrNewQRPreview.h"
#include "tests/app/AppTestBed.h"
#include "ui/TrCommonFindDlg.h"
#include "ui/TrDBActions.h"
#include "ui/TrPasswordDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

namespace {

// What a command is held to.
struct Expectation
{
    // Puts the program where the command applies (a window open, text selected ...).
    std::function<void(TMainForm &, TDM1 &)> prepare;
    // After the command ran: empty when it did what it says, else what went wrong. The modal
    // windows it opened (closed by the watcher) are given as the watcher saw them.
    std::function<QString(TMainForm &, TDM1 &, const QStringList &modals)> check;
    // A dialog the program may not have yet: without it the command must be disabled.
    std::optional<ProgramDialog> dialog;
};

// Judges what the watcher saw: an empty result is success, other text is the fault. An empty
// `what` is contained in every string, so it accepts whatever window was seen, but still fails
// when there was none.
QString opened(const QStringList &modals, const QString &what)
{
    // Errors are looked for in the whole list first, so an error box fails the row even when the
    // expected window also appeared.
    for (const QString &m : modals)
        if (m.startsWith(QLatin1String("error: ")))
            return QStringLiteral("an error instead: ") + m;
    for (const QString &m : modals)
        if (m.contains(what))
            return QString();
    return QStringLiteral("no %1 (saw: %2)").arg(what, modals.join(QStringLiteral("; ")));
}

// A modal window whose class or text contains `what`.
Expectation modal(const QString &what, std::function<void(TMainForm &, TDM1 &)> prepare = {})
{
    // `what` is captured by copy because the expectation is kept in the table long after this call
    // has ended.
    return Expectation{
        std::move(prepare),
        [what](TMainForm &, TDM1 &, const QStringList &m) { return opened(m, what); },
        std::nullopt};
}

// A dialog of the program's services: opens when the program has it, disabled until then.
Expectation programDialog(ProgramDialog dialog)
{
    // Names no window class: one or more modal windows without an error will do. The filled
    // `dialog` member is what sends the row through the hasDialog() test in the run loop.
    return Expectation{{},
                       [](TMainForm &, TDM1 &, const QStringList &m) {
                           for (const QString &s : m)
                               if (s.startsWith(QLatin1String("error: ")))
                                   return QStringLiteral("an error instead: ") + s;
                           return m.isEmpty() ? QStringLiteral("no dialog") : QString();
                       },
                       dialog};
}

// A child window of that name, active.
Expectation child(const QString &name)
{
    // For windows inside the frame, which are not modal and so never reach the watcher's list.
    // That list is used only to make the fault text more telling.
    return Expectation{{},
                       [name](TMainForm &form, TDM1 &, const QStringList &m) {
                           QMdiSubWindow *w = form.FindChild(name);
                           if (!w)
                               return QStringLiteral("no child window %1 (saw: %2)")
                                   .arg(name, m.join(QStringLiteral("; ")));
                           // Existing is not enough: a command that finds its window already open
                           // must also bring it to the front.
                           return form.activeChild() == w
                                      ? QString()
                                      : QStringLiteral("%1 not active").arg(name);
                       },
                       std::nullopt};
}

// For commands judged by the state they leave behind. Modal windows without an error do not fail
// the row, and `check` is not told about them.
Expectation effect(std::function<void(TMainForm &, TDM1 &)> prepare,
                   std::function<QString(TMainForm &, TDM1 &)> check)
{
    return Expectation{std::move(prepare),
                       [check](TMainForm &form, TDM1 &dm, const QStringList &m) {
                           for (const QString &s : m)
                               if (s.startsWith(QLatin1String("error: ")))
                                   return QStringLiteral("an error instead: ") + s;
                           return check(form, dm);
                       },
                       std::nullopt};
}

// The consignor window open and active over the two consignors.
void consignors(TMainForm &form, TDM1 &dm)
{
    // The action is triggered only when the window is not there yet, so the many rows that use
    // this as their preparation share one window.
    if (!form.FindChild(QStringLiteral("FormClientList")))
        form.actionByName(QStringLiteral("AClient"))->trigger();
    QMdiSubWindow *w = form.FindChild(QStringLiteral("FormClientList"));
    // QVERIFY returns from this helper only, not from the test that called it; the failure is
    // recorded all the same.
    QVERIFY(w);
    form.ShowChild(w);
    // Activation may arrive through the event loop, so it is waited for and not read once.
    QTRY_COMPARE(form.activeChild(), w);
    // The grid gets the focus so that the command finds itself in the list and not in a control
    // left over from an earlier row.
    if (auto *mdi = qobject_cast<TFormMDI *>(w))
        mdi->DBGrid1->setFocus();
    // Every row starts on the first record, whatever the row before it did to the cursor.
    dm.Client.first();
    // The enabled states are worked out again now that window, focus and record have changed.
    form.updateActions();
}

// A text box with its text selected and the focus.
QLineEdit *selectedText(TMainForm &form)
{
    // The box is made once and found again by its object name. addWidget() moves it under the
    // status bar, but findChild() searches the whole tree below the form, so it is still found.
    // The form's widget tree owns it.
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("CommandTestEdit"));
    if (!edit) {
        edit = new QLineEdit(&form);
        edit->setObjectName(QStringLiteral("CommandTestEdit"));
        form.statusBar()->addWidget(edit);
    }
    // Set anew each time, since ACut leaves the box empty and APaste leaves another name in it.
    edit->setText(QStringLiteral("Иванов"));
    edit->show();
    form.activateWindow();
    // A widget has the keyboard focus only in the active window, so the frame is made active
    // before setFocus().
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    // The selection gives cut and copy something to take, and makes a paste replace the text
    // instead of adding to it.
    edit->selectAll();
    form.updateActions();
    return edit;
}

// Reads the record the cursor is on, which is how the navigation and search rows see where a
// command has moved.
QString clientName(TDM1 &dm)
{
    return dm.Client.fieldByName(QStringLiteral("NAME"))->asString();
}

// Every command of the frame's menus (with their submenus), tool bars and context menu.
QList<QAction *> visibleCommands(TMainForm &form)
{
    // The list keeps the order of discovery, and the set keeps out an action met again, for
    // instance one that is both in a menu and on a tool bar. Visibility and enabled state are not
    // looked at, so a hidden or disabled action needs a row too.
    QList<QAction *> list;
    QSet<QAction *> seen;
    // A std::function and not auto, because the lambda calls itself for submenus. Capturing it by
    // reference is enough, as it is not used after this function returns.
    std::function<void(const QList<QAction *> &)> add = [&](const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            if (a->isSeparator() || seen.contains(a))
                continue;
            seen.insert(a);
            // An entry that opens a submenu is no command itself: its contents are taken in its
            // place.
            if (QMenu *sub = a->menu()) {
                add(sub->actions());
                continue;
            }
            list << a;
        }
    };
    add(form.menuBar()->actions());
    for (QToolBar *bar : form.findChildren<QToolBar *>())
        add(bar->actions());
    add(form.PopupMenu1->actions());
    return list;
}

} // namespace

// A single session runs through the whole table, so state carries over from row to row.
class TestEveryCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldOpenItsWindowOrBeDisabled();

private:
    std::unique_ptr<AppTestBed> m_bed;
    QTemporaryDir m_tools;
};

void TestEveryCommand::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    resources::LoadResLibrary(resources::ResLibraryName(), resources::ResourceModule::program());
    m_bed = std::make_unique<AppTestBed>(QStringLiteral("everycommand"));
    // Иванов comes before Петров both by ID and by name, so the first and last records are known
    // under either order. Both names contain "ов", which the AFindNext row relies on.
    m_bed->db().exec(
        QStringLiteral("insert into CLIENT (ID, NAME, TYPE) values (1, 'Иванов', '1');"
                       "insert into CLIENT (ID, NAME, TYPE) values (2, 'Петров', '1');"));
    // The desktop's opener of documents stands in as a script that notes what it was given.
    QVERIFY(m_tools.isValid());
    // The file has to bear exactly this name, because the opener is looked up by name in PATH.
    QFile opener(m_tools.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // Appends the first argument to opened.txt beside the script itself, wherever the temporary
    // directory happens to be.
    opener.write("#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
    // Closing flushes the text and lets go of the file; Linux refuses to execute a file that is
    // still open for writing.
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Put in front, so this script is found before a real one, while the rest of PATH stays for
    // the dirname it calls.
    qputenv("PATH", m_tools.path().toLocal8Bit() + ':' + qgetenv("PATH"));
}

void TestEveryCommand::shouldOpenItsWindowOrBeDisabled()
{
    ProgramSession session;
    AppTestBed::answerLogin();
    QVERIFY(session.start(false));
    TMainForm &form = *session.mainForm();
    TDM1 &dm = *session.dataModule();
    form.show();
    // The rows depend on focus, activation and window positions, so the frame has to be on the
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString openedFile = m_tools.filePath(QStringLiteral("opened.txt"));
    // Prepare and check are separate lambdas kept in the table. A shared pointer captured by copy
    // gives both the same flag and lets them write to it although their captures are const.
    const auto previewShown = std::make_shared<bool>(false);
    const auto loginHelp = std::make_shared<bool>(false);

    // In the order they run: the windows first, the data commands in the consignor window,
    // the commands that end the session last.
    const QList<std::pair<QString, Expectation>> table = {
        {"AClient", child(QStringLiteral("FormClientList"))},
        {"ADict", child(QStringLiteral("FormDict"))},
        {"AMoving", child(QStringLiteral("FormMoveList"))},
        {"APrice", child(QStringLiteral("FormPriceList"))},
        {"ASale", modal(QStringLiteral("Quick"))},
        {"AReturn", modal(QStringLiteral("Quick"))},
        {"AFirst", effect(
                       [](TMainForm &f, TDM1 &d) {
                           consignors(f, d);
                           // consignors() leaves the cursor on the first record, so it is moved
                           // away; otherwise AFirst would pass without doing anything.
                           d.Client.last();
                       },
                       [](TMainForm &, TDM1 &d) {
                           return clientName(d) == QStringLiteral("Иванов")
                                      ? QString()
                                      : QStringLiteral("on ") + clientName(d);
                       })},
        {"ALast", effect(consignors,
                         [](TMainForm &, TDM1 &d) {
                             // The preparation left the cursor on Иванов, so Петров shows that the
                             // command moved it.
                             return clientName(d) == QStringLiteral("Петров")
                                        ? QString()
                                        : QStringLiteral("on ") + clientName(d);
                         })},
        {"ARefresh", effect(consignors,
                            [](TMainForm &, TDM1 &d) {
                                // Both consignors must still be there after the refresh: a closed
                                // or empty dataset fails.
                                return d.Client.isActive() && d.Client.recordCount() == 2
                                           ? QString()
                                           : QStringLiteral("the consignors not read again");
                            })},
        {"AInsert", modal(QStringLiteral("TFormClient"), consignors)},
        {"AEdit", modal(QStringLiteral("TFormClient"), consignors)},
        {"AView", modal(QStringLiteral("TFormClient"), consignors)},
        {"ADelete", modal(QStringLiteral("box: "), consignors)},
        {"AFilter", modal(QStringLiteral("TFormFindGood"), consignors)},
        {"AFind", modal(QStringLiteral("TrCommonFindDlg"), consignors)},
        {"AFindNext",
         Expectation{[](TMainForm &f, TDM1 &d) {
                         // Built as a plain Expectation, because the preparation itself has to run
                         // a search for the command to continue.
                         consignors(f, d);
                         // A first search, which finds the first consignor.
                         const QString name =
                             d.Client.fieldByName(QStringLiteral("NAME"))->displayLabel();
                         whenModal<TrCommonFindDlg>([name](TrCommonFindDlg *dlg) {
                             // The field is picked by its display label, the text under which the
                             // box lists it.
                             dlg->FieldBox->setCurrentIndex(dlg->FieldBox->findText(name));
                             dlg->ValueBox->setEditText(QStringLiteral("ов"));
                             dlg->FindAtEntry->setChecked(true);
                             dlg->FindBtn->click();
                         });
                         // This search runs before the run loop makes its watcher, so its dialog
                         // is not in the list that `check` receives.
                         f.AFind->trigger();
                         // With the cursor back on Иванов, the next record containing "ов" is
                         // Петров, which is what the check asks for.
                         d.Client.first();
                         f.updateActions();
                     },
                     [](TMainForm &, TDM1 &d, const QStringList &m) {
                         if (!m.filter(QStringLiteral("error: ")).isEmpty())
                             return m.join(QStringLiteral("; "));
                         return clientName(d) == QStringLiteral("Петров")
                                    ? QString()
                                    : QStringLiteral("on ") + clientName(d);
                     },
                     std::nullopt}},
        {"ACut",
         effect([](TMainForm &f, TDM1 &) { selectedText(f); },
                [](TMainForm &f, TDM1 &) {
                    // Both halves of a cut are checked: the text is on the clipboard and gone from
                    // the box.
                    auto *edit = f.findChild<QLineEdit *>(QStringLiteral("CommandTestEdit"));
                    return QGuiApplication::clipboard()->text() == QStringLiteral("Иванов") &&
                                   edit && edit->text().isEmpty()
                               ? QString()
                               : QStringLiteral("nothing cut");
                })},
        {"ACopy", effect(
                      [](TMainForm &f, TDM1 &) {
                          // The ACut row has just left the same name on the clipboard, so without
                          // clearing it a copy that did nothing would pass.
                          QGuiApplication::clipboard()->clear();
                          selectedText(f);
                      },
                      [](TMainForm &, TDM1 &) {
                          return QGuiApplication::clipboard()->text() == QStringLiteral("Иванов")
                                     ? QString()
                                     : QStringLiteral("nothing copied");
                      })},
        {"APaste", effect(
                       [](TMainForm &f, TDM1 &) {
                           // Differs from the box's own text. As that text is selected, a correct
                           // paste leaves exactly Сидоров, not the two names joined.
                           QGuiApplication::clipboard()->setText(QStringLiteral("Сидоров"));
                           selectedText(f);
                       },
                       [](TMainForm &f, TDM1 &) {
                           auto *edit = f.findChild<QLineEdit *>(QStringLiteral("CommandTestEdit"));
                           return edit && edit->text() == QStringLiteral("Сидоров")
                                      ? QString()
                                      : QStringLiteral("nothing pasted");
                       })},
        {"APrintGrid", effect(
                           [previewShown](TMainForm &f, TDM1 &d) {
                               consignors(f, d);
                               // The preview runs until it is closed.
                               *previewShown = false;
                               // Queued before the command is triggered, because trigger() does
                               // not return while the preview is open. The timer fires in the
                               // event loop that runs meanwhile.
                               QTimer::singleShot(0, [previewShown] {
                                   TrNewQRPreview *preview = TrNewQRPreview::existing();
                                   // Polls for at most 500 times 10 ms, about 5 seconds, asking
                                   // for the preview anew each round because it may not have been
                                   // made yet.
                                   for (int i = 0; i < 500 && !(preview && preview->isVisible());
                                        ++i) {
                                       QTest::qWait(10);
                                       preview = TrNewQRPreview::existing();
                                   }
                                   // With no preview the flag stays false, and the check reports
                                   // it.
                                   if (!preview)
                                       return;
                                   *previewShown = preview->isVisible();
                                   preview->close();
                               });
                           },
                           [previewShown](TMainForm &, TDM1 &) {
                               // Gives the closed preview up to 3 seconds to disappear before the
                               // next row starts; the verdict rests on the flag alone.
                               for (int i = 0; i < 300 && TrNewQRPreview::existing(); ++i)
                                   QTest::qWait(10);
                               return *previewShown ? QString() : QStringLiteral("no preview");
                           })},
        {"ASetupGrid", modal(QStringLiteral("TrDualListFldDlg"), consignors)},
        {"APrintForm", modal(QStringLiteral("box: Напечатать экранную форму?"), consignors)},
        {"APropForm", modal(QStringLiteral("TrBackgroundDlg"))},
        {"ATileVertical",
         effect(consignors,
                [](TMainForm &f, TDM1 &) {
                    // Side by side along the top, each at its own left.
                    QSet<int> lefts;
                    // Each window must touch the top, and the set drops equal lefts. Four windows
                    // at 0, 200, 400 and 600 give four entries and pass; two windows at the same
                    // left give three and fail.
                    for (QMdiSubWindow *w : f.children()) {
                        if (w->y() != 0)
                            return QStringLiteral("%1 not at the top").arg(w->objectName());
                        lefts.insert(w->x());
                    }
                    return lefts.size() == f.children().size()
                               ? QString()
                               : QStringLiteral("windows over one another");
                })},
        {"ATileHorizontal",
         effect(consignors,
                [](TMainForm &f, TDM1 &) {
                    // One above another along the left edge.
                    QSet<int> tops;
                    // The same test with the axes exchanged: every left is 0 and the tops all
                    // differ.
                    for (QMdiSubWindow *w : f.children()) {
                        if (w->x() != 0)
                            return QStringLiteral("%1 not at the left").arg(w->objectName());
                        tops.insert(w->y());
                    }
                    return tops.size() == f.children().size()
                               ? QString()
                               : QStringLiteral("windows over one another");
                })},
        {"ACascade", effect(consignors,
                            [](TMainForm &f, TDM1 &) {
                                QSet<int> tops;
                                for (QMdiSubWindow *w : f.children())
                                    tops.insert(w->y());
                                return tops.size() == f.children().size()
                                           ? QString()
                                           : QStringLiteral("windows not stepped");
                            })},
        {"AArrange", effect(
                         [](TMainForm &f, TDM1 &d) {
                             consignors(f, d);
                             // Relies on the ADict row having opened this window earlier in the
                             // table.
                             f.FindChild(QStringLiteral("FormDict"))->showMinimized();
                             // Moved off the bottom edge, so that the command has something to put
                             // right.
                             f.FindChild(QStringLiteral("FormDict"))->move(40, 40);
                         },
                         [](TMainForm &f, TDM1 &) {
                             QMdiSubWindow *w = f.FindChild(QStringLiteral("FormDict"));
                             // QRect::bottom() is the last row inside the rectangle: in a viewport
                             // 600 high, a window resting on the edge has its bottom at 599.
                             const bool bottom =
                                 w->geometry().bottom() == f.MdiArea->viewport()->height() - 1;
                             // Restored before the verdict is returned, so that later rows find
                             // the window in its normal state either way.
                             w->showNormal();
                             return bottom ? QString()
                                           : QStringLiteral("the minimised window not put down");
                         })},
        {"ARegFrom", modal(QStringLiteral("QFileDialog"))},
        // The question about the settings there are, or the file dialog when there are none.
        {"ARegTo", modal(QString())},
        {"RegDel1", modal(QStringLiteral("box: Удалить текущие настройки"))},
        {"Config1", modal(QStringLiteral("TFormConfig"))},
        {"CurDate", modal(QStringLiteral("TFormCurDate"))},
        {"DelPayment1", programDialog(ProgramDialog::DelPayment)},
        {"RecalcPrices1", programDialog(ProgramDialog::RecalcPrices)},
        {"Payment1", programDialog(ProgramDialog::Payment)},
        {"Debts1", programDialog(ProgramDialog::Debts)},
        {"Profit1", programDialog(ProgramDialog::Profit)},
        {"Income1", programDialog(ProgramDialog::IncomeReceived)},
        {"Outcome1", programDialog(ProgramDialog::IncomeSold)},
        {"Amount1", programDialog(ProgramDialog::AmountRep)},
        {"InvAll1", programDialog(ProgramDialog::InvAll)},
        {"BarCode1", programDialog(ProgramDialog::BarCode)},
        {"DBProp1", modal(QStringLiteral("TFormDBInfo"))},
        {"Backup1", modal(QStringLiteral("TFormBackup"))},
        {"Contents1", effect({},
                             [](TMainForm &, TDM1 &) {
                                 // The help window is looked up directly because it is not among
                                 // the modal windows the watcher handles. The check closes it too,
                                 // so that the Index1 row cannot pass on a window left open here.
                                 help::HelpViewer *v = help::Viewer();
                                 if (!v || !v->isVisible())
                                     return QStringLiteral("no help window");
                                 v->close();
                                 return QString();
                             })},
        {"Index1", effect({},
                          [](TMainForm &, TDM1 &) {
                              help::HelpViewer *v = help::Viewer();
                              if (!v || !v->isVisible())
                                  return QStringLiteral("no help window");
                              v->close();
                              return QString();
                          })},
        {"WhatsNew1", effect({},
                             [openedFile](TMainForm &, TDM1 &) {
                                 QFile f(openedFile);
                                 // The opener is a separate process that may still be running when
                                 // the command returns, so its file is given up to 2 seconds to
                                 // appear.
                                 for (int i = 0; i < 200 && !f.exists(); ++i)
                                     QTest::qWait(10);
                                 if (!f.open(QIODevice::ReadOnly))
                                     return QStringLiteral("nothing opened");
                                 // Only the file's name is looked for, since the argument may
                                 // carry a whole path or address around it.
                                 return f.readAll().contains("changes.txt")
                                            ? QString()
                                            : QStringLiteral("not changes.txt");
                             })},
        {"About1", modal(QStringLiteral("TFormAbout"))},
        {"AClose", effect(consignors,
                          [](TMainForm &f, TDM1 &) {
                              // A child window may go away only after further events, so its
                              // absence is waited for, up to 2 seconds.
                              for (int i = 0;
                                   i < 200 && f.FindChild(QStringLiteral("FormClientList")); ++i)
                                  QTest::qWait(10);
                              return f.FindChild(QStringLiteral("FormClientList"))
                                         ? QStringLiteral("the window stays")
                                         : QString();
                          })},
        {"Open1", Expectation{[loginHelp](TMainForm &, TDM1 &) {
                                  // The login dialog: its help button opens the login's help,
                                  // then the login is cancelled.
                                  *loginHelp = false;
                                  // Armed in the preparation because the login is modal: the help
                                  // button, the look at the viewer and the cancel all have to
                                  // happen while the command is still running.
                                  whenModal<TrPasswordDlg>([loginHelp](TrPasswordDlg *dlg) {
                                      dlg->HelpBtn->click();
                                      help::HelpViewer *v = help::Viewer();
                                      *loginHelp = v && v->isVisible();
                                      if (v)
                                          v->close();
                                      dlg->CancelBtn->click();
                                  });
                              },
                              [loginHelp](TMainForm &, TDM1 &, const QStringList &m) {
                                  if (!m.filter(QStringLiteral("error: ")).isEmpty())
                                      return m.join(QStringLiteral("; "));
                                  return *loginHelp ? QString()
                                                    : QStringLiteral("the login's help not shown");
                              },
                              std::nullopt}},
        {"AExit", effect({},
                         [](TMainForm &f, TDM1 &) {
                             // A hidden frame is the success here, and no row could follow this
                             // one with the frame gone.
                             return f.isVisible() ? QStringLiteral("the frame stays") : QString();
                         })},
    };

    // Every command the user can see has its row.
    QStringList names;
    for (const auto &row : table)
        names << row.first;
    // Checked before a command is run, and listing all the missing ones at once. An action without
    // an object name is shown by its text.
    QStringList missing;
    for (QAction *a : visibleCommands(form))
        if (!names.contains(a->objectName()))
            missing << (a->objectName().isEmpty() ? a->text() : a->objectName());
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("commands without a row: ") +
                                           missing.join(QStringLiteral(", "))));

    // Faults are collected and the loop goes on, so one run reports all the commands that fail and
    // not just the first.
    QStringList faults;
    // The order of the table matters: some rows need windows opened by earlier ones.
    for (const auto &[name, expect] : table) {
        QAction *a = form.actionByName(name);
        // Catches a row whose action has been renamed or removed, the reverse of the missing-row
        // check above.
        if (!a) {
            faults << name + QStringLiteral(": no such command");
            continue;
        }
        // Rows written with {} carry an empty function, and calling one would throw.
        if (expect.prepare)
            expect.prepare(form, dm);
        // Done for rows without a preparation as well, since the row before may have changed what
        // applies.
        form.updateActions();
        // Without its dialog the command is only required to be disabled. It is not triggered, and
        // the row ends here.
        if (expect.dialog && !session.mainForm()->services().hasDialog(*expect.dialog)) {
            if (a->isEnabled())
                faults << name + QStringLiteral(": enabled without its dialog");
            continue;
        }
        // A disabled action ignores trigger(), so it is reported as such and not as a command
        // without effect.
        if (!a->isEnabled()) {
            faults << name + QStringLiteral(": disabled where it applies");
            continue;
        }
        QStringList modals;
        {
            // The watcher lives only for the command itself, so it neither closes nor records
            // dialogs that a preparation opens and answers in full.
            ModalWatcher watcher(QMessageBox::Ok);
            a->trigger();
            // Leaves time for a window that the command opens through the event loop, after
            // trigger() has returned.
            QTest::qWait(50);
            // No modal window may be left over to block the next row. Unlike a collected fault, a
            // failure here ends the whole test.
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
            // Copied out because the watcher is destroyed at the end of this block, while the
            // check runs after it.
            modals = watcher.seen;
        }
        const QString fault = expect.check(form, dm, modals);
        if (!fault.isEmpty())
            faults << name + QStringLiteral(": ") + fault;
    }
    // Prints one fault per line, each starting with the name of its command.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestEveryCommand)
#include "tst_everycommand.moc"
