#pragma once
// The period control: a text box that shows a period as Russian text ("за август 2002 года")
// and a button that opens the period dialog; F4 or Alt+Down in the box opens it as well.
// The text is the control's own: typing into it is off unless DirectInput is switched on.

#include "reports/PeriodKind.h"
#include "reports/TrPeriod.h"

#include <QDate>
#include <QWidget>
#include <functional>

class QIcon;
class QLineEdit;
class QToolButton;

class TrPeriodComboEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDate StartDate READ StartDate WRITE setStartDate NOTIFY periodChanged)
    Q_PROPERTY(QDate EndDate READ EndDate WRITE setEndDate NOTIFY periodChanged)
    Q_PROPERTY(bool NeedPrefix READ NeedPrefix WRITE setNeedPrefix)
    Q_PROPERTY(bool DirectInput READ DirectInput WRITE setDirectInput)
    Q_PROPERTY(QString text READ text)

public:
    explicit TrPeriodComboEdit(QWidget *parent = nullptr);
    ~TrPeriodComboEdit() override;

    // The day the dialog opens with while no period is set; the program points it at its
    // working date. Without a source it is today.
    static void setDefaultDateSource(std::function<QDate()> source);
    static QDate defaultDate();

    TrPeriod Period() const { return m_period; }
    void setPeriod(const TrPeriod &period);
    PeriodKind kind() const { return m_period.Classify(); }
    QDate StartDate() const { return m_period.StartDate(); }
    void setStartDate(const QDate &date);
    QDate EndDate() const { return m_period.EndDate(); }
    void setEndDate(const QDate &date);
    // See TrPeriod::SetPeriod; the text follows.
    void SetPeriod(PeriodKind kind, int shift, const QDate &date);

    // Whether the text begins with "за " (or "с " for a range); on by default.
    bool NeedPrefix() const { return m_needPrefix; }
    void setNeedPrefix(bool on);
    bool DirectInput() const;
    void setDirectInput(bool on);

    QString text() const;
    QLineEdit *edit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    void setButtonIcon(const QIcon &icon);

    // The button: opens the period dialog with the held period; OK takes the dialog's period,
    // refreshes the text and raises closeUp. True when the user chose OK.
    bool ButtonClick();

signals:
    // The user has chosen a period in the dialog (OnCloseUp).
    void closeUp();
    // The held period changed, by any of the setters or by the dialog.
    void periodChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshText();
    // Stores the period; refreshes the text and tells of the change when it differs.
    void assign(const TrPeriod &period);

    TrPeriod m_period;
    bool m_needPrefix = true;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
};
