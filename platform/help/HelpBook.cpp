/*
 * Loads a help book from its folder and answers lookups in it. open reduces the file name to a
 * folder name, reads book.json there and fills the contents, index and context map, passing page
 * links through resolve so that the book holds complete URLs. The later lookups work on this
 * loaded data and do not read the file again. pathOf goes the other way, from a URL to a path that
 * can be opened.
 */
#include "platform/help/HelpBook.h"

#include "platform/help/HelpError.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>

namespace help {

namespace {

QUrl folderUrl(const QString &folder)
{
    // The closing slash marks the folder as a folder. Without it, resolving "a.html" against
    // qrc:/help/mercat would replace the last part and give qrc:/help/a.html instead of
    // qrc:/help/mercat/a.html.
    if (folder.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + folder + QLatin1Char('/'));
    return QUrl::fromLocalFile(folder + QLatin1Char('/'));
}

} // namespace

QString HelpBook::helpRoot()
{
    // Read on each call, so a changed variable applies to the next book opened.
    const QString configured = qEnvironmentVariable("MERCAT_HELP_DIR");
    return configured.isEmpty() ? QStringLiteral(":/help") : configured;
}

QString HelpBook::folderOf(const QString &helpFile)
{
    QString name = helpFile.trimmed();
    // Backslashes become slashes first, so that one search for the last slash strips the directory
    // from either style of path. Lower case comes before the ".hlp" test, which is case-sensitive.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).toLower();
    if (name.endsWith(QLatin1String(".hlp")))
        name.chop(4);
    // Only plain names: a book is a folder right under the help root.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

HelpBook HelpBook::open(const QString &helpFile)
{
    const QString missing = QStringLiteral("Не найден файл справки %1.").arg(helpFile);
    const QString name = folderOf(helpFile);
    if (name.isEmpty())
        throw HelpError(missing);
    const QString folder = QDir(helpRoot()).filePath(name);
    QFile file(QDir(folder).filePath(QStringLiteral("book.json")));
    // A book.json that exists but cannot be opened is reported in the same way as a missing book.
    if (!file.open(QIODevice::ReadOnly))
        throw HelpError(missing);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject())
        throw HelpError(QStringLiteral("Файл справки %1 поврежден: %2.")
                            .arg(helpFile, parseError.errorString()));

    HelpBook book;
    book.m_helpFile = helpFile;
    // Must be set before the resolve calls below, which return an empty URL while the folder is
    // empty.
    book.m_folder = folder;
    const QJsonObject root = document.object();
    book.m_title = root.value(QStringLiteral("title")).toString();
    // A book that names no home page starts at contents.html.
    book.m_home =
        book.resolve(root.value(QStringLiteral("home")).toString(QStringLiteral("contents.html")));

    // Held in a std::function so that the lambda can call itself for the children. A topic without
    // "children" yields an empty array, which ends the recursion.
    std::function<QList<HelpTopic>(const QJsonArray &)> topics = [&](const QJsonArray &array) {
        QList<HelpTopic> result;
        for (const QJsonValue &value : array) {
            const QJsonObject object = value.toObject();
            result.append({object.value(QStringLiteral("title")).toString(),
                           book.resolve(object.value(QStringLiteral("page")).toString()),
                           topics(object.value(QStringLiteral("children")).toArray())});
        }
        return result;
    };
    book.m_contents = topics(root.value(QStringLiteral("contents")).toArray());

    for (const QJsonValue &value : root.value(QStringLiteral("index")).toArray()) {
        const QJsonObject object = value.toObject();
        book.m_index.append({object.value(QStringLiteral("keyword")).toString(),
                             book.resolve(object.value(QStringLiteral("page")).toString())});
    }
    QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps entries with equal keywords in the order book.json lists them. The
    // Russian collator orders by the alphabet of the language, not by character code.
    std::stable_sort(book.m_index.begin(), book.m_index.end(),
                     [&](const HelpIndexEntry &a, const HelpIndexEntry &b) {
                         return collator.compare(a.keyword, b.keyword) < 0;
                     });

    const QJsonObject contexts = root.value(QStringLiteral("contexts")).toObject();
    for (auto it = contexts.begin(); it != contexts.end(); ++it) {
        bool ok = false;
        // JSON object keys are text, so the context number is parsed from it; a key that is not an
        // integer is skipped, and the rest of the map still loads.
        const int context = it.key().toInt(&ok);
        if (ok)
            book.m_contexts.insert(context, book.resolve(it.value().toString()));
    }
    return book;
}

QList<HelpIndexEntry> HelpBook::findKeyword(const QString &text) const
{
    QList<HelpIndexEntry> result;
    const QString wanted = text.trimmed();
    // Walks the sorted index, so the matches come out in its order. An empty text is a prefix too,
    // so blank input lists the index rather than nothing.
    for (const HelpIndexEntry &entry : m_index) {
        if (entry.keyword.startsWith(wanted, Qt::CaseInsensitive))
            result << entry;
    }
    return result;
}

QUrl HelpBook::resolve(const QString &link) const
{
    if (m_folder.isEmpty())
        return QUrl();
    return folderUrl(m_folder).resolved(QUrl(link));
}

QString HelpBook::pathOf(const QUrl &url)
{
    // QUrl keeps the anchor apart from the path, so qrc:/help/mercat/a.html#x gives
    // :/help/mercat/a.html, the form QFile accepts for resources.
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.toLocalFile();
}

} // namespace help
