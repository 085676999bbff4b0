/*
 * Works out how many rows a scaled shop has and summarises a finished plan. The counts are taken
 * from the events themselves, and digest() runs each field through Hasher in a fixed order so that
 * two plans can be compared by one number.
 */
#include "tools/demodata/ShopPlan.h"

#include <cmath>
#include <cstring>

namespace demodata {

namespace {

// FNV-1a over the bytes of every value.
class Hasher
{
public:
    void bytes(const void *data, size_t size)
    {
        const auto *p = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i) {
            m_hash ^= p[i];
            m_hash *= 0x100000001B3ULL;
        }
    }
    void add(qint64 v) { bytes(&v, sizeof v); }
    void add(double v)
    {
        // The bit pattern is hashed, not a rounded value, so the smallest difference in a price or
        // amount changes the digest.
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        bytes(&bits, sizeof bits);
    }
    void add(const QString &s)
    {
        // The length goes in first, so that "ab" followed by "c" differs from "a" followed by
        // "bc".
        add(qint64(s.size()));
        bytes(s.constData(), size_t(s.size()) * sizeof(QChar));
    }
    void add(const QDate &d) { add(d.isValid() ? d.toJulianDay() : qint64(-1)); }
    quint64 value() const { return m_hash; }

private:
    quint64 m_hash = 0xCBF29CE484222325ULL;
};

qint64 scaledCount(qint64 reference, double scale, qint64 atLeast)
{
    const qint64 n = qint64(std::llround(double(reference) * scale));
    return n < atLeast ? atLeast : n;
}

} // namespace

// The order matters, since each size is the lower bound of the next. At a scale of 0.00001 the
// clients round to 0 and are raised to 1, the invoices come to 1, the goods to 4 and the movements
// to 20. Repricings may be zero.
ShopSize ShopSize::scaled(double scale)
{
    const ShopSize reference;
    ShopSize size;
    size.clients = scaledCount(reference.clients, scale, 1);
    size.invoices = scaledCount(reference.invoices, scale, size.clients);
    size.goods = scaledCount(reference.goods, scale, size.invoices);
    size.movements = scaledCount(reference.movements, scale, size.goods);
    size.repricings = scaledCount(reference.repricings, scale, 0);
    return size;
}

qint64 ShopPlan::movementCount() const
{
    qint64 n = 0;
    for (const PlanEvent &e : events)
        n += e.kind != EventKind::Reprice;
    return n;
}

qint64 ShopPlan::repricingCount() const
{
    return qint64(events.size()) - movementCount();
}

// The order of the fields is part of the value, and a field added to the plan goes unnoticed until
// it is added here. The casts pick the qint64 overload; a plain int would be ambiguous between
// qint64 and double.
quint64 ShopPlan::digest() const
{
    Hasher h;
    h.add(firstDay);
    h.add(lastDay);
    h.add(qint64(unpaidDays));
    for (const PlanClient &c : clients) {
        h.add(qint64(c.id));
        h.add(qint64(c.firm));
        h.add(c.name);
        h.add(c.address);
        h.add(c.docSeries);
        h.add(qint64(c.docNumber));
        h.add(c.docPlace);
        h.add(c.docDate);
        h.add(c.bankAccount);
        h.add(c.note);
        h.add(c.since);
    }
    for (const PlanInvoice &i : invoices) {
        h.add(qint64(i.client));
        h.add(qint64(i.number));
        h.add(i.date);
        h.add(i.purpose);
    }
    for (const PlanGood &g : goods) {
        h.add(qint64(g.invoice));
        h.add(qint64(g.client));
        h.add(qint64(g.clientNumber));
        h.add(g.name);
        h.add(qint64(g.measure));
        h.add(qint64(g.producer));
        h.add(qint64(g.depart));
        h.add(qint64(g.interest));
        h.add(g.article);
    }
    for (const PlanEvent &e : events) {
        h.add(qint64(e.day));
        h.add(qint64(e.good));
        h.add(qint64(e.payDay));
        h.add(qint64(e.kind));
        h.add(e.amount);
        h.add(e.price);
        h.add(e.paySum);
    }
    return h.value();
}

} // namespace demodata
