#pragma once
// "Резервная копия...": backs the connected database up into a file of gbak's format through
// the services API, with a progress bar, while the program goes on working with it. For a
// database on a server the file is written by the server, on its machine.

#include "platform/sql/ConnectParams.h"

#include <QDialog>
#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

class TFormBackup : public QDialog
{
    Q_OBJECT
public:
    // tableCount: the database's own tables, whose data the backup writes one after another.
    TFormBackup(QWidget *parent, const sql::ConnectParams &params, int tableCount);
    ~TFormBackup() override;

    QLabel *FileLabel = nullptr;
    QLineEdit *FileEdit = nullptr;
    QPushButton *BrowseButton = nullptr; // only for a file of this machine
    QProgressBar *Progress = nullptr;
    QLabel *StatusLabel = nullptr;
    QPushButton *StartButton = nullptr;
    QPushButton *CloseButton = nullptr;

    // The file proposed: beside the database (Debian's backup folder on a server), named
    // after it and the day.
    static QString proposedFile(const sql::ConnectParams &params);
    bool isRunning() const;

    void StartButtonClick();

signals:
    // The backup ended: true when the file was written whole.
    void finished(bool ok);

protected:
    void reject() override;

private:
    void BrowseButtonClick();
    void lineArrived(const QString &line);
    void backupEnded(const QString &error);

    sql::ConnectParams m_params;
    int m_tableCount = 1;
    int m_tablesDone = 0;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
};
