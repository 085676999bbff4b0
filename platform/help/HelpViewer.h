#pragma once
// The help window: the pages of one help book in a browser, with the book's contents as a
// tree, its keyword index with a search box, and back and forward through the pages seen.

#include "platform/help/HelpBook.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace help {

class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Shows the book of the help file (throws HelpError when there is none); a book that is
    // shown already stays as it is.
    void openBook(const QString &helpFile);
    const HelpBook &book() const { return m_book; }

    // The contents page with the contents tab.
    void showContents();
    // The index tab with the keyword in its search box and the first keyword that begins with
    // it selected; when a keyword equals it (without regard to case) its page is shown too.
    // Returns whether some keyword begins with it.
    bool showIndex(const QString &keyword = QString());
    // The page and anchor of the context number; when the book has none, the contents page
    // with a note. Returns whether the context was found.
    bool showContext(int context);
    void showPage(const QUrl &url);

    QUrl currentUrl() const;
    // The note under the page ("Раздел справки 123 не найден."), empty when there is none.
    QString note() const;
    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *indexEdit() const { return m_indexEdit; }
    QListWidget *indexList() const { return m_indexList; }
    QTreeWidget *contentsTree() const { return m_contentsTree; }
    QTabWidget *tabs() const { return m_tabs; }

private:
    void fillContents(const QList<HelpTopic> &topics, QTreeWidgetItem *parent);
    void fillIndex();
    void selectKeyword(const QString &text);
    void openSelectedKeyword();
    void setNote(const QString &text);
    void updateButtons();

    HelpBook m_book;
    QTabWidget *m_tabs;
    QTreeWidget *m_contentsTree;
    QLineEdit *m_indexEdit;
    QListWidget *m_indexList;
    QTextBrowser *m_browser;
    QLabel *m_note;
    QToolButton *m_backButton;
    QToolButton *m_forwardButton;
};

} // namespace help
