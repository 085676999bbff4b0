/*
 * Turns a prepared report into one block of bytes and back. toBytes() writes the payload (title,
 * page settings, fonts, pictures, pages) and puts a header with format mark, version, length and
 * SHA-256 digest in front; save() stores that block. load() reads a file and hands it to
 * fromBytes(), which checks the header before it parses the payload in the order it was written.
 * Text and picture items refer to fonts and pictures by position, so those tables come before the
 * pages. Bad content ends in a ReportError, and the caller never receives a partly filled report.
 */
#include "platform/report/ReportFile.h"

#include "platform/report/BinaryReader.h"
#include "platform/report/BinaryWriter.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <cmath>

namespace report {

namespace {

// The length is given outright: nine letters and the byte 0x1A make 10, the same 10 that
// kHeaderBytes counts.
const QByteArray kMagic("MERCATQRP\x1a", 10);
// Format mark 10, version 4, payload length 4 and SHA-256 digest 32: the payload starts at byte
// 50.
constexpr int kHeaderBytes = 10 + 4 + 4 + 32;
constexpr double kMaxMm = 100000; // a hundred metres: no sheet is larger
constexpr int kMaxPictureSide = 20000;

// These numbers are stored in files, so changing or reusing one makes existing files unreadable or
// misread; new kinds need new numbers.
enum ItemTag : quint8
{
    TagText = 1,
    TagLine = 2,
    TagRect = 3,
    TagPicture = 4,
    TagDrawing = 5
};

enum ValueTag : quint8
{
    ValueNull = 0,
    ValueDouble = 1,
    ValueInteger = 2,
    ValueDate = 3,
    ValueText = 4,
    ValueDateTime = 5
};

// It never returns, so readers can use a value right after its check, and PageReader::value() can
// end in this call without a return.
[[noreturn]] void damaged(const QString &name)
{
    throw ReportError(
        ReportError::Damaged,
        QStringLiteral("Файл отчета «%1» поврежден и не может быть загружен.").arg(name));
}

void writeRect(BinaryWriter &w, const QRectF &r)
{
    w.f64(r.x());
    w.f64(r.y());
    w.f64(r.width());
    w.f64(r.height());
}

// An invalid colour still writes its four bytes, as zero, so a colour takes 5 bytes either way and
// the reader need not branch.
void writeColour(BinaryWriter &w, const QColor &c)
{
    w.u8(c.isValid() ? 1 : 0);
    w.u32(c.isValid() ? c.rgba() : 0);
}

// Writes a tag and then the value in the form that tag implies. Types without a case of their own
// become text: a bool true is stored as "true" and comes back as a string.
void writeValue(BinaryWriter &w, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        w.u8(ValueNull);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        w.u8(ValueDouble);
        w.f64(v.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        w.u8(ValueInteger);
        w.i64(v.toLongLong());
        break;
    case QMetaType::QDate:
        w.u8(ValueDate);
        w.i64(v.toDate().toJulianDay());
        break;
    case QMetaType::QDateTime:
        w.u8(ValueDateTime);
        // Only the instant is kept, not the time zone; PageReader::value() gives it back in local
        // time.
        w.i64(v.toDateTime().toMSecsSinceEpoch());
        break;
    default:
        w.u8(ValueText);
        w.text(v.toString());
        break;
    }
}

// Reads the typed parts of a file; every value outside its range makes the file damaged.
class PageReader
{
public:
    PageReader(BinaryReader &r, const QString &name) : m_r(r), m_name(name) {}

    // Finiteness is tested first because NaN would pass the comparisons. With positive set, zero
    // is refused too: -5 is accepted for a coordinate but not for a page width.
    double mm(bool positive = false)
    {
        const double v = m_r.f64();
        if (!std::isfinite(v) || std::abs(v) > kMaxMm || (positive && v <= 0))
            damaged(m_name);
        return v;
    }
    QRectF rect()
    {
        // Separate declarators are evaluated from left to right. Four mm() calls as constructor
        // arguments could run in another order and swap the sides.
        const double x = mm(), y = mm(), w = mm(), h = mm();
        return QRectF(x, y, w, h);
    }
    QColor colour()
    {
        const quint8 valid = m_r.u8();
        const quint32 rgba = m_r.u32();
        if (valid > 1)
            damaged(m_name);
        return valid ? QColor::fromRgba(rgba) : QColor();
    }
    // Accepts 0 to last, where last must be the highest enumerator in use. An enumerator added
    // beyond the one a caller passes makes files that contain it count as damaged until that call
    // is updated.
    template<typename E> E enumValue(int last)
    {
        const quint8 v = m_r.u8();
        if (v > last)
            damaged(m_name);
        return E(v);
    }
    bool flag()
    {
        const quint8 v = m_r.u8();
        if (v > 1)
            damaged(m_name);
        return v == 1;
    }
    QVariant value()
    {
        switch (m_r.u8()) {
        case ValueNull:
            return {};
        case ValueDouble: {
            const double d = m_r.f64();
            if (!std::isfinite(d))
                damaged(m_name);
            return d;
        }
        case ValueInteger:
            return m_r.i64();
        case ValueDate: {
            const QDate d = QDate::fromJulianDay(m_r.i64());
            if (!d.isValid())
                damaged(m_name);
            return d;
        }
        case ValueText:
            return m_r.text();
        case ValueDateTime:
            return QDateTime::fromMSecsSinceEpoch(m_r.i64());
        default:
            damaged(m_name);
        }
    }

private:
    BinaryReader &m_r;
    QString m_name;
};

} // namespace

// The payload is built first because the header needs its length and digest. The sequence of
// writes is the file format: a change here needs the same change in fromBytes() and a thought for
// the version number.
QByteArray ReportFile::toBytes(const PreparedReport &report)
{
    BinaryWriter w;
    w.text(report.title());
    const PageSettings &s = report.pageSettings();
    w.u8(quint8(s.paper));
    w.f64(s.customSizeMm.width());
    w.f64(s.customSizeMm.height());
    w.u8(quint8(s.orientation));
    w.f64(s.marginsMm.left());
    w.f64(s.marginsMm.top());
    w.f64(s.marginsMm.right());
    w.f64(s.marginsMm.bottom());
    w.i32(s.columns);
    w.f64(s.columnSpacingMm);
    w.i32(s.paperBin);

    w.u32(quint32(report.fonts().size()));
    for (const FontSpec &f : report.fonts()) {
        w.text(f.family);
        w.f64(f.pointSize);
        // One bit for each style: bold and underlined gives 1 | 4 = 5. The largest value is 7, the
        // limit fromBytes() checks.
        w.u8(quint8((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0)));
    }
    w.u32(quint32(report.pictures().size()));
    for (const QImage &image : report.pictures()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        w.bytes(png);
    }
    w.u32(quint32(report.pageCount()));
    for (const auto &page : report.pages()) {
        w.f64(page->sizeMm().width());
        w.f64(page->sizeMm().height());
        w.u32(quint32(page->items().size()));
        for (const PageItem &item : page->items()) {
            // The item count is already written at this point, so a new item type needs a branch
            // and a tag here and a case in fromBytes(); otherwise the reader would take the bytes
            // that follow for the missing item.
            if (const auto *t = std::get_if<TextItem>(&item)) {
                w.u8(TagText);
                writeRect(w, t->rect);
                w.text(t->text);
                w.i32(t->font);
                w.u32(quint32(t->alignment.toInt()));
                w.u8(t->wordWrap ? 1 : 0);
                writeColour(w, QColor::fromRgba(t->colour));
                w.u8(quint8(t->cellKind));
                writeValue(w, t->value());
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                w.u8(TagLine);
                w.f64(l->line.x1());
                w.f64(l->line.y1());
                w.f64(l->line.x2());
                w.f64(l->line.y2());
                writeColour(w, l->colour);
                w.f64(l->widthMm);
            } else if (const auto *r = std::get_if<RectItem>(&item)) {
                w.u8(TagRect);
                writeRect(w, r->rect);
                w.u8(quint8(r->shape));
                writeColour(w, r->pen);
                writeColour(w, r->fill);
                w.f64(r->widthMm);
            } else if (const auto *p = std::get_if<PictureItem>(&item)) {
                w.u8(TagPicture);
                writeRect(w, p->rect);
                w.i32(p->picture);
                w.u8(p->keepAspect ? 1 : 0);
            } else if (const auto *d = std::get_if<DrawingItem>(&item)) {
                w.u8(TagDrawing);
                writeRect(w, d->rect);
                // A drawing without a picture is written as empty bytes and comes back with an
                // empty QPicture, not a null pointer.
                w.bytes(d->picture ? QByteArray(d->picture->data(), d->picture->size())
                                   : QByteArray());
            }
        }
    }

    BinaryWriter file;
    file.raw(kMagic);
    file.u32(kVersion);
    file.u32(quint32(w.data().size()));
    file.raw(QCryptographicHash::hash(w.data(), QCryptographicHash::Sha256));
    file.raw(w.data());
    return file.data();
}

void ReportFile::save(const PreparedReport &report, const QString &path)
{
    const QByteArray bytes = toBytes(report);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves an existing report as it was. The conditions must stay in this order.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(ReportError::CannotWrite,
                          QStringLiteral("Не удалось записать файл отчета «%1»: %2")
                              .arg(QFileInfo(path).fileName(), file.errorString()));
}

std::shared_ptr<PreparedReport> ReportFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::CannotOpen,
                          QStringLiteral("Не удалось открыть файл отчета «%1»: %2")
                              .arg(QFileInfo(path).fileName(), file.errorString()));
    // No saved report is near this size; a larger file is not one of ours.
    constexpr qint64 kMaxFile = qint64(1) << 31;
    // Checked before readAll(), so that an oversized file is never pulled into memory. The limit
    // is 2 GiB, and a file of exactly that size still passes.
    if (file.size() > kMaxFile)
        throw ReportError(ReportError::NotAReport,
                          QStringLiteral("Файл «%1» не является сохраненным отчетом.")
                              .arg(QFileInfo(path).fileName()));
    return fromBytes(file.readAll(), QFileInfo(path).fileName());
}

std::shared_ptr<PreparedReport> ReportFile::fromBytes(const QByteArray &bytes, const QString &name)
{
    // The mark is tested before the size, which decides the error: a 30-byte file that starts with
    // the mark is damaged, while one without it, even an empty file, is not a report.
    if (!bytes.startsWith(kMagic))
        throw ReportError(ReportError::NotAReport,
                          QStringLiteral("Файл «%1» не является сохраненным отчетом.").arg(name));
    if (bytes.size() < kHeaderBytes)
        damaged(name);
    BinaryReader header(bytes, [&] { damaged(name); });
    for (int i = 0; i < kMagic.size(); ++i)
        header.u8();
    // The version is judged before length and digest, so a file of a later format gets the message
    // about a newer program even if the rest of its layout differs. Zero and anything above 1000
    // count as damage.
    const quint32 version = header.u32();
    // A version far beyond ours is no version at all but damage.
    constexpr quint32 kLastPlausibleVersion = 1000;
    if (version == 0 || version > kLastPlausibleVersion)
        damaged(name);
    if (version > kVersion)
        throw ReportError(ReportError::NewerVersion,
                          QStringLiteral("Файл отчета «%1» сохранен более новой версией "
                                         "программы (формат %2) и не может быть загружен.")
                              .arg(name)
                              .arg(version));
    const quint32 length = header.u32();
    // Equality catches both a file cut short and one with bytes added: a file of 150 bytes must
    // state a payload of 100. Comparing as qint64 keeps large lengths from turning negative.
    if (qint64(length) != bytes.size() - kHeaderBytes)
        damaged(name);
    // The digest begins after mark, version and length: 10 + 4 + 4 = 18.
    const QByteArray digest = bytes.mid(18, 32);
    const QByteArray payload = bytes.mid(kHeaderBytes);
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != digest)
        damaged(name);

    BinaryReader r(payload, [&] { damaged(name); });
    PageReader read(r, name);
    auto report = std::make_shared<PreparedReport>();
    report->setTitle(r.text());
    PageSettings s;
    s.paper = read.enumValue<PaperKind>(int(PaperKind::Custom));
    // Both sides must be above zero whatever the paper kind, since toBytes() writes the custom
    // size every time.
    const double cw = read.mm(true), ch = read.mm(true);
    s.customSizeMm = QSizeF(cw, ch);
    s.orientation = read.enumValue<Orientation>(int(Orientation::Landscape));
    const double ml = read.mm(), mt = read.mm(), mr = read.mm(), mb = read.mm();
    s.marginsMm = QMarginsF(ml, mt, mr, mb);
    s.columns = r.i32();
    s.columnSpacingMm = read.mm();
    s.paperBin = r.i32();
    if (s.columns < 1 || s.columns > 1000 || s.paperBin < 0)
        damaged(name);
    report->setPageSettings(s);

    // The argument is the least one font takes: 4 bytes for the family, 8 for the point size and 1
    // for the style, 13 in all.
    const int fonts = r.count(4 + 8 + 1);
    for (int i = 0; i < fonts; ++i) {
        FontSpec f;
        f.family = r.text();
        f.pointSize = r.f64();
        const quint8 style = r.u8();
        if (!std::isfinite(f.pointSize) || f.pointSize <= 0 || f.pointSize > 2000 || style > 7)
            damaged(name);
        f.bold = style & 1;
        f.italic = style & 2;
        f.underline = style & 4;
        // Called only to add the font. Text items hold positions in the written table, so fonts
        // have to be added in file order.
        report->fontIndex(f);
    }
    // A repeated font would shift the ones after it: A, A, B would leave two fonts, and an item
    // with index 2 would pass the range check below yet point past the list.
    if (report->fonts().size() != fonts)
        damaged(name); // the same font twice: not written by us
    const int pictures = r.count(4);
    for (int i = 0; i < pictures; ++i) {
        const QByteArray png = r.bytes();
        QBuffer buffer;
        // setData() has to come before open(), because QBuffer ignores it while it is open.
        buffer.setData(png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        // The size comes from the image's header, so a picture with a side over 20000 pixels is
        // refused before its pixels are decoded.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
            damaged(name);
        const QImage image = reader.read();
        if (image.isNull())
            damaged(name);
        report->addPicture(image);
    }

    const int pages = r.count(8 + 8 + 4);
    for (int p = 0; p < pages; ++p) {
        const double w = read.mm(true), h = read.mm(true);
        // The least an item takes is its tag and four doubles: each of the five kinds starts with
        // a rectangle or the two ends of a line, 32 bytes.
        const int count = r.count(1 + 32);
        std::vector<PageItem> items;
        items.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            switch (r.u8()) {
            case TagText: {
                TextItem t;
                t.rect = read.rect();
                t.text = r.text();
                t.font = r.i32();
                if (t.font < 0 || t.font >= fonts)
                    damaged(name);
                // Only the low 16 bits are kept; higher ones are dropped without an error.
                t.alignment = Qt::Alignment(int(r.u32() & 0xffff));
                t.wordWrap = read.flag();
                const QColor colour = read.colour();
                // A text colour is a plain QRgb that cannot be invalid, so a colour marked invalid
                // falls back to opaque black.
                t.colour = colour.isValid() ? colour.rgba() : 0xff000000;
                t.cellKind = read.enumValue<CellKind>(int(CellKind::Date));
                t.setValue(read.value());
                items.emplace_back(std::in_place_type<TextItem>, std::move(t));
                break;
            }
            case TagLine: {
                LineItem l;
                const double x1 = read.mm(), y1 = read.mm(), x2 = read.mm(), y2 = read.mm();
                l.line = QLineF(x1, y1, x2, y2);
                l.colour = read.colour();
                l.widthMm = read.mm();
                items.emplace_back(std::in_place_type<LineItem>, l);
                break;
            }
            case TagRect: {
                RectItem rect;
                rect.rect = read.rect();
                rect.shape = read.enumValue<ShapeKind>(int(ShapeKind::Ellipse));
                rect.pen = read.colour();
                rect.fill = read.colour();
                rect.widthMm = read.mm();
                items.emplace_back(std::in_place_type<RectItem>, rect);
                break;
            }
            case TagPicture: {
                PictureItem picture;
                picture.rect = read.rect();
                picture.picture = r.i32();
                // The index must lie inside the table read above; with no pictures in the file,
                // every picture item is damage.
                if (picture.picture < 0 || picture.picture >= pictures)
                    damaged(name);
                picture.keepAspect = read.flag();
                items.emplace_back(std::in_place_type<PictureItem>, picture);
                break;
            }
            case TagDrawing: {
                DrawingItem drawing;
                drawing.rect = read.rect();
                const QByteArray data = r.bytes();
                auto picture = std::make_shared<QPicture>();
                if (!data.isEmpty()) {
                    // QPicture copies the bytes, so data may go out of scope while the drawing
                    // lives on.
                    picture->setData(data.constData(), uint(data.size()));
                    // A drawing that does not check out has no extent: it would draw nothing.
                    if (picture->boundingRect().isEmpty())
                        damaged(name);
                }
                drawing.picture = std::move(picture);
                items.emplace_back(std::in_place_type<DrawingItem>, std::move(drawing));
                break;
            }
            default:
                // An unknown item cannot be skipped, because nothing in the file tells how long it
                // is.
                damaged(name);
            }
        }
        report->appendPage(std::make_shared<const PreparedPage>(QSizeF(w, h), std::move(items)));
    }
    // Bytes left over mean that the counts and the contents disagree, even though the digest
    // matched.
    if (r.remaining() != 0)
        damaged(name);
    // Set last, once every page has passed its checks; any earlier failure throws and releases the
    // report.
    report->setFinished(true);
    report->setLoaded(true);
    return report;
}

} // namespace report
