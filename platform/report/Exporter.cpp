/*
 * Gives the exporters their shared file writing, with each failure turned into a ReportError that
 * names the file without its folder.
 */
#include "platform/report/Exporter.h"

#include "platform/report/ReportError.h"

#include <QFileInfo>
#include <QSaveFile>

namespace report {

QString Exporter::filterText() const
{
    return QStringLiteral("%1 (*.%2)").arg(description(), extension());
}

void Exporter::cannotWrite(const QString &path, const QString &reason)
{
    throw ReportError(ReportError::CannotWrite, QStringLiteral("Не удалось записать файл «%1»: %2")
                                                    .arg(QFileInfo(path).fileName(), reason));
}

void Exporter::writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The commit comes last and only after a full write; on failure the throw drops the temporary
    // file and an existing file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        cannotWrite(path, file.errorString());
}

} // namespace report
