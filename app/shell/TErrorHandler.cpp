/*
 * Turns an exception into a title, a message and a description, then logs and shows them.
 * HandleException runs the steps in a fixed order: PrepareError takes the first registered
 * formatter for the error's class or falls back to a general text, WriteErrorLog follows if a log
 * was asked for, and ShowErrorForm opens the modal window. The steps pass their results through
 * member fields, so each relies on the one before. install makes one instance the target that
 * ShowError looks up.
 */
#include "app/shell/TErrorHandler.h"
#include "platform/resources/ApplicationTitle.h"

#include "app/shell/DecodeEscapes.h"
#include "app/shell/ErrorFormatterRegistry.h"
#include "app/shell/ShowError.h"
#include "app/shell/TrFormErrorMes.h"
#include "platform/errors/AbortError.h"
#include "platform/errors/ErrorBoundary.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <memory>

namespace {

// Not owned: the destructor clears it, but only when it still points to the instance being
// destroyed, so a handler installed later stays in place.
TErrorHandler *g_installed = nullptr;

bool hasFolder(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QDir::separator());
}

QString programFolderFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// An empty text gives no lines at all, and one final line break adds no empty line: "a\n" gives
// just "a", while "a\n\n" gives "a" and an empty line.
QStringList splitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // CR LF stands first among the alternatives, so the pair counts as one break and not as two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The window the user worked in: the active top-level window, or the active child window
// of a frame with child windows.
QWidget *activeForm()
{
    QWidget *form = QApplication::activeWindow();
    if (!form)
        return nullptr;
    // The focused control decides first: climbing its parents finds the child window it sits in.
    // Only when there is none does the active child of a QMdiArea count, and after that the
    // top-level window itself.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub->widget() ? sub->widget() : sub;
    }
    if (auto *area = form->findChild<QMdiArea *>()) {
        if (QMdiSubWindow *sub = area->activeSubWindow(); sub && sub->widget())
            return sub->widget();
    }
    return form;
}

} // namespace

TErrorHandler::TErrorHandler(QObject *parent) : QObject(parent) {}

TErrorHandler::~TErrorHandler()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void TErrorHandler::install()
{
    g_installed = this;
    // The handlers' boundaries below the shell report here too.
    SetErrorBoundaryReporter(&ShowError);
}

TErrorHandler *TErrorHandler::installed()
{
    return g_installed;
}

void TErrorHandler::setIniFile(const QString &name)
{
    m_iniFile = name;
    // What was read from the former file is dropped together with its name, so no old translation
    // is used under the new path.
    m_ini.clear();
    m_translationOpen = false;
    m_iniPath = resolvedIniPath();
}

void TErrorHandler::setIniLocation(FileLocation location)
{
    m_iniLocation = location;
    // Setting the same name again recomputes the path for the new location and discards the
    // sections already read.
    setIniFile(m_iniFile);
}

QString TErrorHandler::resolvedIniPath() const
{
    const QString name = m_iniFile.trimmed();
    if (name.isEmpty())
        return {};
    // A name that carries a folder is taken as written, whatever location is set.
    if (hasFolder(name))
        return name;
    if (m_iniLocation == flProgram)
        return programFolderFile(name);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Mercat/") + name);
}

QString TErrorHandler::logFilePath() const
{
    const QString name = m_logFile.trimmed();
    if (name.isEmpty())
        return {};
    // With flDefault a bare name stays bare, so the file is opened relative to the process's
    // current directory.
    if (hasFolder(name) || m_logLocation == flDefault)
        return name;
    return programFolderFile(name);
}

QString TErrorHandler::fallbackLogFilePath() const
{
    const QString name = QFileInfo(m_logFile.trimmed()).fileName();
    if (name.isEmpty())
        return {};
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Mercat/") + name);
}

void TErrorHandler::setDescriptionText(const QString &text)
{
    m_description = splitLines(text);
}

QString TErrorHandler::descriptionText() const
{
    return m_description.join(QLatin1Char('\n'));
}

void TErrorHandler::HandleException(QObject *sender, std::exception_ptr error)
{
    Q_UNUSED(sender);
    if (!error)
        return;
    // Rethrowing is the way to learn the type behind an exception_ptr. AbortError ends here,
    // before any field changes or anything is logged or shown.
    try {
        std::rethrow_exception(error);
    } catch (const AbortError &) {
        return;
    } catch (...) {
    }
    m_caption = ApplicationTitle();
    // This must come first, as it decides m_saveLog and fills the texts. The log is written before
    // the modal window opens, so the entry exists while the user is still reading, and activeForm
    // finds the window the user worked in, not the error window.
    PrepareError(error);
    if (m_saveLog)
        WriteErrorLog();
    if (m_showForm)
        ShowErrorForm();
}

void TErrorHandler::PrepareError(std::exception_ptr error)
{
    m_message.clear();
    m_description.clear();
    m_saveLog = false;
    // Done before a formatter runs, because FormatEngineError asks this handler whether there is a
    // translation and has it translate messages.
    reloadTranslation();
    if (!error)
        return;

    QString className;
    QString errorMessage;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        className = ErrorClassName(e);
        // A copy of the list, so a formatter that registers or removes entries does not disturb
        // this loop.
        const QList<TrEH> formatters = ErrorFormatters();
        for (const TrEH &entry : formatters) {
            if (entry.className.compare(className, Qt::CaseInsensitive) != 0)
                continue;
            // A formatter that fails leaves the error to the general text below.
            try {
                entry.formatter(e, *this);
                return;
            } catch (...) {
                // Whatever the failed formatter had already set is wiped, so that it does not mix
                // with the general text. The title needs no reset, since it is overwritten below.
                m_message.clear();
                m_description.clear();
                m_saveLog = false;
            }
            // Only the first entry of a matching name is tried, even when it failed.
            break;
        }
        errorMessage = QString::fromUtf8(e.what());
    } catch (...) {
        // Works only inside this catch block, where the exception is still the one being handled;
        // it gives a class name even to types outside std::exception.
        className = CurrentExceptionClassName();
        errorMessage = QStringLiteral("Неизвестная ошибка");
    }

    // An error no formatter knows: a fault of the program. The advice is decoded before the
    // message goes in, so that backslashes of the message (paths) stay as they are.
    m_titleMessage = QStringLiteral("Ошибка в программе:");
    m_message = DecodeEscapes(QStringLiteral("%1\\r\\rЕсли это сообщение будет появляться еще,"
                                             "\\rобратитесь к программисту."))
                    .arg(errorMessage);
    // The arg call with two arguments fills both places in one pass, so a "%2" inside the class
    // name would not be replaced.
    m_description = splitLines(QStringLiteral("Ошибка %1: %2").arg(className, errorMessage));
    m_saveLog = true;
}

QString TErrorHandler::logEntry() const
{
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QString when = ru.toString(QDateTime::currentDateTime(),
                                     ru.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                         ru.timeFormat(QLocale::LongFormat));
    QStringList lines;
    lines << when + QStringLiteral(" Пользователь: ") + m_userName +
                 QStringLiteral(" Программа: ") + QCoreApplication::applicationFilePath();
    // Without a QApplication there are no widgets to ask, so the entry goes without form and
    // control.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (QWidget *form = activeForm()) {
            lines << QStringLiteral("Форма: ") + form->objectName() + QStringLiteral(", ") +
                         form->windowTitle();
            QWidget *control = QApplication::focusWidget();
            // The focused control is named only if it lies inside the form just written; focus may
            // be in another window.
            if (control && form->isAncestorOf(control))
                lines << QStringLiteral("Элемент: ") + control->objectName();
        }
    }
    if (!m_description.isEmpty()) {
        // A description line may itself hold line breaks, as server messages passed to
        // setDescription can, so each is split again.
        for (const QString &line : m_description)
            lines << splitLines(line);
        lines << QString();
    } else {
        lines << splitLines(m_message);
        // splitLines gives nothing for an empty text; this keeps one blank line under the heading.
        if (m_message.isEmpty())
            lines << QString();
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool TErrorHandler::appendLog(const QString &fileName, const QString &entry) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = entry.toUtf8();
    // Writing to a QFile is buffered, so a full disk may show only at the flush; both must succeed
    // for the entry to count as written.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    return written;
}

void TErrorHandler::WriteErrorLog()
{
    const QString fileName = logFilePath();
    if (fileName.isEmpty())
        return;
    const QString entry = logEntry();
    if (appendLog(fileName, entry))
        return;
    // The program's folder is often not writable by its users: their own data folder takes
    // the entry instead. A log placed anywhere else is dropped as it is.
    if (hasFolder(m_logFile.trimmed()) || m_logLocation != flProgram)
        return;
    // Reached only for a bare name meant for the program's folder. The folder is created first
    // because opening a file for append does not create missing directories. The result of this
    // second attempt is not examined.
    const QString fallback = fallbackLogFilePath();
    QDir().mkpath(QFileInfo(fallback).absolutePath());
    appendLog(fallback, entry);
}

void TErrorHandler::ShowErrorForm()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCritical("%s\n%s", qPrintable(m_titleMessage), qPrintable(m_message));
        return;
    }
    QApplication::beep();

    auto form = std::make_unique<TrFormErrorMes>(QApplication::activeWindow());
    QPixmap icon;
    switch (m_style) {
    case ehCustom:
        icon = m_picture;
        break;
    case ehInformation:
        icon = form->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64);
        break;
    case ehWarning:
        icon = form->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64);
        break;
    case ehQuestion:
        icon = form->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(64, 64);
        break;
    case ehError:
        icon = form->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(64, 64);
        break;
    }
    form->setIcon(icon);
    form->setWindowTitle(m_caption);
    form->setTitle(m_titleMessage);
    form->setMessage(m_message);
    form->setDetails(descriptionText());
    form->ExtButton->setText(m_extBtnCaption);

    // The button stays hidden unless a click handler is set, whatever m_extBtnVisible says. With
    // ebAsSaveLog it follows the log decision of PrepareError; with ebDescNotEmpty a description
    // of blanks alone counts as empty.
    bool extVisible = false;
    if (m_onExtButtonClick) {
        switch (m_extBtnVisible) {
        case ebNone:
            break;
        case ebAlways:
            extVisible = true;
            break;
        case ebAsSaveLog:
            extVisible = m_saveLog;
            break;
        case ebDescNotEmpty:
            extVisible = !descriptionText().trimmed().isEmpty();
            break;
        }
        if (m_onExtButtonSetVisible)
            m_onExtButtonSetVisible(this, extVisible);
        connect(form->ExtButton, &QPushButton::clicked, this, [this] {
            // Checked again at the click, since the handler may have been taken away while the
            // window was open.
            if (m_onExtButtonClick)
                m_onExtButtonClick(this);
        });
    }
    form->ExtButton->setVisible(extVisible);
    connect(form.get(), &TrFormErrorMes::helpRequested, this, &TErrorHandler::helpRequested);

    // The window is a child of the active window and may be destroyed with it while exec runs. The
    // guard then turns null, and release keeps the unique_ptr from deleting it a second time.
    QPointer<TrFormErrorMes> guard(form.get());
    form->exec();
    if (!guard)
        form.release();
}
