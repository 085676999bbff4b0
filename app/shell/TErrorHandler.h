#pragma once
// The application's handler of unhandled errors: turns an error into a title, a message and
// details chosen by the error's class (ErrorFormatterRegistry.h), may replace database
// messages by the texts of the administrator's translation file, appends an entry to the
// error log when the error deserves it, and shows the error window TrFormErrorMes.

#include "app/shell/ErrorIniFile.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class TErrorHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString IniFile READ iniFile WRITE setIniFile)
    Q_PROPERTY(FileLocation IniLocation READ iniLocation WRITE setIniLocation)
    Q_PROPERTY(QString LogFile READ logFile WRITE setLogFile)
    Q_PROPERTY(FileLocation LogLocation READ logLocation WRITE setLogLocation)
    Q_PROPERTY(QString UserName READ userName WRITE setUserName)
    Q_PROPERTY(QString TitleMessage READ titleMessage WRITE setTitleMessage)
    Q_PROPERTY(QString Message READ message WRITE setMessage)
    Q_PROPERTY(QStringList Description READ description WRITE setDescription)
    Q_PROPERTY(bool SaveLog READ saveLog WRITE setSaveLog)
    Q_PROPERTY(bool ShowForm READ showForm WRITE setShowForm)
    Q_PROPERTY(ErrorStyle Style READ style WRITE setStyle)
    Q_PROPERTY(QPixmap Picture READ picture WRITE setPicture)
    Q_PROPERTY(QString ExtBtnCaption READ extBtnCaption WRITE setExtBtnCaption)
    Q_PROPERTY(ExtButtonShow ExtBtnVisible READ extBtnVisible WRITE setExtBtnVisible)

public:
    // Where a file name without folder is looked for. The translation file: flDefault the
    // user's settings folder (<config>/Mercat), flProgram the program's folder. The log:
    // flDefault the current folder, flProgram the program's folder.
    enum FileLocation
    {
        flDefault,
        flProgram
    };
    Q_ENUM(FileLocation)
    // Sound and icon of the error window.
    enum ErrorStyle
    {
        ehCustom,
        ehInformation,
        ehWarning,
        ehQuestion,
        ehError
    };
    Q_ENUM(ErrorStyle)
    // When the error window's extra button shows (only ever with OnExtButtonClick set).
    enum ExtButtonShow
    {
        ebNone,
        ebAlways,
        ebAsSaveLog,
        ebDescNotEmpty
    };
    Q_ENUM(ExtButtonShow)

    using ExtButtonClick = std::function<void(QObject *sender)>;
    using ExtButtonSetVisible = std::function<void(QObject *sender, bool &visible)>;

    explicit TErrorHandler(QObject *parent = nullptr);
    ~TErrorHandler() override;

    // Makes this handler the application's handler of unhandled errors (ShowError.h,
    // TrApplication); it stays so until another is installed or this one is destroyed.
    void install();
    static TErrorHandler *installed();

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString iniFile() const { return m_iniFile; }
    // Closes the current translation file and opens the new one (a name empty after trimming
    // means none).
    void setIniFile(const QString &name);
    FileLocation iniLocation() const { return m_iniLocation; }
    void setIniLocation(FileLocation location);
    // The translation file's full name; empty when there is none.
    QString iniFilePath() const { return m_iniPath; }
    // The translation read instead when IniFile is a name without folder and no file of that
    // name is where it is looked for (the program ships its own this way); empty: none.
    QString defaultIniFile() const { return m_defaultIniFile; }
    void setDefaultIniFile(const QString &fileName) { m_defaultIniFile = fileName; }
    // The file the last reload read: IniFile's, the default, or empty when none.
    QString translationFilePath() const { return m_translationPath; }
    QString logFile() const { return m_logFile; }
    void setLogFile(const QString &name) { m_logFile = name; }
    FileLocation logLocation() const { return m_logLocation; }
    void setLogLocation(FileLocation location) { m_logLocation = location; }
    // The log's file name as it is opened (relative to the current folder for flDefault);
    // empty when there is no log.
    QString logFilePath() const;
    // Where the entry goes when the program's folder cannot take the log: the user's data
    // folder (<data>/Mercat) with the same file name.
    QString fallbackLogFilePath() const;
    QString userName() const { return m_userName; }
    void setUserName(const QString &name) { m_userName = name; }

    QString titleMessage() const { return m_titleMessage; }
    void setTitleMessage(const QString &text) { m_titleMessage = text; }
    QString message() const { return m_message; }
    void setMessage(const QString &text) { m_message = text; }
    QStringList description() const { return m_description; }
    void setDescription(const QStringList &lines) { m_description = lines; }
    // Sets the details from a text: one line per line break (CR LF, CR or LF); a break at the
    // very end makes no empty line.
    void setDescriptionText(const QString &text);
    QString descriptionText() const;
    bool saveLog() const { return m_saveLog; }
    void setSaveLog(bool on) { m_saveLog = on; }
    bool showForm() const { return m_showForm; }
    void setShowForm(bool on) { m_showForm = on; }
    ErrorStyle style() const { return m_style; }
    void setStyle(ErrorStyle style) { m_style = style; }
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture) { m_picture = picture; }
    QString extBtnCaption() const { return m_extBtnCaption; }
    void setExtBtnCaption(const QString &caption) { m_extBtnCaption = caption; }
    ExtButtonShow extBtnVisible() const { return m_extBtnVisible; }
    void setExtBtnVisible(ExtButtonShow show) { m_extBtnVisible = show; }
    void setOnExtButtonClick(ExtButtonClick handler) { m_onExtButtonClick = std::move(handler); }
    void setOnExtButtonSetVisible(ExtButtonSetVisible handler)
    {
        m_onExtButtonSetVisible = std::move(handler);
    }

    // The whole handling of one error: caption, PrepareError, WriteErrorLog when SaveLog,
    // ShowErrorForm when ShowForm. A silent abort (AbortError) is neither shown nor logged.
    void HandleException(QObject *sender, std::exception_ptr error);
    void handleException(std::exception_ptr error) { HandleException(nullptr, error); }

    // Rebuilds TitleMessage, Message, Description and SaveLog for the error.
    void PrepareError(std::exception_ptr error);
    // Reads the translation file anew (or the default, see defaultIniFile): its message
    // sections and its constant names.
    void reloadTranslation();
    // Whether a translation file is set and could be read at the last reload.
    bool hasTranslation() const { return m_translationOpen; }
    QStringList messageSections() const { return m_messageSections; }
    QStringList constantNames() const { return m_constantNames; }
    // The administrator's text for a database message (empty when no section applies); sets
    // SaveLog from the applying section's "<LOGGING>".
    QString TranslateDBMessage(const QString &message);
    // A text to show with its escapes decoded, "<MESSAGE>" cut out of the message and the
    // constants' tokens replaced. Bounded however the constants are made: at most 16 384
    // characters (the rest is cut off) and a bounded number of replacements.
    QString ExpandErrorText(const QString &text, const QString &message) const;

    // Appends the entry of the current error to the log (dropped when it cannot be written).
    void WriteErrorLog();
    // Shows the error window modally.
    void ShowErrorForm();

signals:
    // Help asked for in the error window: the help file and the control's context.
    void helpRequested(const QString &file, int context);

private:
    QString resolvedIniPath() const;
    QString logEntry() const;
    bool appendLog(const QString &fileName, const QString &entry) const;
    // What one expansion may still do, shared by the expansions of its constants.
    struct ExpansionBudget
    {
        int replacements;
        qsizetype characters;
    };
    QString expand(const QString &text, const QString &message, QStringList &expanding,
                   ExpansionBudget &budget) const;

    QString m_caption;
    QString m_iniFile;
    FileLocation m_iniLocation = flDefault;
    QString m_iniPath;
    QString m_defaultIniFile;
    QString m_translationPath;
    QString m_logFile;
    FileLocation m_logLocation = flDefault;
    QString m_userName;
    QString m_titleMessage;
    QString m_message;
    QStringList m_description;
    bool m_saveLog = false;
    bool m_showForm = true;
    ErrorStyle m_style = ehError;
    QPixmap m_picture;
    QString m_extBtnCaption;
    ExtButtonShow m_extBtnVisible = ebNone;
    ExtButtonClick m_onExtButtonClick;
    ExtButtonSetVisible m_onExtButtonSetVisible;

    ErrorIniFile m_ini;
    bool m_translationOpen = false;
    QStringList m_messageSections;
    QStringList m_constantNames;
    QHash<QString, QString> m_constantIndex; // a constant's name case-folded, to its name
    qsizetype m_maxConstantNameLength = 0;
};
