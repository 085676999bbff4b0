/*
 * Builds the help window and moves it between the pages of one book. openBook comes first: it
 * loads the book and fills the tree and the keyword list, but opens no page; showContents,
 * showIndex or showContext then does. Tree clicks, keywords, context numbers and links inside the
 * book all end in showPage, while back and forward go straight to the browser. The browser's
 * source is the one record of the current page, and its history signal drives the two buttons.
 */
#include "platform/help/HelpViewer.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

namespace help {

namespace {

// Tree items and keyword rows both keep their page address under this role, so filling and opening
// must use the same one.
constexpr int TargetRole = Qt::UserRole;

// Decides whether a link stays in the window. "print.htm#setup" has no scheme, so it is relative
// and stays; a link with a scheme such as "mailto:" goes to the desktop.
bool isBookLink(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") || url.isLocalFile() || url.isRelative();
}

} // namespace

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Справка"));
    resize(860, 600);

    auto *buttons = new QHBoxLayout;
    // Buttons join the row in the order of the calls; the "&" in a text marks its Alt shortcut
    // letter.
    const auto button = [&](const QString &name, const QString &text, const QString &hint) {
        auto *result = new QToolButton(this);
        result->setObjectName(name);
        result->setText(text);
        result->setToolTip(hint);
        result->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(result);
        return result;
    };
    QToolButton *contentsButton =
        button(QStringLiteral("ContentsButton"), QStringLiteral("&Содержание"),
               QStringLiteral("Содержание справки"));
    QToolButton *indexButton = button(QStringLiteral("IndexButton"), QStringLiteral("&Указатель"),
                                      QStringLiteral("Указатель ключевых слов"));
    m_backButton =
        button(QStringLiteral("BackButton"), QStringLiteral("&Назад"), QStringLiteral("Назад"));
    m_forwardButton = button(QStringLiteral("ForwardButton"), QStringLiteral("&Вперед"),
                             QStringLiteral("Вперед"));
    buttons->addStretch();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    m_contentsTree = new QTreeWidget(m_tabs);
    m_contentsTree->setObjectName(QStringLiteral("ContentsTree"));
    m_contentsTree->setHeaderHidden(true);
    m_tabs->addTab(m_contentsTree, QStringLiteral("Содержание"));

    auto *indexPage = new QWidget(m_tabs);
    auto *indexLayout = new QVBoxLayout(indexPage);
    auto *indexLabel = new QLabel(QStringLiteral("&Введите первые буквы слова:"), indexPage);
    m_indexEdit = new QLineEdit(indexPage);
    m_indexEdit->setObjectName(QStringLiteral("IndexEdit"));
    // The label's shortcut letter moves the focus to its buddy, the search box.
    indexLabel->setBuddy(m_indexEdit);
    m_indexList = new QListWidget(indexPage);
    m_indexList->setObjectName(QStringLiteral("IndexList"));
    auto *showButton = new QPushButton(QStringLiteral("&Показать"), indexPage);
    showButton->setObjectName(QStringLiteral("ShowButton"));
    indexLayout->addWidget(indexLabel);
    indexLayout->addWidget(m_indexEdit);
    indexLayout->addWidget(m_indexList);
    indexLayout->addWidget(showButton);
    m_tabs->addTab(indexPage, QStringLiteral("Указатель"));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("Browser"));
    // With its own link handling on, the browser would load clicked links itself, including those
    // that belong on the desktop. The anchorClicked handler below decides instead.
    m_browser->setOpenLinks(false);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Note"));
    m_note->setVisible(false);
    auto *pageArea = new QWidget(this);
    auto *pageLayout = new QVBoxLayout(pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_note);
    pageLayout->addWidget(m_browser);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(pageArea);
    // Only the page side has a stretch factor, so extra window width goes to the page and not to
    // the tabs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 600});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

    connect(contentsButton, &QToolButton::clicked, this, &HelpViewer::showContents);
    // Passes the text already in the search box, so pressing the button repeats the last search
    // instead of clearing it.
    connect(indexButton, &QToolButton::clicked, this, [this] { showIndex(m_indexEdit->text()); });
    connect(m_backButton, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forwardButton, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::historyChanged, this, &HelpViewer::updateButtons);
    // A link is resolved against the current page before it is shown: on "qrc:/help/a.htm" the
    // link "b.htm" becomes "qrc:/help/b.htm", and "#end" becomes "qrc:/help/a.htm#end". showPage
    // compares full addresses, so it needs this form.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (isBookLink(url))
            showPage(m_browser->source().resolved(url));
        else
            QDesktopServices::openUrl(url);
    });
    // Activation covers the keyboard and itemClicked the single click. One mouse action may raise
    // both; the second call then finds its page already shown and at most scrolls to the anchor.
    connect(m_contentsTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { showPage(item->data(0, TargetRole).toUrl()); });
    connect(m_contentsTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showPage(item->data(0, TargetRole).toUrl()); });
    // textEdited reports only what the user types, not setText, which is why showIndex calls
    // selectKeyword itself.
    connect(m_indexEdit, &QLineEdit::textEdited, this, &HelpViewer::selectKeyword);
    connect(m_indexEdit, &QLineEdit::returnPressed, this, &HelpViewer::openSelectedKeyword);
    connect(m_indexList, &QListWidget::itemActivated, this, &HelpViewer::openSelectedKeyword);
    connect(showButton, &QPushButton::clicked, this, &HelpViewer::openSelectedKeyword);
    // No history signal has come yet, so the buttons get their first state here.
    updateButtons();
}

void HelpViewer::openBook(const QString &helpFile)
{
    // Books are compared by folder, not by file name. For the same book the page, the history and
    // the search text all stay.
    if (m_book.isValid() && HelpBook::folderOf(helpFile) == HelpBook::folderOf(m_book.helpFile()))
        return;
    // When open throws, the assignment doesn't happen and nothing below has run, so the window
    // keeps the previous book, title and lists.
    m_book = HelpBook::open(helpFile);
    setWindowTitle(m_book.title());
    m_contentsTree->clear();
    fillContents(m_book.contents(), nullptr);
    m_contentsTree->expandAll();
    fillIndex();
    // Back must not lead into pages of the book shown before.
    m_browser->clearHistory();
    setNote(QString());
}

void HelpViewer::showContents()
{
    setNote(QString());
    m_tabs->setCurrentIndex(0);
    showPage(m_book.home());
}

bool HelpViewer::showIndex(const QString &keyword)
{
    setNote(QString());
    m_tabs->setCurrentIndex(1);
    m_indexEdit->setText(keyword);
    m_indexEdit->setFocus();
    selectKeyword(keyword);
    // The list selection follows any keyword with this beginning, but a page opens only on a full
    // match, and only the first such match. With "Print" and "Print setup" in the book, " print "
    // opens "Print", while "pri" opens neither.
    const QList<HelpIndexEntry> found = m_book.findKeyword(keyword);
    for (const HelpIndexEntry &entry : found) {
        if (!keyword.trimmed().isEmpty() &&
            entry.keyword.compare(keyword.trimmed(), Qt::CaseInsensitive) == 0) {
            showPage(entry.target);
            break;
        }
    }
    // On the first use the browser is still blank, so the home page is shown; later the current
    // page stays.
    if (m_browser->source().isEmpty())
        showPage(m_book.home());
    return !found.isEmpty();
}

bool HelpViewer::showContext(int context)
{
    const QUrl target = m_book.contextTarget(context);
    // The note has to be set after showContents, which clears it.
    if (target.isEmpty()) {
        showContents();
        setNote(QStringLiteral("Раздел справки %1 не найден.").arg(context));
        return false;
    }
    setNote(QString());
    showPage(target);
    return true;
}

void HelpViewer::showPage(const QUrl &url)
{
    // A topic or keyword without a page has an empty address; choosing it leaves the current page
    // alone.
    if (url.isEmpty())
        return;
    // The reader may have scrolled away since, so the same address moves back to its anchor
    // without loading the page again.
    if (m_browser->source() == url) {
        if (!url.fragment().isEmpty())
            m_browser->scrollToAnchor(url.fragment());
        return;
    }
    m_browser->setSource(url);
}

QUrl HelpViewer::currentUrl() const
{
    return m_browser->source();
}

QString HelpViewer::note() const
{
    return m_note->isVisible() ? m_note->text() : QString();
}

// Adds each topic before its children and calls itself with the new item as parent; a null parent
// means the top level. The tree owns the items, so clear() in openBook deletes them.
void HelpViewer::fillContents(const QList<HelpTopic> &topics, QTreeWidgetItem *parent)
{
    for (const HelpTopic &topic : topics) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contentsTree);
        item->setText(0, topic.title);
        item->setData(0, TargetRole, topic.target);
        fillContents(topic.children, item);
    }
}

void HelpViewer::fillIndex()
{
    m_indexList->clear();
    for (const HelpIndexEntry &entry : m_book.index()) {
        auto *item = new QListWidgetItem(entry.keyword, m_indexList);
        item->setData(TargetRole, entry.target);
    }
}

// Selects the first row, in list order, that begins with the trimmed text. In "Open", "Print",
// "Properties" the text "pr" selects "Print". An empty text is a beginning of any row, so it
// selects the first one.
void HelpViewer::selectKeyword(const QString &text)
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < m_indexList->count(); ++row) {
        QListWidgetItem *item = m_indexList->item(row);
        if (item->text().startsWith(wanted, Qt::CaseInsensitive)) {
            m_indexList->setCurrentItem(item);
            m_indexList->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
    // Without a match the selection goes, so Enter or the show button can't open a keyword left
    // over from an earlier search.
    m_indexList->setCurrentItem(nullptr);
}

void HelpViewer::openSelectedKeyword()
{
    const QListWidgetItem *item = m_indexList->currentItem();
    if (item)
        showPage(item->data(TargetRole).toUrl());
}

void HelpViewer::setNote(const QString &text)
{
    m_note->setText(text);
    // A hidden label takes no room in the layout, so the page moves up when there is no note.
    m_note->setVisible(!text.isEmpty());
}

void HelpViewer::updateButtons()
{
    m_backButton->setEnabled(m_browser->isBackwardAvailable());
    m_forwardButton->setEnabled(m_browser->isForwardAvailable());
}

} // namespace help
