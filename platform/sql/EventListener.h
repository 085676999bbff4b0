#pragma once
// Listens for events the database posts (POST_EVENT, delivered when the posting transaction
// commits) through Firebird's events API on an attachment, and hands the names of those that
// came to the thread this object lives in, as a signal. The server calls back on a thread of
// the client library; everything else happens in the listener's own thread.

#include <QObject>
#include <QStringList>
#include <memory>

namespace sql {

class Database;

class EventListener : public QObject
{
    Q_OBJECT
public:
    // Names: up to 255 bytes each, as the database posts them.
    EventListener(Database &db, const QStringList &names, QObject *parent = nullptr);
    ~EventListener() override; // stops listening

    // Asks the server for the events; raises SqlError when it refuses. Listening stops by
    // itself when the attachment detaches.
    void start();
    void stop();
    bool isListening() const;

signals:
    // Events posted since the last signal (by any attachment, this one included), each name
    // once, in the order they were given.
    void posted(const QStringList &names);

private:
    struct Private;
    std::unique_ptr<Private> d;

    // A block of counts the server sent, queued here from the client library's thread.
    Q_INVOKABLE void delivered(const QByteArray &block);
};

} // namespace sql
