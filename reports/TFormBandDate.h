#pragma once
// The period dialog "Диапазон дат": the user picks a year, half-year, quarter, month, week,
// day or an arbitrary range of dates; the dialog works on a copy of the period and hands it
// back only when closed with OK. A parameter dialog: OK (also Ctrl+Enter), Cancel (also Esc)
// and Help.

#include "reports/PeriodKind.h"
#include "reports/TrPeriod.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFormBandDate : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBandDate(QWidget *parent = nullptr);
    ~TFormBandDate() override;

    // The period the dialog shows and edits. A period that is not set opens as the day
    // `fallback` (the working date).
    TrPeriod Period() const { return m_period; }
    void setPeriod(const TrPeriod &period, const QDate &fallback = QDate::currentDate());
    // The kind whose radio item is checked.
    PeriodKind kind() const;

    QString helpFile() const { return QStringLiteral("DERIVO.HLP"); }

    QGroupBox *RGPeriods = nullptr;        // " Периоды "
    QButtonGroup *PeriodButtons = nullptr; // ids are the PeriodKind numbers
    QSpinBox *SEYear = nullptr;
    QComboBox *CBHalf = nullptr;
    QComboBox *CBQuarter = nullptr;
    QComboBox *CBMonth = nullptr;
    QSpinBox *SEWeek = nullptr;
    QGroupBox *GBDates = nullptr;
    QDateEdit *DEStart = nullptr;       // "с"
    QDateEdit *DEEnd = nullptr;         // "по"
    QPushButton *SBYearStart = nullptr; // "С начала года", a toggle
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

signals:
    // Help asked for: the help file and the context (0, the file's contents).
    void helpRequested(const QString &file, int context);

public slots:
    void RGPeriodsClick();
    void SEYearChange();
    void CBHalfChange();
    void CBQuarterChange();
    void CBMonthChange();
    void SEWeekChange();
    void SBYearStartClick();
    void DEStartExit();
    void DEEndExit();
    void OKBtnClick();

private:
    void buildControls();
    // Puts the period into every control (the kind, the year, the lists, the week, the
    // toggle and the date boxes), firing no control event.
    void ShowPeriod();
    // The date boxes and the toggle only, after a control changed the period.
    void showDates();
    void setYearStartDown(bool down);
    void EnableControls();
    void takeDate(QDateEdit *box);

    TrPeriod m_period;
};
