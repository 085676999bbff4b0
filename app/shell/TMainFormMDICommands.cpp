// TMainFormMDI: the commands of the user's settings (export, import, deletion), printing the
// active child window, "Что нового?" and the about box.
#include "app/shell/TMainFormMDI.h"
#include "platform/resources/ProgramFolders.h"

#include "app/shell/AppMessageBox.h"
#include "app/shell/OpenDocument.h"
#include "app/shell/ShowHintText.h"
#include "app/shell/ShowModalAndFree.h"
#include "app/shell/TFormAbout.h"
#include "platform/errors/EAnyError.h"
#include "platform/registry/AppRegKey.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace {

// Takes the login name from the system's account record for the process's user id. A missing
// record or an empty name falls back to the USER environment variable, so the result can still be
// empty.
QString operatingSystemUser()
{
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

// One string serves two readers: the dialog takes the part before the bar, and
// proposedExportFileName() takes the extension after "|*". A change of format has to suit both.
QString TMainFormMDI::settingsFileFilter()
{
    return QStringLiteral("Файлы реестра (*.reg)|*.reg");
}

QString TMainFormMDI::settingsFileDialogFilter()
{
    // "Description|pattern" as Qt writes it: "Description (pattern)"; the description here
    // names its pattern already.
    return settingsFileFilter().section(QLatin1Char('|'), 0, 0);
}

QString TMainFormMDI::proposedExportFileName()
{
    const QString filter = settingsFileFilter();
    const qsizetype at = filter.indexOf(QLatin1String("|*"));
    // The "*" inside the brackets has no bar before it, so only the second pattern matches and the
    // result is ".reg". For the user "ivan" the proposed name is "ivan.reg"; without a "|*" in the
    // filter it would be the bare user name.
    const QString extension = at < 0 ? QString() : filter.mid(at + 2);
    return operatingSystemUser() + extension;
}

// Returns the chosen file's path, or an empty string when the user cancels; both callers take the
// empty string as the sign to stop without an error.
QString TMainFormMDI::runSettingsFileDialog(bool save)
{
    QFileDialog dialog(this);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog.setNameFilter(settingsFileDialogFilter());
    dialog.setDirectory(QDir::current());
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Appended when the user types a name without an extension, so that "backup" is saved as
        // "backup.reg".
        dialog.setDefaultSuffix(QStringLiteral("reg"));
        dialog.selectFile(QDir::current().filePath(proposedExportFileName()));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TMainFormMDI::ARegFromExecute()
{
    const QString fileName = runSettingsFileDialog(true);
    if (fileName.isEmpty())
        return;
    // The store writes the file itself in the registry editor's format.
    try {
        // The flush stands in the same try as the export, so a registry error in either one
        // reaches the user under the same heading.
        registry::RegistryStore::user().flush();
        registry::RegistryStore::user().exportKey(registry::AppSettingsKey(), fileName);
    } catch (const registry::RegistryError &e) {
        throw EAnyError(QStringLiteral("Ошибка сохранения настроек:"), QString(),
                        QString::fromUtf8(e.what()));
    }
}

// Works in two stages: existing settings are first offered for deletion, then the file is chosen
// and imported. When no settings key exists, both questions are skipped and the file dialog comes
// at once.
void TMainFormMDI::ARegToExecute()
{
    {
        registry::Registry reg;
        if (reg.keyExists(registry::AppSettingsKey())) {
            if (AppMessageBox(QStringLiteral("В системном реестре уже есть сохраненные настройки "
                                             "программы. Продолжить?"),
                              QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            // Asks its own question before deleting. Answering No there returns here with the
            // settings kept, and the import goes on to the file dialog.
            RegDel1Click();
        }
    }
    const QString fileName = runSettingsFileDialog(false);
    if (fileName.isEmpty())
        return;
    try {
        registry::RegistryStore::user().importFile(fileName);
    } catch (const registry::RegistryError &e) {
        throw EAnyError(QStringLiteral("Ошибка загрузки настроек:"), QString(),
                        QString::fromUtf8(e.what()));
    }
}

// Runs as a command of its own and as a step of ARegToExecute(), which is why the confirmation
// lives here and not with the callers.
void TMainFormMDI::RegDel1Click()
{
    if (AppMessageBox(QStringLiteral("Удалить текущие настройки программы из системного реестра?"),
                      QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    registry::Registry reg;
    reg.deleteKey(registry::AppSettingsKey());
    reg.flush();
}

void TMainFormMDI::APrintFormExecute()
{
    QMdiSubWindow *child = activeChild();
    if (!child)
        return;
    if (AppMessageBox(QStringLiteral("Напечатать экранную форму?"), QMessageBox::Question,
                      QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The window's image, taken before the print dialog covers it.
    const QPixmap image = child->grab();
    // At high resolution the page measures thousands of device pixels, so a window image drawn at
    // its own size would come out tiny; hence the scaling below.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    ShowHintText(QStringLiteral("Идет печать формы ..."));
    // Clears the hint on each way out of the method from here on, an exception included. The
    // painter is declared later and so is destroyed before the hint goes.
    struct ClearHint
    {
        ~ClearHint() { ShowHintText(QString()); }
    } clearHint;
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // As large as the page allows, keeping the window's proportions.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    // An 800x600 image on a 4800x6800 page grows by the smaller ratio, 6 rather than 11.3, to
    // 4800x3600, and is placed at the top left corner.
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    painter.end();
}

void TMainFormMDI::WhatsNewClick()
{
    // When the search finds nothing, the path beside the executable is used instead, so that the
    // error below still has a concrete file to name.
    QString file = resources::FindProgramFile(QStringLiteral("changes.txt"));
    if (file.isEmpty())
        file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("changes.txt"));
    if (!OpenDocument(QUrl::fromLocalFile(file)))
        throw EAnyError(QStringLiteral("Ошибка открытия документа:"), file,
                        QStringLiteral("Не могу открыть файл changes.txt."));
}

void TMainFormMDI::AboutClick()
{
    ShowModalAndFree(new TFormAbout(this));
}
