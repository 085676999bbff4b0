#pragma once
// One help file of the program ("Mercat.hlp", "DERIVO.HLP", "VXCommon.hlp"): a folder of HTML
// pages with a book.json that gives the book's title, its contents tree, its keyword index
// and the map from help context numbers to pages and anchors. The folders live under
// ":/help" (compiled into the program from docs/help), or under MERCAT_HELP_DIR when set.

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

namespace help {

struct HelpTopic
{
    QString title;
    QUrl target;
    QList<HelpTopic> children;
};

struct HelpIndexEntry
{
    QString keyword;
    QUrl target;
};

class HelpBook
{
public:
    HelpBook() = default;

    // The book of a help file name, by its base name without ".hlp" in lower case ("Mercat.hlp"
    // and "C:\Prog\MERCAT.HLP" give "mercat"). Throws HelpError "Не найден файл справки NAME."
    // when the program has no such book.
    static HelpBook open(const QString &helpFile);
    // The folder name of a help file name; empty when the name has none.
    static QString folderOf(const QString &helpFile);
    // Where the books are: MERCAT_HELP_DIR when set, else ":/help".
    static QString helpRoot();

    bool isValid() const { return !m_folder.isEmpty(); }
    QString helpFile() const { return m_helpFile; }
    QString title() const { return m_title; }
    // The contents page, the book's first page.
    QUrl home() const { return m_home; }
    QList<HelpTopic> contents() const { return m_contents; }
    // Keywords in alphabetical order, without regard to case.
    QList<HelpIndexEntry> index() const { return m_index; }
    // The entries whose keyword begins with the text, without regard to case.
    QList<HelpIndexEntry> findKeyword(const QString &text) const;

    // The page and anchor of a help context number; an empty URL when the book has none.
    QUrl contextTarget(int context) const { return m_contexts.value(context); }
    QList<int> contexts() const { return m_contexts.keys(); }

    // A link of the book (relative to its folder) as a URL the viewer can show.
    QUrl resolve(const QString &link) const;
    // The local file or resource path of a URL of the book (the anchor dropped).
    static QString pathOf(const QUrl &url);

private:
    QString m_helpFile;
    QString m_folder; // ":/help/mercat" or a folder on disk
    QString m_title;
    QUrl m_home;
    QList<HelpTopic> m_contents;
    QList<HelpIndexEntry> m_index;
    QMap<int, QUrl> m_contexts;
};

} // namespace help
