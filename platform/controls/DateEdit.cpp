/*
 * Turns typed text into a date and a date back into dd.MM.yyyy text. Input is checked by
 * checkInput() and stored by takeInput(), and a date picked in the calendar goes in as text too.
 * storeDate() ends in noteDate(), which compares the stored date with the last one announced, so
 * dateChanged() is emitted only for a real change.
 */
#include "platform/controls/DateEdit.h"

#include "platform/controls/CalendarPopup.h"
#include "platform/controls/ControlIcons.h"

#include <QCalendarWidget>
#include <QRegularExpression>

namespace ctl {

namespace {

std::function<QDate()> &dateSource()
{
    // One source shared by all date edits, empty until setDefaultDateSource() is called.
    static std::function<QDate()> source;
    return source;
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : InputEdit(parent)
{
    addPopupButton(ControlIcons::calendar(), QStringLiteral("Календарь (F4)"));
}

DateEdit::~DateEdit() = default;

CalendarPopup *DateEdit::calendarPopup() const
{
    return m_popup;
}

QDate DateEdit::parseDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"));
    // Without separators day and month need two digits each: "010224" and "01022024" both give 1
    // February 2024.
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QRegularExpressionMatch m = dotted.match(t);
    if (!m.hasMatch())
        m = digits.match(t);
    if (!m.hasMatch())
        return {};
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    const QDate d(year, month, day);
    // The patterns only count digits; a day such as 31.02 is turned down here.
    return d.isValid() ? d : QDate();
}

QString DateEdit::dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString DateEdit::checkDate(const QString &text)
{
    // Empty text passes, as it means no date.
    if (text.trimmed().isEmpty() || parseDate(text).isValid())
        return {};
    return QStringLiteral("'%1' не является датой. Введите дату в виде ДД.ММ.ГГГГ.")
        .arg(text.trimmed());
}

void DateEdit::setDefaultDateSource(std::function<QDate()> source)
{
    dateSource() = std::move(source);
}

QDate DateEdit::defaultDate()
{
    const QDate d = dateSource() ? dateSource()() : QDate();
    // An invalid date from the source falls back to today.
    return d.isValid() ? d : QDate::currentDate();
}

QDate DateEdit::date() const
{
    // Typed text counts before it is stored, but only while it has no error; otherwise the stored
    // date is given.
    if (isInputModified() && inputError().isEmpty())
        return parseDate(adjustInput(text()));
    return storedDate();
}

void DateEdit::setDate(const QDate &date)
{
    storeDate(date.isValid() ? date : QDate());
    refreshText();
}

void DateEdit::storeDate(const QDate &date)
{
    m_date = date;
    noteDate();
}

void DateEdit::noteDate()
{
    const QDate now = storedDate();
    if (now == m_lastNoted)
        return;
    m_lastNoted = now;
    emit dateChanged(now);
}

QString DateEdit::valueText(bool) const
{
    return dateText(storedDate());
}

QString DateEdit::checkInput(const QString &text) const
{
    return checkDate(text);
}

void DateEdit::takeInput(const QString &text)
{
    storeDate(parseDate(text));
}

void DateEdit::openPopup()
{
    // The calendar opens on the current date, else on whatever the text parses to, else on the
    // default date.
    QDate start = date();
    if (!start.isValid())
        start = parseDate(text());
    if (!start.isValid())
        start = defaultDate();
    auto *popup = new CalendarPopup(this, start);
    m_popup = popup;
    connect(popup, &CalendarPopup::accepted, this,
            [this](const QDate &chosen) { enterText(dateText(chosen)); });
    popup->popup(popup->calendar());
}

} // namespace ctl
