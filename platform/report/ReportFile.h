#pragma once
// The program's own saved-report file (extension QRP): the prepared pages exactly as they
// were laid out, self-contained (fonts named, pictures and drawings embedded), versioned and
// guarded by a checksum. Loading gives back the same pages; a file that is not a saved
// report, is damaged or comes from a newer version is refused with a ReportError.

#include <QString>
#include <memory>

namespace report {

class PreparedReport;

class ReportFile
{
public:
    static constexpr quint32 kVersion = 1;
    static QString extension() { return QStringLiteral("QRP"); }

    // Writes the report's pages (throws ReportError when the file cannot be written).
    static void save(const PreparedReport &report, const QString &path);
    // Reads a saved report: finished, loaded, with its title, page settings and pages.
    static std::shared_ptr<PreparedReport> load(const QString &path);
    // The same from the file's bytes (the name goes into the messages only).
    static std::shared_ptr<PreparedReport> fromBytes(const QByteArray &bytes, const QString &name);
    static QByteArray toBytes(const PreparedReport &report);
};

} // namespace report
