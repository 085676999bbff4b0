// The saved-report file: a report saved and loaded gives the same pages (their items and the
// pages drawn from them); a file that is not ours, damaged, cut short or of a newer version is
// refused with the engine's error and never crashes the program.
#include "ReportTestBed.h"

#include "platform/report/BinaryWriter.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFile.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;
using namespace reporttest;

namespace {

// A report with every kind of item: texts of several fonts and kinds, lines, frames, a
// filled band, an ellipse, a picture and a barcode drawing.
std::shared_ptr<PreparedReport> richReport()
{
    // The table is static, so it is built on the first call and stays alive for later ones;
    // prepare() gets a bare pointer to it and takes no ownership here.
    static auto data = salesTable(manySales(120, 40));
    ReportForm form = salesForm();
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::darkGreen);
    form.titleBand = ReportBand(BandKind::Title, 25);
    form.titleBand.colour = QColor(230, 230, 230);
    form.titleBand.add(ReportElement::image({0, 0, 40, 20}, logo));
    form.titleBand.add(ReportElement::label({50, 0, 100, 8}, "Отчёт «Продажи»")
                           .withFont(FontSpec::serif(14, true, true)));
    form.titleBand.add(ReportElement::systemValue({50, 10, 50, 5}, SystemValue::Date));
    form.titleBand.add(ReportElement::shapeBox({160, 0, 20, 10}, ShapeKind::Ellipse, Qt::red));
    // The barcode takes two hooks, one for the value and one for the drawing. The drawing ignores
    // the value: ten bars 1.5 wide at a step of 3 cover 28.5 of the 40 mm box, which is enough to
    // compare pixels.
    form.titleBand.add(ReportElement::barcode(
        {100, 12, 40, 10}, [](const ReportContext &) { return QVariant("12-3"); },
        [](QPainter &p, const QRectF &r, const QVariant &) {
            for (int i = 0; i < 10; ++i)
                p.fillRect(QRectF(r.left() + i * 3, r.top(), 1.5, r.height()), Qt::black);
        }));
    form.groups[0].footer.colour = Qt::lightGray;
    form.groups[0].footer.frame = FrameLines::below(0.5);
    return prepare(form, data.get());
}

QByteArray validFile()
{
    // The report is prepared and written once per run. Callers get a copy that shares these bytes
    // until they change it, so damage done in one test does not reach another.
    static const QByteArray bytes = ReportFile::toBytes(*richReport());
    return bytes;
}

// The file's header over a payload of our choosing, with a correct checksum.
QByteArray withPayload(const QByteArray &payload, quint32 version = ReportFile::kVersion)
{
    // The header is 50 bytes: a mark of 10, the version and the payload length of 4 each, and a
    // SHA-256 of 32. The checksum covers the payload alone, so the version can be changed without
    // spoiling it. The test that damages the payload cuts it out at byte 50 and relies on this
    // sum.
    BinaryWriter w;
    w.raw(QByteArray("MERCATQRP\x1a", 10));
    w.u32(version);
    w.u32(quint32(payload.size()));
    w.raw(QCryptographicHash::hash(payload, QCryptographicHash::Sha256));
    w.raw(payload);
    return w.data();
}

// The start of a valid payload: title and page settings.
BinaryWriter payloadStart()
{
    // The fields must stand in the order in which the loader reads them. The tests append a bad
    // count or item to this start, and a shift here would make the file be refused for another
    // reason than the one in the row's name.
    BinaryWriter w;
    w.text("x");
    w.u8(quint8(PaperKind::A4));
    w.f64(210);
    w.f64(297);
    w.u8(0);
    for (int i = 0; i < 4; ++i)
        w.f64(10);
    w.i32(1);
    w.f64(0);
    w.i32(0);
    return w;
}

} // namespace

// Qt Test keeps column values in QVariant, so the enum must be known as a metatype before it
// serves as a column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ReportError::Kind)

class TestReportFile : public QObject
{
    Q_OBJECT

private slots:
    void shouldLoadSavedReportPageForPage();
    // Qt Test pairs the two slots by name: the one ending in _data fills the table, then the other
    // runs once for each row.
    void shouldRefuseFileThatIsNotASavedReport_data();
    void shouldRefuseFileThatIsNotASavedReport();
    void shouldRefuseFileThatDoesNotExist();
    void shouldSurviveRandomDamage();
    void shouldSurviveDamageBehindAValidChecksum();

private:
    // Shared by the tests that write to disk, and removed with its files when the test object
    // goes.
    QTemporaryDir m_dir;
};

void TestReportFile::shouldLoadSavedReportPageForPage()
{
    const auto report = richReport();
    // Several pages are needed, or the comparison below would not cover what happens at page
    // breaks.
    QVERIFY(report->pageCount() >= 3);
    const QString path = m_dir.filePath("продажи.qrp");
    ReportFile::save(*report, path);
    const auto loaded = ReportFile::load(path);
    QVERIFY(loaded->isLoaded());
    QVERIFY(loaded->isFinished());
    QCOMPARE(loaded->title(), report->title());
    QVERIFY(loaded->pageSettings() == report->pageSettings());
    QCOMPARE(loaded->fonts().size(), report->fonts().size());
    QCOMPARE(loaded->pictures().size(), 1);
    QCOMPARE(loaded->pageCount(), report->pageCount());
    QCOMPARE(allTexts(*loaded), allTexts(*report));
    // One renderer for each report, so that each draws from its own fonts and pictures.
    PageRenderer a(*report), b(*loaded);
    for (int p = 0; p < report->pageCount(); ++p) {
        const auto x = report->page(p), y = loaded->page(p);
        QCOMPARE(y->items().size(), x->items().size());
        for (size_t i = 0; i < x->items().size(); ++i) {
            // The kinds must agree before the std::get below, which throws on another alternative.
            // Lines, pictures and the other items that are not text are compared here by kind
            // only; their look is checked by the page image.
            QCOMPARE(y->items()[i].index(), x->items()[i].index());
            if (const auto *t = std::get_if<TextItem>(&x->items()[i])) {
                const auto &u = std::get<TextItem>(y->items()[i]);
                QCOMPARE(u.rect, t->rect);
                QCOMPARE(u.value(), t->value());
                QCOMPARE(u.cellKind, t->cellKind);
                // An item holds a reference into its own report's fonts, so the fonts themselves
                // are compared and not the references.
                QCOMPARE(loaded->font(u.font), report->font(t->font));
                QCOMPARE(u.alignment, t->alignment);
            }
        }
        // Drawn, the pages are the same to the pixel.
        QCOMPARE(b.pageImage(p, 50), a.pageImage(p, 50));
    }
    // And saved again, the same bytes.
    QCOMPARE(ReportFile::toBytes(*loaded), ReportFile::toBytes(*report));
}

void TestReportFile::shouldRefuseFileThatIsNotASavedReport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ReportError::Kind>("kind");
    const QByteArray valid = validFile();
    QTest::newRow("empty file") << QByteArray() << ReportError::NotAReport;
    QTest::newRow("a text file") << QByteArray("Отчет\nстрока 2\n") << ReportError::NotAReport;
    // The length is given because the bytes contain a zero, at which a plain C string would end: 7
    // letters and 3 bytes make 10.
    QTest::newRow("the old engine's own file")
        << QByteArray("TQRPrep\x00\x01\x02", 10) << ReportError::NotAReport;
    // Twenty bytes hold the mark, the version, the length and two bytes of the checksum. The mark
    // is right, so the file counts as damaged and not as a foreign one.
    QTest::newRow("header only") << valid.left(20) << ReportError::Damaged;
    QTest::newRow("cut in half") << valid.left(valid.size() / 2) << ReportError::Damaged;
    QTest::newRow("last byte missing") << valid.left(valid.size() - 1) << ReportError::Damaged;
    QTest::newRow("a byte more") << valid + 'x' << ReportError::Damaged;
    QByteArray flipped = valid;
    // The xor always changes the byte and leaves the size alone, so the length still agrees and
    // the checksum has to find the damage.
    flipped[valid.size() - 100] = char(flipped[valid.size() - 100] ^ 0x40);
    QTest::newRow("one byte changed") << flipped << ReportError::Damaged;
    // The version field is random here too and nearly always a huge number, yet the expected
    // answer is Damaged. Damage must therefore be judged before the version.
    QByteArray random = valid.left(10);
    for (int i = 0; i < 4000; ++i)
        random += char(QRandomGenerator::global()->bounded(256));
    QTest::newRow("our mark then random bytes") << random << ReportError::Damaged;
    // The checksum is right here, so the version is what decides. Above, a bad checksum comes
    // first.
    QTest::newRow("newer version")
        << withPayload(QByteArray(10, 0), 99) << ReportError::NewerVersion;
    QTest::newRow("version 0") << withPayload(QByteArray(10, 0), 0) << ReportError::Damaged;

    BinaryWriter fonts = payloadStart();
    // The count is the last thing in the payload. The loader has to refuse it without first making
    // room for that many fonts.
    fonts.u32(0xFFFFFFFFu);
    QTest::newRow("four thousand million fonts")
        << withPayload(fonts.data()) << ReportError::Damaged;
    BinaryWriter pages = payloadStart();
    pages.u32(0); // fonts
    pages.u32(0); // pictures
    pages.u32(1); // pages
    pages.f64(210);
    pages.f64(297);
    pages.u32(50000000); // items
    QTest::newRow("fifty million items") << withPayload(pages.data()) << ReportError::Damaged;
    BinaryWriter title;
    title.u32(0x7FFFFFFF); // a title of two thousand million bytes
    QTest::newRow("huge title") << withPayload(title.data()) << ReportError::Damaged;
    BinaryWriter font = payloadStart();
    font.u32(0);
    font.u32(0);
    font.u32(1);
    font.f64(210);
    font.f64(297);
    font.u32(1);
    font.u8(1); // a text item
    for (int i = 0; i < 4; ++i)
        font.f64(1);
    font.text("a");
    // The font count above is 0, so the index 7 points outside the table. Drawing such an item
    // would read a font that does not exist.
    font.i32(7); // a font that is not there
    font.u32(0);
    font.u8(0);
    font.u8(1);
    font.u32(0);
    font.u8(0);
    font.u8(0);
    QTest::newRow("text in a font not held") << withPayload(font.data()) << ReportError::Damaged;
    BinaryWriter size = payloadStart();
    size.u32(0);
    size.u32(0);
    size.u32(1);
    // Each comparison of NaN with a number is false, so a test such as "width <= 0" alone would
    // let this page through.
    size.f64(std::numeric_limits<double>::quiet_NaN());
    size.f64(297);
    size.u32(0);
    QTest::newRow("a page of no size") << withPayload(size.data()) << ReportError::Damaged;
}

void TestReportFile::shouldRefuseFileThatIsNotASavedReport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ReportError::Kind, kind);
    const QString path = m_dir.filePath("отчет.qrp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The file is closed before loading so that buffered bytes reach the disk. Opening for writing
    // empties it, so rows can reuse the name.
    file.close();
    try {
        ReportFile::load(path);
        QFAIL("the file was loaded");
    } catch (const ReportError &e) {
        QCOMPARE(e.kind(), kind);
        // The quotes stand right around the name, so the message must give the file name without
        // its folder.
        QVERIFY2(e.message().contains("«отчет.qrp»"), qPrintable(e.message()));
        QVERIFY(!e.title().isEmpty());
    }
}

void TestReportFile::shouldRefuseFileThatDoesNotExist()
{
    QVERIFY_THROWS_EXCEPTION(ReportError, ReportFile::load(m_dir.filePath("нет.qrp")));
}

void TestReportFile::shouldSurviveRandomDamage()
{
    const QByteArray valid = validFile();
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    QRandomGenerator random(13);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = valid;
        if (round % 3 == 0) {
            // The bound is exclusive: the result is at least one byte shorter and may be empty.
            bytes.truncate(random.bounded(int(bytes.size())));
        } else {
            for (int k = 0, n = 1 + random.bounded(8); k < n; ++k)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        }
        // A random byte can equal the one it replaces. An unchanged file loads, and the check
        // below would then fail.
        if (bytes == valid)
            continue;
        QVERIFY_THROWS_EXCEPTION(ReportError, ReportFile::fromBytes(bytes, "x.qrp"));
    }
}

void TestReportFile::shouldSurviveDamageBehindAValidChecksum()
{
    // A file made on purpose passes the checksum: every length and index inside is checked.
    const QByteArray payload = validFile().mid(50);
    QRandomGenerator random(29);
    int refused = 0, loaded = 0;
    for (int round = 0; round < 600; ++round) {
        QByteArray damaged = payload;
        // A quarter of the rounds cut the payload and the rest change one to four bytes. The
        // checksum is made afterwards, so the damage gets as far as the reading of the fields.
        if (round % 4 == 0) {
            damaged.truncate(random.bounded(int(damaged.size())));
        } else {
            for (int k = 0, n = 1 + random.bounded(4); k < n; ++k)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        }
        // Both outcomes are allowed, since a changed letter or coordinate still makes a valid
        // report. Any other exception is not caught here and fails the test.
        try {
            const auto report = ReportFile::fromBytes(withPayload(damaged), "x.qrp");
            // What loads must draw.
            PageRenderer renderer(*report);
            for (int p = 0; p < report->pageCount(); ++p)
                renderer.pageImage(p, 10);
            ++loaded;
        } catch (const ReportError &) {
            ++refused;
        }
    }
    // Only refusals are required; the number of loaded reports depends on where the damage falls
    // and is just printed.
    QVERIFY(refused > 0);
    qInfo("%d refused, %d loaded (a changed text or coordinate)", refused, loaded);
}

QTEST_MAIN(TestReportFile)
#include "tst_report_file.moc"
