#include "platform/sql/EventListener.h"

#include "platform/sql/Database.h"
#include "platform/sql/DetachListener.h"
#include "platform/sql/FbApi.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/Statement.h"
#include "platform/sql/Transaction.h"

#include <QMetaObject>
#include <QPointer>
#include <QRandomGenerator>

#include <atomic>
#include <mutex>

using namespace Firebird;

namespace sql {

namespace {

// The event parameter block: version 1, then each name by its length and its count of posts
// so far (four bytes, lowest first).
QByteArray eventBlock(const QList<QByteArray> &names, const QList<quint32> &counts)
{
    QByteArray block(1, char(1));
    for (qsizetype i = 0; i < names.size(); ++i) {
        block += char(names[i].size());
        block += names[i];
        const quint32 c = counts.value(i);
        for (int b = 0; b < 4; ++b)
            block += char((c >> (8 * b)) & 0xff);
    }
    return block;
}

// The counts of a block the server sent back, in the order of the names.
QList<quint32> blockCounts(const QByteArray &block, qsizetype names)
{
    QList<quint32> counts;
    qsizetype at = 1;
    while (counts.size() < names && at < block.size()) {
        const int length = quint8(block[at]);
        at += 1 + length;
        if (at + 4 > block.size())
            break;
        quint32 c = 0;
        for (int b = 0; b < 4; ++b)
            c |= quint32(quint8(block[at + b])) << (8 * b);
        counts << c;
        at += 4;
    }
    return counts;
}

// What the server calls back on: shared with the client library, which holds a reference
// while a request is queued; it forwards the block to the listener while there is one.
class Callback final : public IEventCallbackImpl<Callback, CheckStatusWrapper>
{
public:
    explicit Callback(EventListener *target) : m_target(target) {}

    void addRef() override { ++m_refs; }
    int release() override
    {
        if (--m_refs == 0) {
            delete this;
            return 0;
        }
        return 1;
    }

    void eventCallbackFunction(unsigned length, const unsigned char *events) override
    {
        // A request cancelled or an attachment lost calls back without a block.
        if (length == 0 || !events)
            return;
        const QByteArray block(reinterpret_cast<const char *>(events), int(length));
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_target) {
            QMetaObject::invokeMethod(m_target.data(), "delivered", Qt::QueuedConnection,
                                      Q_ARG(QByteArray, block));
        }
    }

    void detachTarget()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_target = nullptr;
    }

private:
    std::atomic<int> m_refs{1};
    std::mutex m_mutex;
    QPointer<EventListener> m_target;
};

} // namespace

struct EventListener::Private : DetachListener
{
    EventListener *q = nullptr;
    Database *db = nullptr;
    QList<QByteArray> names;
    QList<quint32> counts; // as the server last told them
    bool first = true;     // no answer came yet
    Callback *callback = nullptr;
    IEvents *events = nullptr;

    void queue()
    {
        // The request that answered is spent: let go of it before asking anew.
        if (events) {
            events->release();
            events = nullptr;
        }
        fb::Status st;
        const QByteArray block = eventBlock(names, counts);
        auto *att = static_cast<IAttachment *>(db->handle());
        events = att->queEvents(st.get(), callback, unsigned(block.size()),
                                reinterpret_cast<const unsigned char *>(block.constData()));
        st.check();
    }

    // The server answers a request at once only when an event of it was posted before, and
    // that answer tells the counts so far, not news. So that there always is such a first
    // answer, the listener posts an event of its own name right after asking; whatever the
    // first answer says is taken as where the counting starts.
    void postProbe()
    {
        Transaction tr(*db);
        tr.start();
        Statement st(*db);
        st.prepare(QStringLiteral("execute block as begin post_event '%1'; end")
                       .arg(QString::fromLatin1(names.constLast())),
                   &tr);
        st.execute(tr);
        tr.commit();
    }

    void end()
    {
        if (events) {
            fb::Status st;
            events->cancel(st.get());
            if (st.failed())
                events->release();
            events = nullptr;
        }
        if (callback) {
            callback->detachTarget();
            callback->release();
            callback = nullptr;
        }
    }

    void databaseDetaching() override { end(); }
    void databaseDestroyed() override
    {
        end();
        db = nullptr;
    }
};

EventListener::EventListener(Database &db, const QStringList &names, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->q = this;
    d->db = &db;
    for (const QString &n : names)
        d->names << n.toUtf8().left(255);
    // The probe's name, last: this listener's alone.
    d->names << "MERCAT$LISTENER$" +
                    QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    db.addDetachListener(d.get());
}

EventListener::~EventListener()
{
    d->end();
    if (d->db)
        d->db->removeDetachListener(d.get());
}

void EventListener::start()
{
    if (isListening())
        return;
    if (!d->db || !d->db->isConnected()) {
        throw SqlError(SqlErrorCategory::Connection, NotConnected,
                       QStringLiteral("The database is not attached"));
    }
    d->counts.clear();
    d->first = true;
    d->callback = new Callback(this);
    try {
        d->queue();
        d->postProbe();
    } catch (...) {
        d->end();
        throw;
    }
}

void EventListener::stop()
{
    d->end();
}

bool EventListener::isListening() const
{
    return d->callback != nullptr;
}

void EventListener::delivered(const QByteArray &block)
{
    if (!isListening() || !d->db || !d->db->isConnected())
        return;
    const QList<quint32> now = blockCounts(block, d->names.size());
    const qsizetype probe = d->names.size() - 1;
    QStringList came;
    if (d->first) {
        // The answer to the request itself (or to the probe): the counts so far.
    } else {
        for (qsizetype i = 0; i < probe && i < now.size(); ++i)
            if (now[i] != d->counts.value(i))
                came << QString::fromUtf8(d->names[i]);
    }
    d->first = false;
    d->counts = now;
    try {
        d->queue();
    } catch (const SqlError &) {
        // The attachment is going: nothing more will come.
        d->end();
    }
    if (!came.isEmpty())
        emit posted(came);
}

} // namespace sql
