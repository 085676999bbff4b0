/*
 * Shows a QCalendarWidget in its anchor's locale and reports the chosen day through accepted(),
 * after closing itself. Click and Enter both lead to choose().
 */
#include "platform/controls/CalendarPopup.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace ctl {

CalendarPopup::CalendarPopup(QWidget *anchor, const QDate &date) : PopupFrame(anchor)
{
    setObjectName(QStringLiteral("CalendarPopup"));
    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(anchor->locale());
    m_calendar->setFirstDayOfWeek(anchor->locale().firstDayOfWeek());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);
    // Without a valid date the calendar opens on today.
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &CalendarPopup::choose);
    connect(m_calendar, &QCalendarWidget::activated, this, &CalendarPopup::choose);
    setFocusProxy(m_calendar);
}

void CalendarPopup::choose(const QDate &date)
{
    // One action can raise both clicked and activated; the first closes the popup, so the second
    // finds it hidden and is dropped.
    if (!date.isValid() || !isVisible())
        return;
    close();
    emit accepted(date);
}

} // namespace ctl
