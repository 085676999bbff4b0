#pragma once
// Keeps the data module's open tables up to date with what other workstations commit through
// a server: it listens for the events the database posts per table (data/sql/070_events.sql)
// and re-reads the tables an event concerns with their current rows kept, so that the
// consignor window's figures and the journals follow. A table with a record in edit is left
// alone until that record is posted or cancelled. Never started on the embedded engine, where
// no other program can write.

#include "platform/dataset/ListenerToken.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>

class TDM1;

namespace ds {
class Dataset;
}
namespace sql {
class EventListener;
}

class LiveRefresh : public QObject
{
    Q_OBJECT
public:
    // Milliseconds the events of a burst are gathered before the tables are read again.
    static constexpr int kGatherMs = 100;

    explicit LiveRefresh(TDM1 &dm, QObject *parent = nullptr);
    ~LiveRefresh() override;

    // Starts listening when the data module's connection goes through a server (nothing for
    // an embedded file); a server that refuses the events leaves the program as it was,
    // without the refresh.
    void start();
    void stop();
    bool isListening() const;

    // The names of the events the database posts, one per table.
    static QStringList eventNames();

signals:
    // The tables of the events were read again.
    void refreshed(const QStringList &events);

private:
    void posted(const QStringList &names);
    void refreshGathered();
    bool anyEditing() const;
    void editEnded();
    QList<ds::Dataset *> datasetsOf(const QString &event) const;

    TDM1 &m_dm;
    std::unique_ptr<sql::EventListener> m_listener;
    QTimer m_gather;
    QSet<QString> m_gathered;
    bool m_waitingForEdit = false;
    struct Token
    {
        ds::Dataset *dataset;
        bool post; // afterPost, else afterCancel
        ds::ListenerToken token;
    };
    QList<Token> m_tokens;
};
