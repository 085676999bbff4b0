/*
 * Translates between the raw bytes of a Firebird message and QVariant values. read() turns the
 * metadata into slots once; decode() and encode() are static and then work from a slot and a
 * buffer alone, switching on the slot's SQL type. Scaled integers, dates and times pass through
 * the small helpers at the top, which come in pairs so that both directions use the same units.
 * Blobs stand apart: decode() fetches their content from the server, while for a parameter
 * blobBytes() only prepares the bytes. Values that do not fit raise a Conversion error through
 * conversionError().
 */
#include "platform/sql/MessageLayout.h"

#include "platform/sql/FbApi.h"
#include "platform/sql/SqlError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Firebird;

namespace sql {

namespace {

// Added to an ISC_DATE it gives Qt's Julian day: 40587 + 2400001 = 2440588, which is 1 January
// 1970.
constexpr qint64 kJulianDayOfIscZero = 2400001; // 17 November 1858, day 0 of ISC_DATE
constexpr unsigned kCharsetOctets = 1;

const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Powers from 0 to 18, enough for the scale of a 64-bit integer, come exact from the table; others
// are computed.
double pow10(int digits)
{
    return digits >= 0 && digits <= 18 ? kPow10[digits] : std::pow(10.0, digits);
}

// The integer types double as storage for NUMERIC and DECIMAL: a negative scale is what tells them
// apart, so SQL_LONG with scale -2 is Numeric and with scale 0 Integer.
SqlType sqlTypeOf(unsigned type, int subType, int scale)
{
    switch (type) {
    case SQL_SHORT:
        return scale < 0 ? SqlType::Numeric : SqlType::SmallInt;
    case SQL_LONG:
        return scale < 0 ? SqlType::Numeric : SqlType::Integer;
    case SQL_INT64:
        return scale < 0 ? SqlType::Numeric : SqlType::BigInt;
    case SQL_FLOAT:
        return SqlType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return SqlType::Double;
    case SQL_TEXT:
        return SqlType::Char;
    case SQL_VARYING:
        return SqlType::VarChar;
    case SQL_TYPE_DATE:
        return SqlType::Date;
    case SQL_TYPE_TIME:
        return SqlType::Time;
    case SQL_TIMESTAMP:
        return SqlType::Timestamp;
    case SQL_BLOB:
        return subType == 1 ? SqlType::TextBlob : SqlType::Blob;
    case SQL_BOOLEAN:
        return SqlType::Boolean;
    default:
        return SqlType::Unknown;
    }
}

// A null still carries the type that decode() gives for a value of the column, so callers can ask
// a null for its type. Character columns split by character set: OCTETS holds bytes, the rest
// text.
QVariant nullValueOf(SqlType type, unsigned charset)
{
    switch (type) {
    case SqlType::SmallInt:
    case SqlType::Integer:
        return QVariant(QMetaType::fromType<int>());
    case SqlType::BigInt:
        return QVariant(QMetaType::fromType<qlonglong>());
    case SqlType::Float:
    case SqlType::Double:
    case SqlType::Numeric:
        return QVariant(QMetaType::fromType<double>());
    case SqlType::Char:
    case SqlType::VarChar:
        return charset == kCharsetOctets ? QVariant(QMetaType::fromType<QByteArray>())
                                         : QVariant(QMetaType::fromType<QString>());
    case SqlType::TextBlob:
        return QVariant(QMetaType::fromType<QString>());
    case SqlType::Blob:
        return QVariant(QMetaType::fromType<QByteArray>());
    case SqlType::Date:
        return QVariant(QMetaType::fromType<QDate>());
    case SqlType::Time:
        return QVariant(QMetaType::fromType<QTime>());
    case SqlType::Timestamp:
        return QVariant(QMetaType::fromType<QDateTime>());
    case SqlType::Boolean:
        return QVariant(QMetaType::fromType<bool>());
    case SqlType::Unknown:
        break;
    }
    return QVariant();
}

// The largest number of bytes one character takes, used to turn a column's byte length into
// characters. Character sets not listed count as one byte per character.
int bytesPerChar(unsigned charset)
{
    switch (charset) {
    case 3: // UNICODE_FSS
        return 3;
    case 4: // UTF8
        return 4;
    case 5:  // SJIS_0208
    case 6:  // EUCJ_0208
    case 44: // KSC_5601
    case 56: // BIG_5
    case 57: // GB_2312
        return 2;
    default:
        return 1;
    }
}

QDate decodeDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kJulianDayOfIscZero);
}

// ISC_TIME counts ten-thousandths of a second, so dividing by 10 gives milliseconds and drops the
// last digit: 432000000 becomes 43200000 ms, which is 12:00.
QTime decodeTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

ISC_DATE encodeDate(const QDate &d)
{
    return ISC_DATE(d.toJulianDay() - kJulianDayOfIscZero);
}

ISC_TIME encodeTime(const QTime &t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

// paramIndex counts from 0 and the message from 1. It always throws, which is why callers have no
// return or break after it.
[[noreturn]] void conversionError(int code, int paramIndex, const QString &what)
{
    throw SqlError(
        SqlErrorCategory::Conversion, code,
        QStringLiteral("Conversion error in parameter %1: %2").arg(paramIndex + 1).arg(what));
}

// Bool is left out on purpose of the callers' own rules: scaledInteger() takes it as 0 or 1,
// textBytes() refuses it.
bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// An integer in [lo, hi] from a number value scaled by 10^digits; a text is refused.
qint64 scaledInteger(const QVariant &v, int digits, qint64 lo, qint64 hi, int paramIndex)
{
    // True is the number 1 in the slot's scale, so with two digits it is stored as 100.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? qint64(pow10(digits)) : 0;
    if (isIntegral(v)) {
        // An unsigned value above the qint64 maximum would turn negative in toLongLong() below, so
        // it is refused first.
        if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                conversionError(ValueOutOfRange, paramIndex, QStringLiteral("value out of range"));
        }
        const qint64 x = v.toLongLong();
        // Without a scale the comparison stays in integers; a double could not tell neighbouring
        // values apart near the 64-bit limits.
        if (digits == 0) {
            if (x < lo || x > hi)
                conversionError(ValueOutOfRange, paramIndex, QStringLiteral("value out of range"));
            return x;
        }
        // The range is judged on the scaled number, not on the value given: for a SMALLINT slot
        // with two digits 300 becomes 30000 and fits, while 400 becomes 40000 and is refused. The
        // double serves only this check; the stored product is computed in integers to keep all
        // its digits.
        const double scaled = double(x) * pow10(digits);
        if (scaled < double(lo) || scaled > double(hi))
            conversionError(ValueOutOfRange, paramIndex, QStringLiteral("value out of range"));
        qint64 factor = 1;
        for (int i = 0; i < digits; ++i)
            factor *= 10;
        return x * factor;
    }
    if (isFloating(v)) {
        const double scaled = v.toDouble() * pow10(digits);
        // The margin of 0.5 lets through values that may still round into the range; NaN and
        // infinities stop here. For a SMALLINT without scale 32767.4 passes and rounds to 32767,
        // while 32767.5 passes here but rounds to 32768 and is refused below.
        if (!std::isfinite(scaled) || scaled < double(lo) - 0.5 || scaled > double(hi) + 0.5)
            conversionError(ValueOutOfRange, paramIndex, QStringLiteral("value out of range"));
        const double rounded = std::round(scaled);
        // double(hi) for the 64-bit maximum rounds up to 2^63, so the test against hi alone would
        // admit 2^63 itself, which a qint64 cannot hold. The literal with >= shuts it out before
        // the cast.
        if (rounded < double(lo) || rounded >= 9.2233720368547758e18 || rounded > double(hi))
            conversionError(ValueOutOfRange, paramIndex, QStringLiteral("value out of range"));
        return qint64(rounded);
    }
    conversionError(WrongValueType, paramIndex,
                    QStringLiteral("a value of type %1 is not a number")
                        .arg(QString::fromLatin1(v.typeName())));
}

// The text a text parameter gets; numbers and dates are written in SQL's own forms.
QByteArray textBytes(const MessageSlot &slot, const QVariant &v, int paramIndex)
{
    // Byte arrays pass unchanged, strings become UTF-8, and the date and time forms are fixed
    // rather than taken from the locale. A type without a case here, Bool among them, ends in the
    // error below.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().toUtf8();
    case QMetaType::QChar:
        return QString(v.toChar()).toUtf8();
    case QMetaType::QByteArray:
        return v.toByteArray();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form that reads back as the same double, so 0.1 is written as 0.1 and not
        // with a tail of digits.
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        if (isIntegral(v))
            return v.toString().toUtf8();
        break;
    }
    Q_UNUSED(slot);
    conversionError(
        WrongValueType, paramIndex,
        QStringLiteral("a value of type %1 is not a text").arg(QString::fromLatin1(v.typeName())));
}

} // namespace

// Replaces whatever an earlier call left. Both lists and the length are cleared before the null
// check, so a null metadata gives an empty layout of length 0.
void MessageLayout::read(IMessageMetadata *meta, std::vector<ColumnInfo> *infos)
{
    m_fields.clear();
    if (infos)
        infos->clear();
    m_length = 0;
    if (!meta)
        return;
    fb::Status st;
    const unsigned count = meta->getCount(st.get());
    st.check();
    m_fields.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        MessageSlot s;
        // The lowest bit only says that the column is nullable. It is cleared because the switches
        // in this file compare with the bare codes: 497 becomes 496, SQL_LONG.
        s.type = meta->getType(st.get(), i) & ~1u;
        s.subType = meta->getSubType(st.get(), i);
        s.scale = meta->getScale(st.get(), i);
        s.length = meta->getLength(st.get(), i);
        // The low byte is the character set and the byte above it the collation; without the mask
        // a column with its own collation would miss the comparisons with OCTETS and UTF8.
        s.charset = meta->getCharSet(st.get(), i) & 0xFF;
        s.offset = meta->getOffset(st.get(), i);
        s.nullOffset = meta->getNullOffset(st.get(), i);
        s.sqlType = sqlTypeOf(s.type, s.subType, s.scale);
        // Built once per column, so that decode() merely hands out a copy for each null in a row.
        s.nullValue = nullValueOf(s.sqlType, s.charset);
        if (infos) {
            ColumnInfo info;
            const char *alias = meta->getAlias(st.get(), i);
            const char *field = meta->getField(st.get(), i);
            const char *relation = meta->getRelation(st.get(), i);
            info.field = QString::fromUtf8(field ? field : "");
            // The alias is the name a caller sees in the result; the field name stands in when
            // there is none.
            info.name = alias && *alias ? QString::fromUtf8(alias) : info.field;
            info.relation = QString::fromUtf8(relation ? relation : "");
            info.type = s.sqlType;
            const bool text = s.type == SQL_TEXT || s.type == SQL_VARYING;
            // Text lengths arrive in bytes: a VARCHAR(20) in UTF8 reports 80, and 80 / 4 gives 20
            // characters. Other types keep their byte length.
            info.size = text ? int(s.length) / bytesPerChar(s.charset) : int(s.length);
            // Firebird gives the scale as a negative exponent; here it becomes the count of
            // decimals, so -2 turns into 2. The slot keeps the negative form, which decode() and
            // encode() rely on.
            info.scale = -s.scale;
            info.nullable = meta->isNullable(st.get(), i);
            infos->push_back(info);
        }
        st.check();
        m_fields.push_back(s);
    }
    m_length = meta->getMessageLength(st.get());
    st.check();
}

// The null flag is looked at first, since the value bytes of a null mean nothing and might be
// taken for a blob id. The attachment and transaction are used for blob slots only.
QVariant MessageLayout::decode(const unsigned char *buf, const MessageSlot &slot, IAttachment *att,
                               ITransaction *tra)
{
    if (isNull(buf, slot))
        return slot.nullValue;
    const unsigned char *p = buf + slot.offset;
    switch (slot.type) {
    case SQL_SHORT: {
        const qint16 v = *reinterpret_cast<const qint16 *>(p);
        // A scaled column becomes a double, the stored integer divided by its power of ten: 1234
        // with scale -2 gives 12.34. Without a scale the integer is handed over as it is.
        return slot.scale < 0 ? QVariant(double(v) / pow10(-slot.scale)) : QVariant(int(v));
    }
    case SQL_LONG: {
        const qint32 v = *reinterpret_cast<const qint32 *>(p);
        return slot.scale < 0 ? QVariant(double(v) / pow10(-slot.scale)) : QVariant(int(v));
    }
    case SQL_INT64: {
        const qint64 v = *reinterpret_cast<const qint64 *>(p);
        return slot.scale < 0 ? QVariant(double(v) / pow10(-slot.scale)) : QVariant(qlonglong(v));
    }
    case SQL_FLOAT:
        return QVariant(double(*reinterpret_cast<const float *>(p)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QVariant(*reinterpret_cast<const double *>(p));
    case SQL_TEXT: {
        const char *text = reinterpret_cast<const char *>(p);
        // Binary CHAR data keeps its full length, because a trailing byte that looks like a space
        // may be data.
        if (slot.charset == kCharsetOctets)
            return QVariant(QByteArray(text, int(slot.length)));
        qsizetype len = slot.length;
        // CHAR values arrive padded with spaces to the column's length, and the padding cannot be
        // told from spaces that were stored, so all trailing ones go. Working byte by byte cannot
        // split a UTF-8 character, as the space byte never occurs inside one.
        while (len > 0 && text[len - 1] == ' ')
            --len;
        return QVariant(QString::fromUtf8(text, len));
    }
    case SQL_VARYING: {
        // A two-byte length comes before the text, and only that many bytes count; what follows in
        // the slot is leftover. Trailing spaces are kept here, unlike for CHAR.
        const unsigned short len = *reinterpret_cast<const unsigned short *>(p);
        const char *text = reinterpret_cast<const char *>(p + sizeof(unsigned short));
        if (slot.charset == kCharsetOctets)
            return QVariant(QByteArray(text, len));
        return QVariant(QString::fromUtf8(text, len));
    }
    case SQL_TYPE_DATE:
        return QVariant(decodeDate(*reinterpret_cast<const ISC_DATE *>(p)));
    case SQL_TYPE_TIME:
        return QVariant(decodeTime(*reinterpret_cast<const ISC_TIME *>(p)));
    case SQL_TIMESTAMP: {
        const auto *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
        return QVariant(QDateTime(decodeDate(ts->timestamp_date), decodeTime(ts->timestamp_time)));
    }
    case SQL_BOOLEAN:
        return QVariant(*reinterpret_cast<const FB_BOOLEAN *>(p) != 0);
    // The message holds only the blob's id, so decoding this slot makes calls to the server and
    // can raise SqlError; the transaction must still be active.
    case SQL_BLOB: {
        const QByteArray bytes = fb::readBlob(att, tra, *reinterpret_cast<const ISC_QUAD *>(p));
        if (slot.subType == 1)
            return QVariant(QString::fromUtf8(bytes));
        return QVariant(bytes);
    }
    default:
        return QVariant();
    }
}

// Writes the value bytes only. The null flag is left alone, so the caller has to set it with
// setNull().
void MessageLayout::encode(unsigned char *buf, const MessageSlot &slot, const QVariant &v,
                           int paramIndex)
{
    unsigned char *p = buf + slot.offset;
    // Turns the scale into the count of decimals to shift by: with scale -2, 12.34 is stored as
    // 1234. A scale of 0 or above shifts nothing.
    const int digits = slot.scale < 0 ? -slot.scale : 0;
    switch (slot.type) {
    case SQL_SHORT:
        *reinterpret_cast<qint16 *>(p) =
            qint16(scaledInteger(v, digits, std::numeric_limits<qint16>::min(),
                                 std::numeric_limits<qint16>::max(), paramIndex));
        break;
    case SQL_LONG:
        *reinterpret_cast<qint32 *>(p) =
            qint32(scaledInteger(v, digits, std::numeric_limits<qint32>::min(),
                                 std::numeric_limits<qint32>::max(), paramIndex));
        break;
    case SQL_INT64:
        *reinterpret_cast<qint64 *>(p) =
            scaledInteger(v, digits, std::numeric_limits<qint64>::min(),
                          std::numeric_limits<qint64>::max(), paramIndex);
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        if (!isIntegral(v) && !isFloating(v) && v.typeId() != QMetaType::Bool) {
            conversionError(WrongValueType, paramIndex,
                            QStringLiteral("a value of type %1 is not a number")
                                .arg(QString::fromLatin1(v.typeName())));
        }
        const double d = v.toDouble();
        if (slot.type == SQL_FLOAT)
            *reinterpret_cast<float *>(p) = float(d);
        else
            *reinterpret_cast<double *>(p) = d;
        break;
    }
    case SQL_VARYING: {
        const QByteArray bytes = textBytes(slot, v, paramIndex);
        // The limit is in bytes of the encoded text, not in characters, and excludes the length
        // word. It must be tested before the copy, which would otherwise run into the slots behind
        // this one.
        if (unsigned(bytes.size()) > slot.length) {
            conversionError(ValueTooLong, paramIndex,
                            QStringLiteral("the text is too long (%1 bytes, at most %2)")
                                .arg(bytes.size())
                                .arg(slot.length));
        }
        *reinterpret_cast<unsigned short *>(p) = (unsigned short)bytes.size();
        std::memcpy(p + sizeof(unsigned short), bytes.constData(), size_t(bytes.size()));
        break;
    }
    case SQL_TEXT: {
        const QByteArray bytes = textBytes(slot, v, paramIndex);
        if (unsigned(bytes.size()) > slot.length) {
            conversionError(ValueTooLong, paramIndex,
                            QStringLiteral("the text is too long (%1 bytes, at most %2)")
                                .arg(bytes.size())
                                .arg(slot.length));
        }
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        // The rest of the slot has to be filled, since a CHAR has no length word and old buffer
        // content would become part of the value. "ab" in a slot of 5 bytes gets three spaces, or
        // three zero bytes for OCTETS.
        std::memset(p + bytes.size(), slot.charset == kCharsetOctets ? 0 : ' ',
                    slot.length - unsigned(bytes.size()));
        break;
    }
    case SQL_TYPE_DATE:
        // A QDateTime is accepted for its date and its time of day is dropped; the TIME case below
        // does the reverse.
        if (v.typeId() == QMetaType::QDate)
            *reinterpret_cast<ISC_DATE *>(p) = encodeDate(v.toDate());
        else if (v.typeId() == QMetaType::QDateTime)
            *reinterpret_cast<ISC_DATE *>(p) = encodeDate(v.toDateTime().date());
        else
            conversionError(WrongValueType, paramIndex,
                            QStringLiteral("a value of type %1 is not a date")
                                .arg(QString::fromLatin1(v.typeName())));
        break;
    case SQL_TYPE_TIME:
        if (v.typeId() == QMetaType::QTime)
            *reinterpret_cast<ISC_TIME *>(p) = encodeTime(v.toTime());
        else if (v.typeId() == QMetaType::QDateTime)
            *reinterpret_cast<ISC_TIME *>(p) = encodeTime(v.toDateTime().time());
        else
            conversionError(WrongValueType, paramIndex,
                            QStringLiteral("a value of type %1 is not a time")
                                .arg(QString::fromLatin1(v.typeName())));
        break;
    case SQL_TIMESTAMP: {
        auto *ts = reinterpret_cast<ISC_TIMESTAMP *>(p);
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            ts->timestamp_date = encodeDate(dt.date());
            // A missing time of day counts as midnight, the same as for a plain QDate below.
            ts->timestamp_time = encodeTime(dt.time().isValid() ? dt.time() : QTime(0, 0));
        } else if (v.typeId() == QMetaType::QDate) {
            ts->timestamp_date = encodeDate(v.toDate());
            ts->timestamp_time = 0;
        } else {
            conversionError(WrongValueType, paramIndex,
                            QStringLiteral("a value of type %1 is not a date and time")
                                .arg(QString::fromLatin1(v.typeName())));
        }
        break;
    }
    case SQL_BOOLEAN:
        // Any integer other than 0 is true; floating-point numbers and texts are refused.
        if (v.typeId() == QMetaType::Bool)
            *reinterpret_cast<FB_BOOLEAN *>(p) = v.toBool() ? FB_TRUE : FB_FALSE;
        else if (isIntegral(v))
            *reinterpret_cast<FB_BOOLEAN *>(p) = v.toLongLong() != 0 ? FB_TRUE : FB_FALSE;
        else
            conversionError(WrongValueType, paramIndex,
                            QStringLiteral("a value of type %1 is not a boolean")
                                .arg(QString::fromLatin1(v.typeName())));
        break;
    case SQL_NULL:
        break; // "? is null": only the null flag counts
    // Blob slots end up here as well: their bytes come from blobBytes(), and the slot needs the id
    // of a blob already written.
    default:
        conversionError(UnsupportedType, paramIndex,
                        QStringLiteral("parameters of this type are not supported"));
    }
}

// Byte arrays and strings are taken for both kinds of blob. Other values are written as text, and
// only for subtype 1: the number 42 gives "42" in a text blob and an error in a binary one.
QByteArray MessageLayout::blobBytes(const MessageSlot &slot, const QVariant &v, int paramIndex)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    if (slot.subType == 1)
        return textBytes(slot, v, paramIndex);
    conversionError(WrongValueType, paramIndex,
                    QStringLiteral("a value of type %1 does not fit a binary blob")
                        .arg(QString::fromLatin1(v.typeName())));
}

} // namespace sql
