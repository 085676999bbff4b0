/*
 * Lays out the whole history of a commission shop in memory from a scale, a period and a seed. The
 * passes run in a fixed order, clients, invoices, goods, movements, payout visits and repricings,
 * and each builds on what earlier ones left. ClientHabits, GoodState and the list of Move carry
 * working data between them that does not go into the plan. At the end each good gets a timeline,
 * which is priced and paid in order, and all timelines are sorted into the order of entry.
 * Separate generators keep the draws of one pass from shifting those of another.
 */
#include "tools/demodata/ShopPlanner.h"

#include "tools/demodata/GoodCatalog.h"
#include "tools/demodata/NameBook.h"
#include "tools/demodata/Random.h"
#include "tools/demodata/WeightedPicker.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace demodata {

namespace {

// Parts of the work draw from streams of their own (see Random::fork).
enum Stream : quint64
{
    // The values enter the seeds of the streams, so renumbering them changes the shop; a new part
    // belongs at the end.
    Clients = 1,
    Invoices,
    Goods,
    Movements,
    Repricings,
    Visits
};

// How the shop deals with one consignor, beside what is written about him.
struct ClientHabits
{
    int interest = 20;          // the commission most of his goods get
    // Ascending, as the binary search in plan() requires; empty for someone who never comes.
    std::vector<qint32> visits; // the days he comes for his money, in order
};

// What the planner needs of a good while it lays out its life.
struct GoodState
{
    qint32 day = 0; // its receipt
    // The amount of the first receipt. planMovements() may raise it, so it is final only after
    // that pass.
    double quantity = 1;
    // The price before any repricing.
    double price = 0;
    // Amounts move in steps of 0.5 if set, otherwise in whole units.
    bool fractional = false;
    // What is left after the last movement. Above zero the good is still on the shelf and can be
    // repriced up to the last day.
    double finalStock = 0;
    // Julian day of the last movement, or of the receipt if nothing followed it.
    qint32 lastMove = 0;
};

// Repeated values are more likely: 20, 25 and 30 each fill two of the ten places.
constexpr int kInterests[] = {10, 15, 20, 20, 25, 25, 30, 30, 35, 40};

QString article(Random &random)
{
    // Seventeen letters, so the indexes below end at 16; the terminating zero at 17 must stay out
    // of reach. A change to the list has to change both bounds.
    static const char letters[] = "ABCDEFHKMNPRSTVXZ";
    QString text;
    text += QChar(letters[random.integer(0, 16)]);
    text += QChar(letters[random.integer(0, 16)]);
    text += QLatin1Char('-');
    text += QString::number(random.integer(10000, 99999));
    return text;
}

// The joining days are drawn and sorted before any client is made, which lets ids follow the order
// of first visits. The generator comes by value, so the draws made here do not touch the caller's.
void planClients(ShopPlan &plan, const ShopSize &size, Random random,
                 std::vector<ClientHabits> &habits)
{
    const qint32 first = qint32(plan.firstDay.toJulianDay());
    const qint32 last = qint32(plan.lastDay.toJulianDay());
    // Consignors keep coming over the years; the last ones a little before the end.
    const qint32 latest = std::max(first, last - 20);
    std::vector<qint32> joins(size_t(size.clients));
    for (qint32 &d : joins)
        d = qint32(random.integer(first, latest));
    // After this, position i, id i + 1 and the i-th joining day belong together.
    std::sort(joins.begin(), joins.end());

    // Exactly a fifth are firms, the rest private persons.
    std::vector<char> firm(size_t(size.clients), 0);
    // Filling a fixed number of places and shuffling them keeps the share exact, where a chance
    // per client would only come near it. 20000 clients give 4000 firms; a single client rounds to
    // none.
    const qint64 firms = std::llround(double(size.clients) * 0.2);
    std::fill(firm.begin(), firm.begin() + firms, 1);
    // Elements are swapped by reference, which a vector of char allows and a vector of bool would
    // not.
    random.shuffle(firm);

    plan.clients.resize(size_t(size.clients));
    habits.resize(size_t(size.clients));
    for (size_t i = 0; i < plan.clients.size(); ++i) {
        PlanClient &c = plan.clients[i];
        c.id = int(i) + 1;
        c.firm = firm[i] != 0;
        c.since = QDate::fromJulianDay(joins[i]);
        if (c.firm) {
            c.name = NameBook::firmName(random);
            c.address = NameBook::address(random, true);
            c.bankAccount = NameBook::bankAccount(random);
        } else {
            c.name = NameBook::personName(random);
            c.address = NameBook::address(random, false);
            // One private person in ten has no document: the texts stay empty, the number 0 and
            // the date invalid.
            if (random.chance(0.9)) {
                c.docSeries = NameBook::documentSeries(random);
                c.docNumber = NameBook::documentNumber(random);
                c.docPlace = NameBook::documentPlace(random);
                // Between 30 days and about 20 years before the first visit, so the document is
                // always older than the client's record.
                c.docDate = c.since.addDays(-random.integer(30, 365 * 20));
            }
        }
        c.note = NameBook::note(random);
        habits[i].interest = random.pick(kInterests, qsizetype(std::size(kInterests)));
    }
}

// Gives each client one receipt on the joining day and shares out the rest by activity. All
// entries are then sorted by date, and only after that numbered.
void planInvoices(ShopPlan &plan, const ShopSize &size, Random random)
{
    const qint32 last = qint32(plan.lastDay.toJulianDay());
    const size_t n = plan.clients.size();
    std::vector<double> activity(n);
    std::vector<qint32> activeDays(n);
    for (size_t i = 0; i < n; ++i) {
        const PlanClient &c = plan.clients[i];
        // Counts both end days, so it is at least 1. In the weight below it stops mattering at
        // 1500 days, and the added 0.02 leaves a newcomer a small chance of further receipts.
        const qint32 span = last - qint32(c.since.toJulianDay()) + 1;
        // Firms come more often; some people once, some for years.
        activity[i] = (c.firm ? 3.0 : 1.0) * random.logUniform(0.2, 5.0) *
                      (std::min(span, 1500) / 1500.0 + 0.02);
        // How long the client keeps bringing goods: three years on average, and not less than 30
        // days.
        activeDays[i] = std::max<qint32>(30, qint32(random.exponential(3 * 365.0)));
    }
    // The one is the receipt of the joining day. At full scale 60000 - 20000 = 40000 remain to be
    // spread; ShopSize::scaled() keeps this difference from going negative.
    std::vector<int> counts(n, 1);
    WeightedPicker::spread(counts, activity, size.invoices - qint64(n), random);

    struct Entry
    {
        qint32 day;
        int client;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(size.invoices));
    for (size_t i = 0; i < n; ++i) {
        const qint32 join = qint32(plan.clients[i].since.toJulianDay());
        // Later receipts stop at the end of the active time or of the period, whichever comes
        // first.
        const qint32 reach = std::min(last - join, activeDays[i]);
        // This entry makes the since date the true date of the first receipt; the drawn ones can
        // only fall on it or later.
        entries.push_back({join, int(i)});
        for (int k = 1; k < counts[i]; ++k)
            entries.push_back({join + qint32(random.integer(0, reach)), int(i)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return std::tie(a.day, a.client) < std::tie(b.day, b.client);
    });

    std::vector<int> numbers(n, 0);
    plan.invoices.reserve(entries.size());
    for (const Entry &e : entries) {
        PlanInvoice inv;
        inv.client = e.client;
        // Counted in sorted order, so a client's numbers rise with the dates.
        inv.number = ++numbers[size_t(e.client)];
        inv.date = QDate::fromJulianDay(e.day);
        const PlanClient &c = plan.clients[size_t(e.client)];
        if (c.firm)
            inv.purpose = NameBook::invoicePurpose(random, c.id, c.since);
        plan.invoices.push_back(inv);
    }
}

// Uses the same scheme of one each and the rest by weight, here goods per receipt. plan.goods and
// states grow together, so one index addresses the same good in both.
void planGoods(ShopPlan &plan, const ShopSize &size, Random random,
               const std::vector<ClientHabits> &habits, std::vector<GoodState> &states)
{
    const size_t n = plan.invoices.size();
    std::vector<double> weight(n);
    for (size_t i = 0; i < n; ++i) {
        const bool firm = plan.clients[size_t(plan.invoices[i].client)].firm;
        // A private receipt weighs between 0.5 and 2, a firm's between 2 and 8.
        weight[i] = (firm ? 4.0 : 1.0) * random.logUniform(0.5, 2.0);
    }
    std::vector<int> counts(n, 1);
    WeightedPicker::spread(counts, weight, size.goods - qint64(n), random);

    std::vector<int> numbers(plan.clients.size(), 0);
    plan.goods.reserve(size_t(size.goods));
    states.reserve(size_t(size.goods));
    for (size_t i = 0; i < n; ++i) {
        const PlanInvoice &inv = plan.invoices[i];
        const PlanClient &c = plan.clients[size_t(inv.client)];
        for (int k = 0; k < counts[i]; ++k) {
            const CatalogGood drawn = GoodCatalog::draw(random, c.firm);
            PlanGood g;
            g.invoice = int(i);
            g.client = inv.client;
            // Runs on through all receipts of the client and does not restart with each one.
            g.clientNumber = ++numbers[size_t(inv.client)];
            g.name = drawn.name;
            g.measure = drawn.measure;
            g.producer = drawn.producer;
            g.depart = drawn.depart;
            // Four goods in five get the client's usual commission, the others any whole
            // percentage from 10 to 40.
            g.interest = random.chance(0.8) ? habits[size_t(inv.client)].interest
                                            : int(random.integer(10, 40));
            if (random.chance(c.firm ? 0.7 : 0.03))
                g.article = article(random);
            plan.goods.push_back(g);

            GoodState s;
            s.day = qint32(inv.date.toJulianDay());
            s.quantity = drawn.quantity;
            s.price = drawn.price;
            s.fractional = drawn.fractional;
            states.push_back(s);
        }
    }
}

// Has no reference to its good: the position in the list and the offsets tell which one it belongs
// to.
struct Move
{
    qint32 day;
    EventKind kind;
    // Positive for removals too; the kind gives the direction.
    double amount;
};

// The movements after each good's first receipt, good by good (offsets[g] .. offsets[g + 1]);
// a removal that finds too little in stock makes the first receipt larger instead, so the
// stock never goes below zero at any step.
void planMovements(const ShopPlan &plan, const ShopSize &size, Random random,
                   std::vector<GoodState> &states, std::vector<Move> &moves,
                   std::vector<qint64> &offsets)
{
    const qint32 last = qint32(plan.lastDay.toJulianDay());
    const size_t n = states.size();
    std::vector<double> weight(n);
    for (size_t g = 0; g < n; ++g) {
        const GoodState &s = states[g];
        const double age = double(last - s.day + 1);
        const double units = s.fractional ? s.quantity / 1.5 : s.quantity;
        // The weight grows with age up to 240 days and slower than in proportion to the quantity.
        // A good 24 days old counts a tenth, and ten units count about 6.3 times one.
        weight[g] = std::clamp(age / 240.0, 0.02, 1.0) * std::pow(std::max(1.0, units), 0.8);
    }
    // Every good older than half a year has a movement of some kind; the rest go by weight.
    std::vector<int> counts(n, 0);
    // First receipts are movements too and are already taken: 2000000 - 400000 leaves 1600000 at
    // full scale.
    qint64 budget = size.movements - qint64(n);
    qint64 old = 0;
    for (size_t g = 0; g < n; ++g)
        old += last - states[g].day > 180;
    // If the budget cannot cover one movement for each old good, none is guaranteed and the whole
    // budget goes by weight.
    if (old <= budget) {
        for (size_t g = 0; g < n; ++g)
            counts[g] = last - states[g].day > 180 ? 1 : 0;
        budget -= old;
    }
    WeightedPicker::spread(counts, weight, budget, random);

    moves.clear();
    moves.reserve(size_t(size.movements - qint64(n)));
    // One entry more than there are goods, so that offsets[g + 1] also exists for the last good;
    // it is filled after the loop.
    offsets.assign(n + 1, 0);
    std::vector<double> times;
    for (size_t g = 0; g < n; ++g) {
        GoodState &s = states[g];
        offsets[g] = qint64(moves.size());
        const int m = counts[g];
        // Days between events: a good of its own pace, squeezed into the time left.
        const double pace = random.logUniform(5, 150);
        times.resize(size_t(m));
        double t = 0;
        // Gaps become running totals: 10, 25 and 5 give 10, 35 and 40. Each element is
        // overwritten, so nothing remains from the previous good.
        for (double &x : times)
            x = t += random.exponential(pace);
        const double span = double(last - s.day);
        // Only shortens, never stretches. With the last event at 300 and 150 days available the
        // factor is 0.5, and an event at 100 moves to 50. t is above zero whenever it is the
        // divisor.
        const double squeeze = t > span ? span / t : 1.0;
        const double unit = s.fractional ? 0.5 : 1.0;
        double stock = s.quantity;
        // Covers a shortage by enlarging the first receipt. With 1 in stock and 3 wanted, quantity
        // grows by 2 and the stock ends at 0. The larger receipt lifts the stock at all earlier
        // steps by the same amount, so none of them can become negative.
        auto take = [&](double amount) {
            if (stock < amount) {
                s.quantity += amount - stock;
                stock = amount;
            }
            stock -= amount;
        };
        for (int i = 0; i < m; ++i) {
            Move mv;
            mv.day = std::min(last, s.day + qint32(std::floor(times[size_t(i)] * squeeze)));
            // One draw chooses the kind: 80 in 100 are sales, 7 returns, 3 write-offs and 10
            // further receipts.
            const double r = random.uniform();
            if (r < 0.80) {
                mv.kind = EventKind::Sale;
                // Fractional goods sell in amounts from 0.5 to 3. Whole ones sell singly, except
                // that goods with a first receipt above 6 go two or three at a time in 30 of 100
                // sales.
                if (s.fractional)
                    mv.amount = unit * double(random.integer(1, 6));
                else
                    mv.amount =
                        s.quantity > 6 && random.chance(0.3) ? double(random.integer(2, 3)) : 1.0;
                take(mv.amount);
            } else if (r < 0.87) {
                mv.kind = EventKind::Return;
                // Seven returns in ten take everything, the others a part. With less than one unit
                // in stock the amount is one unit, and take() makes up the shortage.
                if (stock >= unit)
                    mv.amount = random.chance(0.7)
                                    ? stock
                                    : unit * double(random.integer(1, qint64(stock / unit)));
                else
                    mv.amount = unit;
                take(mv.amount);
            } else if (r < 0.90) {
                mv.kind = EventKind::WriteOff;
                mv.amount = unit;
                take(mv.amount);
            } else {
                mv.kind = EventKind::Receipt;
                // From 1 to 10 for fractional goods. Whole goods that first came singly get at
                // most 2 more, others up to 5.
                mv.amount = s.fractional ? unit * double(random.integer(2, 20))
                                         : double(random.integer(1, s.quantity >= 2 ? 5 : 2));
                stock += mv.amount;
            }
            moves.push_back(mv);
            s.lastMove = mv.day;
        }
        if (m == 0)
            s.lastMove = s.day;
        // What has not sold within the consignment term goes back to the consignor: the last
        // removal becomes the return of everything left, at the end of the term.
        const qint32 term = qint32(random.integer(60, 720));
        // A sale of 1 with 4 left over turns into a return of 5, dated one term later, and the
        // stock ends at exactly zero. A closing receipt is left alone because its amount was
        // added, not removed. The event stays the last of its good, so the order by day holds.
        if (m > 0 && stock > 0 && last - s.lastMove > term &&
            moves.back().kind != EventKind::Receipt) {
            Move &mv = moves.back();
            mv.amount += stock;
            mv.kind = EventKind::Return;
            mv.day = std::min(last, mv.day + term);
            s.lastMove = mv.day;
            stock = 0;
        }
        s.finalStock = stock;
    }
    // Closes the range of the last good.
    offsets[n] = qint64(moves.size());
}

// The days a client collects money, each at least 7 days after the one before and the first at
// least 7 days after joining. The list is also empty if the first visit would fall after the
// cutoff.
std::vector<qint32> visitDays(Random &random, qint32 from, qint32 cutoff)
{
    std::vector<qint32> days;
    if (!random.chance(0.96)) // some never come for their money
        return days;
    // Each client has an average gap of their own, so some come often and others rarely.
    const double interval = random.logUniform(10, 90);
    qint32 day = from + std::max<qint32>(7, qint32(std::lround(random.exponential(interval))));
    while (day <= cutoff) {
        days.push_back(day);
        day += std::max<qint32>(7, qint32(std::lround(random.exponential(interval))));
    }
    return days;
}

double repriced(Random &random, double price)
{
    // Mostly a markdown of a good that does not sell, now and then a rise.
    const double factor =
        random.chance(0.85) ? random.uniform(0.6, 0.95) : random.uniform(1.05, 1.3);
    // If rounding brings back the old price, a cut to 80 per cent is tried once.
    double next = GoodCatalog::roundPrice(price * factor);
    if (next == price)
        next = GoodCatalog::roundPrice(price * 0.8);
    return next;
}

} // namespace

// Runs the passes, then merges movements and repricings good by good. Prices can be set only once
// a good's timeline is in order, and payouts only once prices are known.
ShopPlan ShopPlanner::plan(const PlanOptions &options)
{
    const ShopSize size = ShopSize::scaled(options.scale);
    ShopPlan plan;
    plan.lastDay = options.lastDay;
    // The day after the same date some years earlier, so the period covers whole years with the
    // last day included.
    plan.firstDay = options.lastDay.addYears(-options.years).addDays(1);
    plan.unpaidDays = options.unpaidDays;
    // Only forked and never drawn from, so the streams depend on the seed and their number alone.
    const Random root(options.seed);
    const qint32 last = qint32(plan.lastDay.toJulianDay());
    // No visit falls after this day, which leaves the sales of the last unpaidDays unpaid.
    const qint32 cutoff = last - plan.unpaidDays;

    std::vector<ClientHabits> habits;
    planClients(plan, size, root.fork(Clients), habits);
    planInvoices(plan, size, root.fork(Invoices));
    std::vector<GoodState> states;
    planGoods(plan, size, root.fork(Goods), habits, states);
    std::vector<Move> moves;
    std::vector<qint64> offsets;
    planMovements(plan, size, root.fork(Movements), states, moves, offsets);

    Random visits = root.fork(Visits);
    for (size_t i = 0; i < plan.clients.size(); ++i)
        habits[i].visits = visitDays(visits, qint32(plan.clients[i].since.toJulianDay()), cutoff);

    // Repricings go to goods that stay long on the shelf.
    Random rp = root.fork(Repricings);
    const size_t n = states.size();
    std::vector<double> weight(n);
    for (size_t g = 0; g < n; ++g) {
        const GoodState &s = states[g];
        // A good that is gone can be repriced only up to its last movement, one still in stock up
        // to the end.
        const qint32 end = s.finalStock > 0 ? last : s.lastMove;
        const qint32 life = end - s.day;
        // A shelf life of 100 days weighs about 25. Goods with less than 14 days keep a small
        // weight, so the total stays above zero.
        weight[g] = life >= 14 ? std::pow(double(life), 0.7) : 0.05;
    }
    std::vector<int> repricings(n, 0);
    WeightedPicker::spread(repricings, weight, size.repricings, rp);

    plan.events.reserve(size_t(size.movements + size.repricings));
    std::vector<PlanEvent> timeline;
    std::vector<qint32> repriceDays;
    for (size_t g = 0; g < n; ++g) {
        const GoodState &s = states[g];
        const PlanGood &good = plan.goods[g];
        const ClientHabits &habit = habits[size_t(good.client)];
        timeline.clear();

        PlanEvent receipt;
        receipt.day = s.day;
        receipt.good = qint32(g);
        receipt.kind = EventKind::FirstReceipt;
        // Read after planMovements(), which may have enlarged it to cover later removals.
        receipt.amount = s.quantity;
        timeline.push_back(receipt);

        const qint32 end = s.finalStock > 0 ? last : s.lastMove;
        const qint32 life = end - s.day;
        repriceDays.clear();
        // Leaves the first week alone if the good lasts that long: 30 days of life give days 7 to
        // 30, while 3 days give only the third.
        for (int k = 0; k < repricings[g]; ++k)
            repriceDays.push_back(s.day + qint32(rp.integer(std::min(7, life), life)));
        // The merge below moves forward through the days once and relies on their order.
        std::sort(repriceDays.begin(), repriceDays.end());

        // A repricing holds from the morning of its day: it comes before that day's movements.
        size_t r = 0;
        for (qint64 i = offsets[g]; i < offsets[g + 1]; ++i) {
            const Move &mv = moves[size_t(i)];
            // r keeps its place between movements, so each repricing is inserted once.
            for (; r < repriceDays.size() && repriceDays[r] <= mv.day; ++r) {
                PlanEvent e;
                e.day = repriceDays[r];
                e.good = qint32(g);
                e.kind = EventKind::Reprice;
                timeline.push_back(e);
            }
            PlanEvent e;
            e.day = mv.day;
            e.good = qint32(g);
            e.kind = mv.kind;
            e.amount = mv.amount;
            timeline.push_back(e);
        }
        // What remains lies after the last movement, as happens with goods still in stock.
        for (; r < repriceDays.size(); ++r) {
            PlanEvent e;
            e.day = repriceDays[r];
            e.good = qint32(g);
            e.kind = EventKind::Reprice;
            timeline.push_back(e);
        }

        // Carries the current price along the timeline: after 1000 is repriced to 800, events
        // carry 800 until the next repricing, which starts from 800.
        double price = s.price;
        for (PlanEvent &e : timeline) {
            if (e.kind == EventKind::Reprice) {
                price = repriced(rp, price);
                e.price = price;
                continue;
            }
            e.price = price;
            if (e.kind != EventKind::Sale)
                continue;
            // Finds the first visit on or after the day of the sale, so money can be collected the
            // same day. Without such a visit payDay and paySum stay 0. Two pieces at 500 with a
            // commission of 20 pay 2 * 400 = 800.
            const auto v = std::lower_bound(habit.visits.begin(), habit.visits.end(), e.day);
            if (v != habit.visits.end()) {
                e.payDay = *v;
                // As the payout computes it: the quantity times the consignor's price.
                e.paySum = e.amount * (e.price * double(100 - good.interest) / 100.0);
            }
        }
        plan.events.insert(plan.events.end(), timeline.begin(), timeline.end());
    }

    // The order the rows are entered in: day by day; within a day good by good, each good's
    // events in their own order.
    std::stable_sort(plan.events.begin(), plan.events.end(),
                     [](const PlanEvent &a, const PlanEvent &b) {
                         // Two events of one good on the same day compare equal here, so the sort
                         // has to be stable: otherwise a sale could land before the receipt or
                         // repricing it follows.
                         return std::tie(a.day, a.good) < std::tie(b.day, b.good);
                     });
    return plan;
}

} // namespace demodata
