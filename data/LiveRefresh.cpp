#include "data/LiveRefresh.h"

#include "data/TDM1.h"
#include "platform/sql/EventListener.h"
#include "platform/sql/SqlError.h"

#include <algorithm>

LiveRefresh::LiveRefresh(TDM1 &dm, QObject *parent) : QObject(parent), m_dm(dm)
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, &LiveRefresh::refreshGathered);
    // A record in edit holds back its table's refresh until it is posted or cancelled.
    for (ds::Dataset *d : datasetsOf(QString())) {
        m_tokens << Token{d, true, d->events.afterPost.add([this](ds::Dataset &) { editEnded(); })};
        m_tokens << Token{d, false,
                          d->events.afterCancel.add([this](ds::Dataset &) { editEnded(); })};
    }
}

LiveRefresh::~LiveRefresh()
{
    for (const Token &t : m_tokens)
        (t.post ? t.dataset->events.afterPost : t.dataset->events.afterCancel).remove(t.token);
}

QStringList LiveRefresh::eventNames()
{
    return {QStringLiteral("MOVING"), QStringLiteral("GOOD"), QStringLiteral("CLIENT"),
            QStringLiteral("INVOICE"), QStringLiteral("PRICE")};
}

void LiveRefresh::start()
{
    if (isListening() || !m_dm.Tarn.isConnected() || m_dm.Tarn.params().isEmbedded())
        return;
    m_listener = std::make_unique<sql::EventListener>(m_dm.Tarn, eventNames());
    connect(m_listener.get(), &sql::EventListener::posted, this, &LiveRefresh::posted);
    try {
        m_listener->start();
    } catch (const sql::SqlError &) {
        // A server that sends no events (its auxiliary port shut off): the workstation reads
        // again by hand, as without a server.
        m_listener.reset();
    }
}

void LiveRefresh::stop()
{
    m_listener.reset();
    m_gather.stop();
    m_gathered.clear();
    m_waitingForEdit = false;
}

bool LiveRefresh::isListening() const
{
    return m_listener && m_listener->isListening();
}

void LiveRefresh::posted(const QStringList &names)
{
    for (const QString &n : names)
        m_gathered.insert(n);
    if (!m_gather.isActive())
        m_gather.start();
}

// The datasets an event concerns, the ones its rows are shown or figured in; every dataset
// that any event concerns for an empty name.
QList<ds::Dataset *> LiveRefresh::datasetsOf(const QString &event) const
{
    TDM1 &dm = m_dm;
    const bool all = event.isEmpty();
    QList<ds::Dataset *> out;
    if (all || event == QLatin1String("CLIENT"))
        out << &dm.Client << &dm.ClientClone;
    if (all || event == QLatin1String("INVOICE"))
        out << &dm.Invoice;
    // The goods show their stock and prices as figures.
    if (all || event == QLatin1String("GOOD") || event == QLatin1String("MOVING") ||
        event == QLatin1String("PRICE"))
        out << &dm.Good << &dm.GoodClone;
    if (all || event == QLatin1String("MOVING"))
        out << &dm.Moving;
    if (all || event == QLatin1String("PRICE"))
        out << &dm.Price;
    return out;
}

bool LiveRefresh::anyEditing() const
{
    for (ds::Dataset *d : datasetsOf(QString()))
        if (d->isEditing())
            return true;
    return false;
}

void LiveRefresh::refreshGathered()
{
    if (!m_dm.Tarn.isConnected() || m_gathered.isEmpty())
        return;
    // A record in edit, or a detail of a master that would be read again, is left alone:
    // everything waits until it is posted or cancelled.
    if (anyEditing()) {
        m_waitingForEdit = true;
        return;
    }
    QStringList events;
    const QList<ds::Dataset *> order = datasetsOf(QString());
    QList<ds::Dataset *> todo;
    for (const QString &name : eventNames()) {
        if (!m_gathered.contains(name))
            continue;
        events << name;
        for (ds::Dataset *d : datasetsOf(name))
            if (!todo.contains(d))
                todo << d;
    }
    m_gathered.clear();
    // Masters before their details.
    std::sort(todo.begin(), todo.end(), [&order](ds::Dataset *a, ds::Dataset *b) {
        return order.indexOf(a) < order.indexOf(b);
    });
    try {
        for (ds::Dataset *d : todo)
            if (d->isActive())
                d->refresh();
        if (events.contains(QLatin1String("INVOICE")))
            emit m_dm.receiptChanged();
        if (events.contains(QLatin1String("MOVING")) || events.contains(QLatin1String("GOOD")) ||
            events.contains(QLatin1String("PRICE")))
            emit m_dm.totalsToRecompute();
    } catch (const std::exception &) {
        // The connection failed under the refresh: the next thing the user does reports it,
        // and the tables are read again with the next event.
    }
    emit refreshed(events);
}

void LiveRefresh::editEnded()
{
    if (!m_waitingForEdit)
        return;
    // After the listeners of the post or cancel: the record's own refreshes run first.
    QTimer::singleShot(0, this, [this] {
        if (!m_waitingForEdit || anyEditing())
            return;
        m_waitingForEdit = false;
        refreshGathered();
    });
}
