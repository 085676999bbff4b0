// The joining of a page's touching rules: which pieces become one line, which stay apart
// because of their colour, width, a gap or what is drawn over them in between, and the page
// drawn the same before and after.
#include "platform/report/LineMerger.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedPage.h"
#include "platform/report/PreparedReport.h"

#include <QtTest>

using namespace report;

namespace {

using Items = std::vector<PageItem>;

PageItem line(double x1, double y1, double x2, double y2, const QColor &colour = Qt::black,
              double width = 0.2)
{
    return LineItem{QLineF(x1, y1, x2, y2), colour, width};
}

PageItem fill(const QRectF &rect)
{
    return RectItem{rect, ShapeKind::Rectangle, QColor(), Qt::white, 0};
}

PageItem text(const QRectF &rect, QRgb colour = 0xff000000)
{
    TextItem t;
    t.rect = rect;
    t.text = QStringLiteral("x");
    t.colour = colour;
    return t;
}

QList<QLineF> linesOf(const Items &items)
{
    QList<QLineF> out;
    for (const PageItem &item : items)
        if (const auto *l = std::get_if<LineItem>(&item))
            out << l->line;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Items)

class TestReportLines : public QObject
{
    Q_OBJECT

private slots:
    void shouldJoinOnlyTouchingRulesOfOnePen_data();
    void shouldJoinOnlyTouchingRulesOfOnePen();
    void shouldDrawAJoinedLineWhereItsLastPieceWas();
    void shouldDrawTheGridOfAPageTheSame();
};

void TestReportLines::shouldJoinOnlyTouchingRulesOfOnePen_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<QList<QLineF>>("expected");
    QTest::newRow("cells of a row")
        << Items{line(10, 5, 20, 5), line(20, 5, 35, 5), line(35, 5, 50, 5)}
        << QList<QLineF>{{10, 5, 50, 5}};
    QTest::newRow("column edge down the rows")
        << Items{line(10, 0, 10, 4), line(10, 4, 10, 8), line(10, 8, 10, 12)}
        << QList<QLineF>{{10, 0, 10, 12}};
    QTest::newRow("overlapping") << Items{line(0, 1, 30, 1), line(20, 1, 40, 1)}
                                 << QList<QLineF>{{0, 1, 40, 1}};
    QTest::newRow("drawn right to left")
        << Items{line(30, 1, 20, 1), line(20, 1, 0, 1)} << QList<QLineF>{{0, 1, 30, 1}};
    QTest::newRow("a gap") << Items{line(0, 1, 10, 1), line(10.5, 1, 20, 1)}
                           << QList<QLineF>{{0, 1, 10, 1}, {10.5, 1, 20, 1}};
    QTest::newRow("another colour") << Items{line(0, 1, 10, 1), line(10, 1, 20, 1, Qt::red)}
                                    << QList<QLineF>{{0, 1, 10, 1}, {10, 1, 20, 1}};
    QTest::newRow("another width") << Items{line(0, 1, 10, 1), line(10, 1, 20, 1, Qt::black, 0.5)}
                                   << QList<QLineF>{{0, 1, 10, 1}, {10, 1, 20, 1}};
    QTest::newRow("translucent") << Items{line(0, 1, 10, 1, QColor(0, 0, 0, 128)),
                                          line(10, 1, 20, 1, QColor(0, 0, 0, 128))}
                                 << QList<QLineF>{{0, 1, 10, 1}, {10, 1, 20, 1}};
    QTest::newRow("parallel") << Items{line(0, 1, 10, 1), line(10, 2, 20, 2)}
                              << QList<QLineF>{{0, 1, 10, 1}, {10, 2, 20, 2}};
    QTest::newRow("slanting") << Items{line(0, 0, 10, 10), line(10, 10, 20, 20)}
                              << QList<QLineF>{{0, 0, 10, 10}, {10, 10, 20, 20}};
    // The next row's background covers the lower half of a row's rule: the rule stays whole
    // below it, and the next row's rule is a line of its own.
    QTest::newRow("covered by a fill")
        << Items{line(0, 5, 10, 5), fill({0, 5, 20, 5}), line(10, 5, 20, 5)}
        << QList<QLineF>{{0, 5, 10, 5}, {10, 5, 20, 5}};
    // A row's background touches the column edge of the row above only along its top.
    QTest::newRow("fill beside") << Items{line(10, 0, 10, 5), fill({0, 5, 20, 5}),
                                          line(10, 5, 10, 10)}
                                 << QList<QLineF>{{10, 0, 10, 10}};
    QTest::newRow("text of the same colour")
        << Items{line(0, 5, 10, 5), text({0, 4.9, 20, 5}), line(10, 5, 20, 5)}
        << QList<QLineF>{{0, 5, 20, 5}};
    QTest::newRow("text of another colour")
        << Items{line(0, 5, 10, 5), text({0, 4.9, 20, 5}, 0xffff0000), line(10, 5, 20, 5)}
        << QList<QLineF>{{0, 5, 10, 5}, {10, 5, 20, 5}};
    QTest::newRow("crossed by a red line")
        << Items{line(0, 5, 10, 5), line(5, 0, 5, 10, Qt::red), line(10, 5, 20, 5)}
        << QList<QLineF>{{0, 5, 10, 5}, {5, 0, 5, 10}, {10, 5, 20, 5}};
}

void TestReportLines::shouldJoinOnlyTouchingRulesOfOnePen()
{
    QFETCH(Items, items);
    QFETCH(QList<QLineF>, expected);
    Items merged = items;
    LineMerger::merge(merged);
    QCOMPARE(linesOf(merged), expected);
    // Nothing but lines is taken away.
    QCOMPARE(merged.size() - size_t(linesOf(merged).size()),
             items.size() - size_t(linesOf(items).size()));
}

void TestReportLines::shouldDrawAJoinedLineWhereItsLastPieceWas()
{
    Items items{line(0, 5, 10, 5), text({0, 0, 10, 4}), line(10, 5, 20, 5), fill({0, 20, 5, 5})};
    LineMerger::merge(items);
    QCOMPARE(items.size(), size_t(3));
    QVERIFY(std::holds_alternative<TextItem>(items[0]));
    QVERIFY(std::holds_alternative<LineItem>(items[1]));
    QVERIFY(std::holds_alternative<RectItem>(items[2]));
}

void TestReportLines::shouldDrawTheGridOfAPageTheSame()
{
    // Rows of white background, texts and cell sides as a grid printout lays them out, on
    // whole millimetres so that a piece ends on a pixel's edge at 254 dpi.
    Items items;
    const QList<double> edges{10, 40, 70, 120, 150};
    for (int row = 0; row < 12; ++row) {
        const double top = 20 + row * 5;
        items.push_back(fill({10, top, 140, 5}));
        for (int c = 0; c + 1 < edges.size(); ++c) {
            const QRectF cell(QPointF(edges[c], top), QPointF(edges[c + 1], top + 5));
            items.push_back(text(cell.adjusted(1, 1, -1, -1)));
            items.push_back(line(cell.left(), cell.bottom(), cell.right(), cell.bottom()));
            if (c == 0)
                items.push_back(line(cell.left(), cell.top(), cell.left(), cell.bottom()));
            items.push_back(line(cell.right(), cell.top(), cell.right(), cell.bottom()));
        }
    }
    Items merged = items;
    LineMerger::merge(merged);
    // A rule per row and one per column edge.
    QCOMPARE(linesOf(merged).size(), 12 + 5);

    auto imageOf = [](const Items &page) {
        PreparedReport report;
        report.appendPage(std::make_shared<const PreparedPage>(QSizeF(210, 100), page));
        return PageRenderer(report).pageImage(0, 100, 254);
    };
    QCOMPARE(imageOf(merged), imageOf(items));
}

QTEST_MAIN(TestReportLines)
#include "tst_report_lines.moc"
