// The help viewer: every help context number the program uses opens a page at an existing
// anchor; contents, keyword index with its search box, back and forward, links between the
// books; the help file and context of a window; the "what's new" document beside the program.

#include "platform/help/Help.h"
#include "platform/help/HelpBook.h"
#include "platform/help/HelpError.h"
#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace help;

namespace {

// A file that cannot be opened gives the same empty string as an empty file, so callers treat both
// as a missing page. The bytes are decoded as UTF-8.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Whether the page of the URL exists and, when the URL has an anchor, holds it.
bool pageHasTarget(const QUrl &url, QString *why)
{
    // The fragment plays no part in finding the file. It is looked up in the page's text
    // afterwards.
    const QString text = readText(HelpBook::pathOf(url));
    if (text.isEmpty()) {
        *why = QStringLiteral("no page %1").arg(url.toString());
        return false;
    }
    const QString anchor = url.fragment();
    // The anchor is found as plain text, so only the form name="..." with double quotes counts. An
    // anchor written as an id attribute would be reported as missing.
    if (!anchor.isEmpty() && !text.contains(QStringLiteral("name=\"%1\"").arg(anchor))) {
        *why = QStringLiteral("no anchor %1").arg(url.toString());
        return false;
    }
    return true;
}

// Keeps the last two parts of the path and the anchor, so that expected values don't depend on
// where the help is installed. A path ending in /mercat/workdate.html with the fragment curdate
// gives "mercat/workdate.html#curdate".
QString pageName(const QUrl &url)
{
    return url.path().section('/', -2) + (url.hasFragment() ? '#' + url.fragment() : QString());
}

// Types the text key by key (QTest::keyClicks takes Latin letters only).
void typeText(QWidget *widget, const QString &text)
{
    // Each character travels as the text of the key event, with Key_unknown as its code. The
    // events go straight to the given widget, whichever widget has the focus.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// An empty result means that the call threw no HelpError. Exceptions of other types pass through
// to the caller.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const HelpError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here, and a slot ending in _data
// fills the table for the test of the same name. The tests share the help window and the
// application's help file, which cleanup() resets between them.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void shouldOpenEveryContextNumberAtItsAnchor_data();
    void shouldOpenEveryContextNumberAtItsAnchor();
    void shouldShowContentsWithNoteForUnknownContext();
    void shouldFindBookOfHelpFileName_data();
    void shouldFindBookOfHelpFileName();
    void shouldRefuseHelpFileWithoutBook_data();
    void shouldRefuseHelpFileWithoutBook();

    void shouldShowContentsPageAndTree();
    void shouldOpenPageOfContentsItem();
    void shouldSelectKeywordByFirstLetters_data();
    void shouldSelectKeywordByFirstLetters();
    void shouldFindKeywordTypedIntoSearchBox();
    void shouldGoBackAndForwardThroughPagesSeen();
    void shouldFollowLinksIntoOtherBooks();
    void shouldKeepEveryLinkOfEveryBookValid_data();
    void shouldKeepEveryLinkOfEveryBookValid();

    void shouldTakeContextAndFileFromNearestParent();
    void shouldStayUsableWhileModalDialogRuns();
    void shouldPutWhatsNewBesideProgram();
};

// Runs after each test and after each row of a data table, failed ones included. Without it the
// page history and the application's help file would leak into the next test; the back button
// check, for one, counts on a window with no history.
void TestHelp::cleanup()
{
    CloseHelp();
    SetApplicationHelpFile(QString());
}

void TestHelp::shouldOpenEveryContextNumberAtItsAnchor_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("context");
    // Makes one row per number, named after file and number, such as "Mercat.hlp 20100", so that a
    // failure names the context at once. The numbers are listed by hand: a new context in the
    // program is tested only after it is added here.
    const auto add = [](const char *file, std::initializer_list<int> contexts) {
        for (int context : contexts)
            QTest::addRow("%s %d", file, context) << QString::fromLatin1(file) << context;
    };
    // Record dialogs and parameter dialogs of the program.
    add("Mercat.hlp", {20100, 20101, 20102, 20103, 20104, 20300, 20301, 20302});
    // The component library's dialogs: login, error window, column setup, properties, viewer.
    add("DERIVO.HLP", {10200, 10201, 10202, 10203, 10204, 10205, 10300, 10301, 10302, 10303, 10304,
                       10500, 10501, 10502, 10503, 10504, 10505, 10506, 10509, 10510, 10511, 10512,
                       10513, 10514, 10515, 10516, 10517, 10518, 10530, 10531, 10600, 10700});
}

void TestHelp::shouldOpenEveryContextNumberAtItsAnchor()
{
    QFETCH(QString, file);
    QFETCH(int, context);
    // The book is checked on its own first, then the viewer. A failure before ShowHelpContext
    // therefore points to the book's data and one after it to the window.
    const HelpBook book = HelpBook::open(file);
    const QUrl target = book.contextTarget(context);
    QVERIFY2(!target.isEmpty(), "the book has no page for the context");
    QString why;
    QVERIFY2(pageHasTarget(target, &why), qPrintable(why));

    QVERIFY(ShowHelpContext(file, context));
    HelpViewer *viewer = Viewer();
    QVERIFY(viewer && viewer->isVisible());
    // The whole URL is compared, anchor included, so opening the right page at its top would not
    // pass.
    QCOMPARE(viewer->currentUrl(), target);
    QVERIFY(viewer->note().isEmpty());
    // The right URL alone doesn't prove that a page was loaded, so the browser must hold some
    // visible text as well.
    QVERIFY(!viewer->browser()->toPlainText().trimmed().isEmpty());
}

void TestHelp::shouldShowContentsWithNoteForUnknownContext()
{
    // The false result doesn't mean that nothing is shown: the viewer still opens, at the book's
    // contents page, with a note that quotes the number asked for.
    QVERIFY(!ShowHelpContext("Mercat.hlp", 99999));
    QCOMPARE(Viewer()->currentUrl(), HelpBook::open("Mercat.hlp").home());
    QCOMPARE(Viewer()->note(), QStringLiteral("Раздел справки 99999 не найден."));
    // A known one afterwards clears the note.
    QVERIFY(ShowHelpContext("Mercat.hlp", 20100));
    QCOMPARE(Viewer()->note(), QString());
    // A context of another book is not found in this one.
    QVERIFY(!ShowHelpContext("Mercat.hlp", 10300));
}

// Each row gives a file name as a caller may write it, the folder it must lead to and the title of
// the book in that folder.
void TestHelp::shouldFindBookOfHelpFileName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::newRow("program") << "Mercat.hlp"
                             << "mercat"
                             << "Справка Mercat";
    QTest::newRow("upper case") << "MERCAT.HLP"
                                << "mercat"
                                << "Справка Mercat";
    // Backslashes must count as separators on every platform, although outside Windows they are
    // ordinary characters in a file name.
    QTest::newRow("with a Windows folder") << "C:\\Prog\\Mercat.hlp"
                                           << "mercat"
                                           << "Справка Mercat";
    QTest::newRow("components") << "DERIVO.HLP"
                                << "derivo"
                                << "Справка: общие окна";
    QTest::newRow("common library") << "VXCommon.hlp"
                                    << "vxcommon"
                                    << "Справка: общие элементы окон";
    QTest::newRow("without suffix") << "derivo"
                                    << "derivo"
                                    << "Справка: общие окна";
}

void TestHelp::shouldFindBookOfHelpFileName()
{
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QFETCH(QString, title);
    // Turning the name into a folder is checked apart from opening the book, so a failure shows
    // which of the two steps went wrong.
    QCOMPARE(HelpBook::folderOf(file), folder);
    const HelpBook book = HelpBook::open(file);
    QCOMPARE(book.title(), title);
    QString why;
    QVERIFY2(pageHasTarget(book.home(), &why), qPrintable(why));
    ShowHelpContents(file);
    QCOMPARE(Viewer()->windowTitle(), title);
}

// Names that must not lead to a book, among them relative paths that would leave the help folder.
void TestHelp::shouldRefuseHelpFileWithoutBook_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("unknown") << "NoSuch.hlp";
    QTest::newRow("empty") << "";
    QTest::newRow("a folder upwards") << "..";
    QTest::newRow("a path out of the help") << "../../etc/passwd";
    QTest::newRow("the shared style folder") << "common.hlp";
}

void TestHelp::shouldRefuseHelpFileWithoutBook()
{
    QFETCH(QString, file);
    // The message quotes the name exactly as the caller gave it, not a shortened one:
    // "../../etc/passwd" appears in full.
    const QString expected = QStringLiteral("Не найден файл справки %1.").arg(file);
    // All three commands must refuse with the same text. If one of them went through, errorOf
    // would return an empty string and the comparison would fail.
    QCOMPARE(errorOf([&] { ShowHelpContents(file); }), expected);
    QCOMPARE(errorOf([&] { ShowHelpIndex(file, "x"); }), expected);
    QCOMPARE(errorOf([&] { ShowHelpContext(file, 10300); }), expected);
    // errorOf keeps only the message, so the title needs a catch of its own. QFAIL is reached only
    // when open() returns normally.
    try {
        HelpBook::open(file);
        QFAIL("no error");
    } catch (const HelpError &error) {
        QCOMPARE(error.title(), QStringLiteral("Ошибка справки:"));
    }
}

void TestHelp::shouldShowContentsPageAndTree()
{
    ShowHelpContents("Mercat.hlp");
    HelpViewer *viewer = Viewer();
    // This reference is used only while the Mercat book is shown. The checks after the second
    // ShowHelpContents open the other book themselves.
    const HelpBook &book = viewer->book();
    QCOMPARE(viewer->currentUrl(), book.home());
    // Tab 0 holds the contents and tab 1 the keyword index; the index test below expects 1.
    QCOMPARE(viewer->tabs()->currentIndex(), 0);
    QVERIFY(
        viewer->browser()->toPlainText().contains(QStringLiteral("Справка по программе Mercat")));
    QCOMPARE(viewer->contentsTree()->topLevelItemCount(), book.contents().size());
    QCOMPARE(viewer->contentsTree()->topLevelItem(0)->text(0), QStringLiteral("О программе"));
    QVERIFY(viewer->contentsTree()->topLevelItem(0)->childCount() > 0);

    // The same window serves the next command, of another book too.
    ShowHelpContents("DERIVO.HLP");
    // The pointers are compared, so closing the window and making a new one for the second book
    // would fail here.
    QCOMPARE(Viewer(), viewer);
    QCOMPARE(viewer->currentUrl(), HelpBook::open("DERIVO.HLP").home());
    QCOMPARE(viewer->contentsTree()->topLevelItem(0)->text(0),
             QStringLiteral("Подключение к базе данных"));
}

void TestHelp::shouldOpenPageOfContentsItem()
{
    ShowHelpContents("Mercat.hlp");
    HelpViewer *viewer = Viewer();
    QTreeWidget *tree = viewer->contentsTree();
    // The item is found by its title, so topics may change places in the contents without breaking
    // the test. The QVERIFY after the loop stops the test before a null item is used.
    QTreeWidgetItem *workdate = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == QStringLiteral("Рабочая дата"))
            workdate = tree->topLevelItem(i);
    QVERIFY(workdate);
    // An item view receives mouse events in its viewport, and visualItemRect gives viewport
    // coordinates, so the click has to go to the viewport and not to the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(workdate).center());
    QCOMPARE(pageName(viewer->currentUrl()), QStringLiteral("mercat/workdate.html"));
    QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("Как сменить рабочую дату")));

    // A sub-item goes to its anchor.
    tree->setCurrentItem(workdate->child(0));
    // Keys, unlike clicks, go to the tree itself. Return opens the current item, here the first
    // sub-item of the topic.
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(pageName(viewer->currentUrl()), QStringLiteral("mercat/workdate.html#curdate"));
}

void TestHelp::shouldSelectKeywordByFirstLetters_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("opensAtOnce"); // the typed text is a whole keyword
    QTest::newRow("first letters") << "Mercat.hlp"
                                   << "раб"
                                   << "Рабочая дата"
                                   << "mercat/workdate.html" << false;
    QTest::newRow("whole keyword in other case") << "Mercat.hlp"
                                                 << "РАБОЧАЯ ДАТА"
                                                 << "Рабочая дата"
                                                 << "mercat/workdate.html" << true;
    // Several keywords may begin with the typed letters; the first of them in the index is
    // selected.
    QTest::newRow("first of several") << "Mercat.hlp"
                                      << "вы"
                                      << "Выплата комитенту"
                                      << "mercat/mainwindow.html#Payment1" << false;
    // Blanks around the text are ignored in the search, so "  ярл " finds "Ярлыки", but the search
    // box must keep the text as typed.
    QTest::newRow("with blanks") << "Mercat.hlp"
                                 << "  ярл "
                                 << "Ярлыки"
                                 << "mercat/mainwindow.html#BarCode1" << false;
    // A keyword of one book may point to a page of another, so the page belongs to derivo although
    // the Mercat index was searched.
    QTest::newRow("into another book") << "Mercat.hlp"
                                       << "поиск"
                                       << "Поиск записи"
                                       << "derivo/find.html" << false;
    QTest::newRow("components") << "DERIVO.HLP"
                                << "пар"
                                << "Пароль"
                                << "derivo/login.html#ctx10203" << false;
    // Differs from the keyword only in the case of its first letter, so it counts as a whole
    // keyword and its page opens at once.
    QTest::newRow("common library") << "VXCommon.hlp"
                                    << "период"
                                    << "Период"
                                    << "vxcommon/period.html#period" << true;
}

void TestHelp::shouldSelectKeywordByFirstLetters()
{
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    QFETCH(bool, opensAtOnce);

    // True means that a keyword was found and selected, not that its page is already open.
    QVERIFY(ShowHelpIndex(file, typed));
    HelpViewer *viewer = Viewer();
    QCOMPARE(viewer->tabs()->currentIndex(), 1);
    QCOMPARE(viewer->indexEdit()->text(), typed);
    QVERIFY(viewer->indexList()->currentItem());
    QCOMPARE(viewer->indexList()->currentItem()->text(), keyword);
    // Compares two truth values. For "раб" the page must not be open yet, only its keyword
    // selected; for "РАБОЧАЯ ДАТА" it must be open already. Either mismatch fails.
    QCOMPARE(pageName(viewer->currentUrl()) == page, opensAtOnce);

    // Return opens the selected keyword. Where the page was open already, it must stay the current
    // one.
    QTest::keyClick(viewer->indexEdit(), Qt::Key_Return);
    QCOMPARE(pageName(viewer->currentUrl()), page);
    QString why;
    QVERIFY2(pageHasTarget(viewer->currentUrl(), &why), qPrintable(why));
}

void TestHelp::shouldFindKeywordTypedIntoSearchBox()
{
    // With no search text the call still succeeds, and the list shows the whole index of the book.
    QVERIFY(ShowHelpIndex("Mercat.hlp"));
    HelpViewer *viewer = Viewer();
    QCOMPARE(viewer->indexList()->count(), viewer->book().index().size());
    // The index is in alphabetical order.
    QStringList keywords;
    for (int row = 0; row < viewer->indexList()->count(); ++row)
        keywords << viewer->indexList()->item(row)->text();
    QCOMPARE(keywords.first(), QStringLiteral("Библиотека рисунков"));
    QCOMPARE(keywords.last(), QStringLiteral("Ярлыки"));

    typeText(viewer->indexEdit(), QStringLiteral("комит"));
    QCOMPARE(viewer->indexList()->currentItem()->text(), QStringLiteral("Комитенты"));
    // The button is found by its object name. Renaming it in the viewer would make findChild
    // return null here, and the same holds for the back and forward buttons in the next test.
    QTest::mouseClick(viewer->findChild<QPushButton *>("ShowButton"), Qt::LeftButton);
    QCOMPARE(pageName(viewer->currentUrl()), QStringLiteral("mercat/mainwindow.html#AClient"));

    // Letters no keyword begins with select nothing.
    typeText(viewer->indexEdit(), QStringLiteral("щщщ"));
    // The current item must be cleared, not left on the earlier match, or the button would open a
    // page unrelated to the typed letters.
    QVERIFY(!viewer->indexList()->currentItem());
    QVERIFY(!ShowHelpIndex("Mercat.hlp", "щщщ"));
}

void TestHelp::shouldGoBackAndForwardThroughPagesSeen()
{
    ShowHelpContents("DERIVO.HLP");
    HelpViewer *viewer = Viewer();
    auto *back = viewer->findChild<QToolButton *>("BackButton");
    auto *forward = viewer->findChild<QToolButton *>("ForwardButton");
    // The first page shown has nothing before it, so opening the window must not leave a step to
    // go back to.
    QVERIFY(!back->isEnabled());
    const QUrl home = viewer->currentUrl();
    // With these two calls the history is home, ctx10300, ctx10204, and the viewer stands at its
    // end. Pages opened by commands count just like links followed by the user.
    QVERIFY(ShowHelpContext("DERIVO.HLP", 10300));
    QVERIFY(ShowHelpContext("DERIVO.HLP", 10204));
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    QTest::mouseClick(back, Qt::LeftButton);
    // Going back restores the anchor too, not just the page.
    QCOMPARE(pageName(viewer->currentUrl()), QStringLiteral("derivo/errorwindow.html#ctx10300"));
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(viewer->currentUrl(), home);
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());
    // Two steps forward from home pass ctx10300 and end at ctx10204, where the history ends and
    // the button is disabled again.
    QTest::mouseClick(forward, Qt::LeftButton);
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(pageName(viewer->currentUrl()), QStringLiteral("derivo/login.html#ctx10204"));
    QVERIFY(!forward->isEnabled());
}

void TestHelp::shouldFollowLinksIntoOtherBooks()
{
    ShowHelpContents("Mercat.hlp");
    HelpViewer *viewer = Viewer();
    // Emits the signal the browser sends when a link is clicked, which spares finding the link on
    // the page. The relative address is resolved against the current page: from the mercat folder,
    // "../derivo/login.html" leads to the login page in the derivo folder.
    emit viewer->browser()->anchorClicked(QUrl("../derivo/login.html"));
    QCOMPARE(pageName(viewer->currentUrl()), QStringLiteral("derivo/login.html"));
    QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("Подключение к базе данных")));
    // An address with only an anchor stays on the page shown now, which is already the one in the
    // other book.
    emit viewer->browser()->anchorClicked(QUrl("#ctx10204"));
    QCOMPARE(pageName(viewer->currentUrl()), QStringLiteral("derivo/login.html#ctx10204"));
}

// A new book needs a row here to have its contents, index and contexts checked. Links from the
// listed books cover only the pages they reach.
void TestHelp::shouldKeepEveryLinkOfEveryBookValid_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Mercat.hlp") << "Mercat.hlp";
    QTest::newRow("DERIVO.HLP") << "DERIVO.HLP";
    QTest::newRow("VXCommon.hlp") << "VXCommon.hlp";
}

void TestHelp::shouldKeepEveryLinkOfEveryBookValid()
{
    QFETCH(QString, file);
    const HelpBook book = HelpBook::open(file);
    // A work list: it starts with the home page, takes in the targets of contents, index and
    // contexts, and then grows by the links found on the pages while the loop below goes through
    // it.
    QList<QUrl> targets{book.home()};
    // The lambda calls itself for sub-topics, so it needs a declared type; with auto it could not
    // refer to its own name.
    std::function<void(const QList<HelpTopic> &)> walk = [&](const QList<HelpTopic> &topics) {
        for (const HelpTopic &topic : topics) {
            QVERIFY2(!topic.title.isEmpty(), qPrintable(topic.target.toString()));
            targets << topic.target;
            walk(topic.children);
        }
    };
    walk(book.contents());
    // An empty index would add no targets and so pass unnoticed in the loop below.
    QVERIFY(!book.index().isEmpty());
    for (const HelpIndexEntry &entry : book.index())
        targets << entry.target;
    for (int context : book.contexts())
        targets << book.contextTarget(context);

    // Links inside the pages the book reaches.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    QSet<QString> pagesRead;
    // Goes by index and reads the size anew each time, because the body appends to the list;
    // iterators would become invalid. The loop ends even though pages link to each other, since a
    // page adds its links only once.
    for (int i = 0; i < targets.size(); ++i) {
        QString why;
        QVERIFY2(pageHasTarget(targets[i], &why), qPrintable(why));
        QUrl page = targets[i];
        // The anchor is checked above for each target, but a page's links are collected once. For
        // login.html#ctx10203 and login.html#ctx10204 both anchors are looked up, while the second
        // one stops at the contains() check.
        page.setFragment(QString());
        if (pagesRead.contains(page.toString()))
            continue;
        pagesRead << page.toString();
        const QString text = readText(HelpBook::pathOf(page));
        QVERIFY2(text.contains(QStringLiteral("<title>")), qPrintable(page.toString()));
        for (const QRegularExpressionMatch &match : href.globalMatch(text)) {
            const QUrl link(match.captured(1));
            if (!link.scheme().isEmpty())
                continue; // a web page or mail address
            // Links are relative to the page they stand on, so "#ctx10204" becomes that page with
            // the anchor, and "../derivo/login.html" a page of another book, which is then checked
            // in the same way.
            const QUrl resolved = page.resolved(link);
            // A style sheet has neither anchors nor a title, so it only has to exist and stays off
            // the work list.
            if (resolved.path().endsWith(QLatin1String(".css")))
                QVERIFY2(QFile::exists(HelpBook::pathOf(resolved)),
                         qPrintable(resolved.toString()));
            else
                targets << resolved;
        }
    }
}

void TestHelp::shouldTakeContextAndFileFromNearestParent()
{
    SetApplicationHelpFile("Mercat.hlp");
    // Three cases: "inner" has nothing of its own and sits in "password", which sits in "dialog";
    // "record" has a context but no file; "plain" has neither. Children are declared after their
    // parents so that they are destroyed first; a parent going first would try to delete a child
    // on the stack.
    QWidget dialog;
    SetHelpFile(&dialog, "DERIVO.HLP");
    SetHelpContext(&dialog, 10200);
    QLineEdit password(&dialog);
    SetHelpContext(&password, 10203);
    QWidget inner(&password);
    QWidget record;
    SetHelpContext(&record, 20100);
    QWidget plain;

    // Context and file are searched for separately: "inner" takes 10203 from its parent, but the
    // file from the dialog one level higher.
    QCOMPARE(HelpContextOf(&inner), 10203);
    QCOMPARE(HelpContextOf(&dialog), 10200);
    // 0 stands for no context anywhere up the chain of parents.
    QCOMPARE(HelpContextOf(&plain), 0);
    QCOMPARE(HelpFileOf(&inner), QStringLiteral("DERIVO.HLP"));
    // With no file on the widget or above it, the application's help file is used.
    QCOMPARE(HelpFileOf(&record), QStringLiteral("Mercat.hlp"));

    ShowHelpFor(&inner);
    QCOMPARE(pageName(Viewer()->currentUrl()), QStringLiteral("derivo/login.html#ctx10203"));
    ShowHelpFor(&record);
    QCOMPARE(pageName(Viewer()->currentUrl()), QStringLiteral("mercat/records.html#ctx20100"));
    // Without a context the help still opens, at the contents page of the application's file.
    ShowHelpFor(&plain);
    QCOMPARE(Viewer()->currentUrl(), HelpBook::open("Mercat.hlp").home());
}

void TestHelp::shouldStayUsableWhileModalDialogRuns()
{
    ShowHelpContents("Mercat.hlp");
    // A QPointer turns null when the window is destroyed, which the check after the deletion
    // relies on. A plain pointer would be left dangling.
    QPointer<HelpViewer> viewer = Viewer();
    QVERIFY(!viewer->parentWidget());

    // On the heap, because the test deletes it midway. It is shown with show() and not exec(),
    // which would not return until the dialog is closed.
    auto *dialog = new QDialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QVERIFY(ShowHelpContext("DERIVO.HLP", 10203));
    // The open window is moved under the dialog, not replaced: the pointer is the same and only
    // the parent differs. A modal dialog blocks other windows but not its own child windows, so
    // the help stays usable.
    QCOMPARE(Viewer(), viewer.data());
    QCOMPARE(viewer->parentWidget(), dialog);
    // A widget given a parent without the window flag would be embedded in the dialog, and
    // changing the parent hides a widget, so both conditions are checked.
    QVERIFY(viewer->isWindow() && viewer->isVisible());
    QCOMPARE(pageName(viewer->currentUrl()), QStringLiteral("derivo/login.html#ctx10203"));
    // Keys from the window system reach it (they would not reach a window the dialog blocks).
    ShowHelpIndex("DERIVO.HLP");
    // The box is emptied so that the comparison sees only the two keys sent below.
    viewer->indexEdit()->clear();
    QTest::keyClick(viewer->windowHandle(), Qt::Key_X);
    QTest::keyClick(viewer->windowHandle(), Qt::Key_Y);
    QCOMPARE(viewer->indexEdit()->text(), QStringLiteral("xy"));

    // It closes with the dialog; the next command makes a new one.
    delete dialog;
    // The dialog owns the viewer as its parent and destroys it along with itself, so Viewer() must
    // not hand out the old window after this.
    QVERIFY(!viewer);
    ShowHelpContents("Mercat.hlp");
    QVERIFY(Viewer() && !Viewer()->parentWidget());
}

void TestHelp::shouldPutWhatsNewBesideProgram()
{
    // MERCAT_BIN_DIR is a string literal defined outside this source and joined with the file name
    // when compiling. A missing document reads as empty text and fails the first check.
    const QString text = readText(QStringLiteral(MERCAT_BIN_DIR "/changes.txt"));
    QVERIFY(text.contains(QStringLiteral("1.2.2")));
    // A Cyrillic word also shows that the document is stored as UTF-8; in another encoding it
    // would not be found.
    QVERIFY(text.contains(QStringLiteral("комитент")));
}

// Supplies main() with the application object that the widgets need. The .moc file is included at
// the end because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
