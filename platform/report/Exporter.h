#pragma once
// An export filter: writes a prepared report to a file of another kind. The preview's save
// dialog lists every filter of ExportFilters by its description and extension; a file name
// whose extension names a filter is written by that filter.

#include <QByteArray>
#include <QString>

namespace report {

class PreparedReport;

class Exporter
{
public:
    virtual ~Exporter() = default;

    // The kind of file as the save dialog shows it ("Документ PDF").
    virtual QString description() const = 0;
    // The extension without the dot, upper case ("PDF").
    virtual QString extension() const = 0;
    // Writes the report (all its pages); throws ReportError when the file cannot be written.
    virtual void write(const PreparedReport &report, const QString &path) const = 0;

    // The save dialog's entry: description, a blank, "(*." and the extension, ")".
    QString filterText() const;

protected:
    // Writes the bytes as the file, whole or not at all.
    static void writeFile(const QString &path, const QByteArray &bytes);
    [[noreturn]] static void cannotWrite(const QString &path, const QString &reason);
};

} // namespace report
