#pragma once
// An edit for a day, not bound to data: typed as dd.MM.yyyy (also d.M.yyyy, two-digit years
// and the digits alone, ddMMyyyy), picked in a calendar that drops down (button, F4,
// Alt+Down). An empty edit has no date; a text that is no date is refused with its reason and
// kept.

#include "platform/controls/InputEdit.h"

#include <QDate>
#include <QPointer>
#include <functional>

namespace ctl {

class CalendarPopup;

class DateEdit : public InputEdit
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)

public:
    explicit DateEdit(QWidget *parent = nullptr);
    ~DateEdit() override;

    // The day the text stands for when it is acceptable, else the last one taken; a null date
    // when there is none.
    QDate date() const;
    void setDate(const QDate &date);
    void clearDate() { setDate(QDate()); }

    // The day a typed text stands for; a null date when it is none.
    static QDate parseDate(const QString &text);
    static QString dateText(const QDate &date);
    // Why a typed text is refused, empty when it is acceptable (empty text included).
    static QString checkDate(const QString &text);

    // The day the calendar opens on while the edit is empty; today when not set. The
    // program points it at its working date.
    static void setDefaultDateSource(std::function<QDate()> source);
    static QDate defaultDate();

    CalendarPopup *calendarPopup() const;

signals:
    void dateChanged(const QDate &date);

protected:
    virtual QDate storedDate() const { return m_date; }
    virtual void storeDate(const QDate &date);
    void noteDate();

    QString valueText(bool forEditing) const override;
    QString checkInput(const QString &text) const override;
    void takeInput(const QString &text) override;
    bool hasPopup() const override { return true; }
    void openPopup() override;

private:
    QDate m_date;
    QDate m_lastNoted;
    QPointer<CalendarPopup> m_popup;
};

} // namespace ctl
