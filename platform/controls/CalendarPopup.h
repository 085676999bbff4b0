#pragma once
// The calendar that drops down from a date edit: opens on the edit's date (or a default day),
// a click on a day or Enter hands that day to the edit, Esc closes it.

#include "platform/controls/PopupFrame.h"

#include <QDate>

class QCalendarWidget;

namespace ctl {

class CalendarPopup : public PopupFrame
{
    Q_OBJECT
public:
    CalendarPopup(QWidget *anchor, const QDate &date);

    QCalendarWidget *calendar() const { return m_calendar; }

signals:
    void accepted(const QDate &date);

private:
    void choose(const QDate &date);

    QCalendarWidget *m_calendar = nullptr;
};

} // namespace ctl
