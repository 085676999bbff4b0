/*
 * Turns field values into the forms that callers need and user input back into values of the
 * field's type. A field stores no record value itself: reads and writes go through its dataset,
 * which supplies the current row. The as... methods convert leniently and give a zero or empty
 * result for null, formatValue builds the text for display and editing, and convert is strict and
 * throws DatabaseError for input that does not fit. Setters that affect how a column looks tell
 * the dataset, so that attached views can follow.
 */
#include "platform/dataset/Field.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/NumberFormat.h"

#include <QLocale>
#include <cmath>

namespace ds {

namespace {

QString fieldText(const char *text)
{
    return QString::fromUtf8(text);
}

// Accepts numbers as people type or paste them: ordinary, no-break and narrow no-break spaces are
// dropped as group separators and a comma counts as the decimal point. "1 234,5" gives 1234.5,
// while "1,234,567" has two points after the replacement and fails.
double parseNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.remove(QChar(0x00a0));
    t.remove(QChar(0x202f));
    t.remove(u' ');
    t.replace(u',', u'.');
    return t.toDouble(ok);
}

// Tries the four-digit year formats with dots, then the two-digit year, then the ISO form. The
// result is an invalid date if none fits.
QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *fmt : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(fmt));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19xx. Years before 1950 are moved up a century, so "24"
            // becomes 2024 while "75" stays 1975.
            if (QString::fromLatin1(fmt).endsWith(QLatin1String(".yy")) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *fmt : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "yyyy-MM-ddThh:mm:ss",
                            "yyyy-MM-dd hh:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(fmt));
        if (d.isValid())
            return d;
    }
    // Text without a time is accepted as a date and means the start of that day.
    const QDate d = parseDate(t);
    return d.isValid() ? d.startOfDay() : QDateTime();
}

} // namespace

Field::Field(Dataset *dataset, const FieldDef &def) : m_dataset(dataset), m_def(def)
{
    m_def.name = m_def.name.trimmed();
}

QString Field::displayLabel() const
{
    return m_def.label.isEmpty() ? m_def.name : m_def.label;
}

void Field::setDisplayLabel(const QString &label)
{
    m_def.label = label;
    m_dataset->fieldLayoutChanged();
}

// An explicit width wins. Otherwise strings take their declared size, or 20 without one, and the
// other types a fixed width in characters.
int Field::displayWidth() const
{
    if (m_def.width > 0)
        return m_def.width;
    switch (m_def.type) {
    case FieldType::String:
        return m_def.size > 0 ? m_def.size : 20;
    case FieldType::SmallInt:
        return 6;
    case FieldType::Integer:
        return 11;
    case FieldType::LargeInt:
        return 15;
    case FieldType::Float:
        return 10;
    case FieldType::Date:
        return 10;
    case FieldType::DateTime:
        return 18;
    case FieldType::Time:
        return 8;
    case FieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

void Field::setDisplayWidth(int chars)
{
    m_def.width = chars;
    m_dataset->fieldLayoutChanged();
}

void Field::setVisible(bool visible)
{
    // No layout message when nothing changes, which spares the views a rebuild.
    if (visible == m_def.visible)
        return;
    m_def.visible = visible;
    m_dataset->fieldLayoutChanged();
}

Qt::Alignment Field::alignment() const
{
    // Only the horizontal part counts. If none is set, numbers go to the right and everything else
    // to the left.
    if (m_def.alignment & Qt::AlignHorizontal_Mask)
        return m_def.alignment & Qt::AlignHorizontal_Mask;
    return isNumeric(m_def.type) ? Qt::AlignRight : Qt::AlignLeft;
}

void Field::setAlignment(Qt::Alignment alignment)
{
    m_def.alignment = alignment;
    m_dataset->fieldLayoutChanged();
}

void Field::setDisplayFormat(const QString &format)
{
    m_def.displayFormat = format;
    m_dataset->fieldLayoutChanged();
}

void Field::setCurrency(bool currency)
{
    m_def.currency = currency;
    m_dataset->fieldLayoutChanged();
}

// Both caches hold results found under the former definition, so they are dropped with it.
void Field::setLookup(const LookupDef &lookup)
{
    m_def.lookup = lookup;
    m_lookupCacheValid = false;
    m_foundLookups.clear();
}

void Field::setGetText(GetTextHook hook)
{
    m_def.getText = std::move(hook);
    m_dataset->fieldLayoutChanged();
}

// Unknown is counted in as well, since nothing is known about the size or form of such values.
bool Field::isBlobLike() const
{
    return m_def.type == FieldType::Memo || m_def.type == FieldType::Blob ||
           m_def.type == FieldType::Unknown;
}

QVariant Field::value() const
{
    return m_dataset->fieldValue(*this);
}

QVariant Field::oldValue() const
{
    return m_dataset->oldFieldValue(*this);
}

bool Field::isNull() const
{
    return isNullValue(value());
}

// Gives text that depends neither on the locale nor on the field's formats, unlike displayText and
// editText.
QString Field::asString() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    switch (m_def.type) {
    case FieldType::Float: {
        const double d = v.toDouble();
        // Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 gives
        // "0.3".
        return QString::number(d, 'g', 15);
    }
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is taken as a date without a time, so the time part is left out.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0;
    // Text goes through parseNumber, so "1 250" gives 1250; text that is no number gives 0 instead
    // of an error.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = parseNumber(v.toString(), &ok);
        return ok ? int(d) : 0;
    }
    // Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (v.typeId() == QMetaType::Double)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}

qlonglong Field::asLargeInt() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0;
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    // Integers do not pass through a double here, which would lose digits beyond 2^53.
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = parseNumber(v.toString(), &ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    // The stored type need not match the field's type: a date with time loses its time, and text
    // is parsed in the same formats as user input.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString)
        return parseDate(v.toString());
    return v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return false;
    // Only the listed words count as true, in any letter case; other text is false without an
    // error.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        return t == u"1" || t == u"T" || t == u"TRUE" || t == u"Y" || t == QString::fromUtf8("ДА");
    }
    return v.toBool();
}

// Shared by the display and edit texts. An explicit format wins, then the currency setting, then
// the default of the type. Null gives an empty text.
QString Field::formatValue(const QVariant &v, bool forDisplay) const
{
    if (isNullValue(v))
        return {};
    const QLocale locale;
    const QString fmt = forDisplay ? m_def.displayFormat : m_def.editFormat;
    switch (m_def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float: {
        const double d = v.toDouble();
        if (!fmt.isEmpty())
            return NumberFormat::format(d, fmt, locale);
        // The currency sign appears for display only, as parseNumber could not read it back from
        // an editor.
        if (m_def.currency && forDisplay)
            return locale.toCurrencyString(d);
        if (m_def.type != FieldType::Float)
            return QString::number(v.toLongLong());
        QLocale plain = locale;
        // Without group separators the text is easy to edit, yet keeps the locale's decimal sign.
        // With a decimal comma, 1234567.5 becomes "1234567,5", and a currency field shows 1234.5
        // as "1234,50".
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        if (m_def.currency)
            return plain.toString(d, 'f', 2);
        return plain.toString(d, 'g', 15);
    }
    case FieldType::Date: {
        // A date column may deliver date-time values, of which only the date is shown.
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return fmt.isEmpty() ? d.toString(QStringLiteral("dd.MM.yyyy")) : d.toString(fmt);
    }
    case FieldType::DateTime: {
        const QDateTime dt =
            v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!fmt.isEmpty())
            return dt.toString(fmt);
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case FieldType::Time:
        return v.toTime().toString(fmt.isEmpty() ? QStringLiteral("hh:mm:ss") : fmt);
    case FieldType::Boolean:
        return v.toBool() ? fieldText("Да") : fieldText("Нет");
    case FieldType::Blob:
        // Binary data has no editable text, so display shows a placeholder and editing gets an
        // empty string.
        return forDisplay ? fieldText("(BLOB)") : QString();
    default:
        return v.toString();
    }
}

QString Field::displayText() const
{
    // The hook receives the field, not a value, and so replaces the formatting entirely. The flag
    // tells it whether text for display or for editing is wanted.
    if (m_def.getText)
        return m_def.getText(*this, true);
    return formatValue(value(), true);
}

QString Field::editText() const
{
    if (m_def.getText)
        return m_def.getText(*this, false);
    return formatValue(value(), false);
}

// Formats a value that need not be the field's current one. The get-text hook is not used here.
QString Field::displayTextOf(const QVariant &value) const
{
    return formatValue(value, true);
}

QString Field::editTextOf(const QVariant &value) const
{
    return formatValue(value, false);
}

// Brings any input to the type the field stores. Null gives an empty value; input that does not
// fit throws DatabaseError naming the value and the field's label. Dataset::matchesValues relies
// on that exception to treat such a value as no match.
QVariant Field::convert(const QVariant &v) const
{
    if (isNullValue(v))
        return {};
    // Always throws; the declared return type merely allows the short form "return fail(...)" in
    // the cases below.
    const auto fail = [&](const char *what) -> QVariant {
        throw DatabaseError(fieldText(what).arg(v.toString(), displayLabel()));
    };
    const bool isText = v.typeId() == QMetaType::QString;
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString s = v.toString();
        // Empty text is stored as null, so text fields do not distinguish the two.
        if (s.isEmpty())
            return {};
        // Text that is too long is cut without an error: with size 10, a text of 12 characters
        // loses its last two.
        if (m_def.type == FieldType::String && m_def.size > 0 && s.size() > m_def.size)
            s.truncate(m_def.size);
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        double d = 0;
        if (isText) {
            if (v.toString().trimmed().isEmpty())
                return {};
            bool ok = false;
            d = parseNumber(v.toString(), &ok);
            // Typed text must be a whole number: "12,0" is accepted as 12, "12,5" is refused.
            if (!ok || d != std::floor(d))
                return fail("'%1' не является целым числом (поле '%2').");
        } else if (v.typeId() == QMetaType::Bool) {
            d = v.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok)
                return fail("'%1' не является целым числом (поле '%2').");
            // 64-bit values go straight through for a LargeInt field, because a double holds
            // integers exactly only up to 2^53.
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong) {
                if (m_def.type == FieldType::LargeInt)
                    return v.toLongLong();
            }
            // A numeric value with a fraction is rounded rather than refused: 2.6 becomes 3.
            d = std::round(d);
        }
        if (m_def.type == FieldType::LargeInt)
            return qlonglong(d);
        const double limit = m_def.type == FieldType::SmallInt ? 32767.0 : 2147483647.0;
        // The lower bound reaches one further than the upper one, as for two's complement
        // integers: SmallInt takes -32768 to 32767. The check must come before the cast, since
        // casting a double out of range to int is undefined.
        if (d > limit || d < -limit - 1)
            return fail("Значение %1 вне допустимого диапазона поля '%2'.");
        return int(d);
    }
    case FieldType::Float: {
        if (isText) {
            if (v.toString().trimmed().isEmpty())
                return {};
            bool ok = false;
            const double d = parseNumber(v.toString(), &ok);
            if (!ok)
                return fail("'%1' не является числом (поле '%2').");
            return d;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return fail("'%1' не является числом (поле '%2').");
        return d;
    }
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDate)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (isText) {
            if (v.toString().trimmed().isEmpty())
                return {};
            const QDate d = parseDate(v.toString());
            if (!d.isValid())
                return fail("'%1' не является датой (поле '%2').");
            return d;
        }
        return fail("'%1' не является датой (поле '%2').");
    }
    case FieldType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // A plain date becomes the start of that day, as in asDateTime.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        if (isText) {
            if (v.toString().trimmed().isEmpty())
                return {};
            const QDateTime d = parseDateTime(v.toString());
            if (!d.isValid())
                return fail("'%1' не является датой (поле '%2').");
            return d;
        }
        return fail("'%1' не является датой (поле '%2').");
    }
    case FieldType::Time: {
        if (v.typeId() == QMetaType::QTime)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().time();
        if (isText) {
            const QTime t = QTime::fromString(v.toString().trimmed());
            if (!t.isValid())
                return fail("'%1' не является временем (поле '%2').");
            return t;
        }
        return fail("'%1' не является временем (поле '%2').");
    }
    case FieldType::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (isText) {
            const QString t = v.toString().trimmed().toUpper();
            if (t.isEmpty())
                return {};
            // Unlike asBoolean, text outside the two word lists is an error here and does not
            // silently become false.
            if (t == u"1" || t == u"T" || t == u"TRUE" || t == fieldText("ДА"))
                return true;
            if (t == u"0" || t == u"F" || t == u"FALSE" || t == fieldText("НЕТ"))
                return false;
            return fail("'%1' не является логическим значением (поле '%2').");
        }
        // Any number other than zero counts as true.
        return v.toDouble() != 0;
    }
    case FieldType::Blob:
        return v.toByteArray();
    case FieldType::Unknown:
        return v;
    }
    return v;
}

void Field::setValue(const QVariant &value)
{
    m_dataset->setFieldValue(*this, value);
}

void Field::setAsString(const QString &text)
{
    // Emptying the input of a number, date or other non-text field means null, so no attempt is
    // made to read "" as a value.
    if (text.isEmpty() && m_def.type != FieldType::String && m_def.type != FieldType::Memo) {
        m_dataset->setFieldValue(*this, QVariant());
        return;
    }
    m_dataset->setFieldValue(*this, QVariant(text));
}

void Field::clear()
{
    m_dataset->setFieldValue(*this, QVariant());
}

// While a row's fields are being computed the rule is reversed: computed fields may be written and
// data fields may not. In the other states, calculated and read-only data fields are refused and
// the dataset has the last word.
bool Field::canModify() const
{
    if (m_dataset->state() == DatasetState::CalcFields)
        return !isData();
    if (isCalculated() || (isData() && m_def.readOnly))
        return false;
    return m_dataset->isActive() && m_dataset->canModify();
}

} // namespace ds
