/*
 * Lets the user choose a period by its kind or by its two dates and keeps the choice in m_period,
 * which the controls mirror. A change in a kind's own box rebuilds or moves m_period and shows it
 * again. A date typed or picked goes through takeDate(), after which ShowPeriod() works out the
 * kind afresh and EnableControls() follows the checked radio button. Once the signals are
 * connected, the code writes to the value boxes under signal blockers, because their change
 * handlers would otherwise overwrite m_period. OK checks the order of the dates before accepting.
 */
#include "reports/TFormBandDate.h"
#include "platform/resources/ApplicationTitle.h"

#include "reports/PeriodDates.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indexed by the numeric value of PeriodKind, so the order here must follow the enum.
const char *const kKindCaptions[] = {"&Год",    "&Полугодие", "&Квартал",     "&Месяц",
                                     "&Неделя", "&День",      "П&роизвольный"};

QDateEdit *newDateBox(QWidget *parent, const QString &name)
{
    auto *box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // buildControls() connects to calendarWidget(), which QDateEdit provides when the popup is
    // switched on.
    box->setCalendarPopup(true);
    return box;
}

// Looks at weekday and length alone, so a week that crosses a month or a year passes too.
bool isMondayToSunday(const TrPeriod &p)
{
    return p.StartDate().dayOfWeek() == Qt::Monday && p.StartDate().daysTo(p.EndDate()) == 6;
}

} // namespace

TFormBandDate::TFormBandDate(QWidget *parent) : QDialog(parent)
{
    buildControls();
    // Needs the finished controls. The unset period turns into the current day.
    setPeriod(TrPeriod());
}

TFormBandDate::~TFormBandDate() = default;

void TFormBandDate::buildControls()
{
    setObjectName(QStringLiteral("FormBandDate"));
    setWindowTitle(QStringLiteral("Диапазон дат"));

    RGPeriods = new QGroupBox(QStringLiteral(" Периоды "), this);
    RGPeriods->setObjectName(QStringLiteral("RGPeriods"));
    PeriodButtons = new QButtonGroup(this);
    auto *kinds = new QGridLayout(RGPeriods);
    // The button id is the PeriodKind value, which lets kind() convert the checked id directly.
    for (int id = 0; id <= int(PeriodKind::Arbitrary); ++id) {
        auto *radio = new QRadioButton(QString::fromUtf8(kKindCaptions[id]), RGPeriods);
        radio->setObjectName(QStringLiteral("RBKind%1").arg(id));
        PeriodButtons->addButton(radio, id);
        kinds->addWidget(radio, id, 0);
    }

    SEYear = new QSpinBox(this);
    SEYear->setObjectName(QStringLiteral("SEYear"));
    SEYear->setRange(1900, 2100);

    CBHalf = new QComboBox(this);
    CBHalf->setObjectName(QStringLiteral("CBHalf"));
    CBHalf->addItems({QStringLiteral("I"), QStringLiteral("II")});

    CBQuarter = new QComboBox(this);
    CBQuarter->setObjectName(QStringLiteral("CBQuarter"));
    CBQuarter->addItems(
        {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV")});

    CBMonth = new QComboBox(this);
    CBMonth->setObjectName(QStringLiteral("CBMonth"));
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        CBMonth->addItem(locale.standaloneMonthName(m, QLocale::LongFormat));

    SEWeek = new QSpinBox(this);
    SEWeek->setObjectName(QStringLiteral("SEWeek"));
    // 52 is the highest number weekOfDate() can give: even in a leap year that starts on a
    // Saturday, 31 December lies 370 days after the Monday of week 0, and 370 / 7 is 52.
    SEWeek->setRange(0, 52);

    // Each value stands beside the kind it belongs to.
    const QList<QWidget *> values{SEYear, CBHalf, CBQuarter, CBMonth, SEWeek};
    for (int row = 0; row < values.size(); ++row)
        kinds->addWidget(values.at(row), row, 1);

    GBDates = new QGroupBox(this);
    GBDates->setObjectName(QStringLiteral("GBDates"));
    DEStart = newDateBox(GBDates, QStringLiteral("DEStart"));
    DEEnd = newDateBox(GBDates, QStringLiteral("DEEnd"));
    auto *startLabel = new QLabel(QStringLiteral("с"), GBDates);
    startLabel->setBuddy(DEStart);
    auto *endLabel = new QLabel(QStringLiteral("по"), GBDates);
    endLabel->setBuddy(DEEnd);
    SBYearStart = new QPushButton(QStringLiteral("С начала года"), GBDates);
    SBYearStart->setObjectName(QStringLiteral("SBYearStart"));
    // The pressed state tells that the period starts on 1 January; showDates() keeps it current.
    SBYearStart->setCheckable(true);
    SBYearStart->setAutoDefault(false);
    auto *dates = new QGridLayout(GBDates);
    dates->addWidget(startLabel, 0, 0);
    dates->addWidget(DEStart, 0, 1);
    dates->addWidget(endLabel, 1, 0);
    dates->addWidget(DEEnd, 1, 1);
    dates->addWidget(SBYearStart, 2, 0, 1, 2);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Справка"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // Enter belongs to the boxes (it ends typing a date); Ctrl+Enter presses OK.
    for (QPushButton *b : {OKBtn, CancelBtn, HelpBtn})
        b->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(RGPeriods);
    left->addWidget(GBDates);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // idClicked reports clicks, not setChecked(), so ShowPeriod() can move the radio button
    // without starting RGPeriodsClick(). The valueChanged and currentIndexChanged signals below
    // also fire on changes made by code, hence the blockers elsewhere.
    connect(PeriodButtons, &QButtonGroup::idClicked, this, &TFormBandDate::RGPeriodsClick);
    connect(SEYear, &QSpinBox::valueChanged, this, &TFormBandDate::SEYearChange);
    connect(CBHalf, &QComboBox::currentIndexChanged, this, &TFormBandDate::CBHalfChange);
    connect(CBQuarter, &QComboBox::currentIndexChanged, this, &TFormBandDate::CBQuarterChange);
    connect(CBMonth, &QComboBox::currentIndexChanged, this, &TFormBandDate::CBMonthChange);
    connect(SEWeek, &QSpinBox::valueChanged, this, &TFormBandDate::SEWeekChange);
    connect(SBYearStart, &QPushButton::clicked, this, &TFormBandDate::SBYearStartClick);
    connect(DEStart, &QDateEdit::editingFinished, this, &TFormBandDate::DEStartExit);
    connect(DEEnd, &QDateEdit::editingFinished, this, &TFormBandDate::DEEndExit);
    // A day picked in a box's calendar counts as leaving the box with that day.
    for (QDateEdit *box : {DEStart, DEEnd}) {
        // Both calendar signals may arrive for one choice. Taking the same date twice leaves the
        // same period.
        const auto picked = [this, box](QDate date) {
            {
                const QSignalBlocker blocker(box);
                box->setDate(date);
            }
            takeDate(box);
        };
        connect(box->calendarWidget(), &QCalendarWidget::clicked, this, picked);
        connect(box->calendarWidget(), &QCalendarWidget::activated, this, picked);
    }
    connect(OKBtn, &QPushButton::clicked, this, &TFormBandDate::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { emit helpRequested(helpFile(), 0); });
    // Return is the main key, Enter the one on the keypad.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, OKBtn, &QPushButton::click);
    }
}

// Ends with a set period in every case: an unset one becomes a single day, the fallback if valid,
// otherwise today. ShowPeriod() goes first because EnableControls() reads the radio button it
// checks.
void TFormBandDate::setPeriod(const TrPeriod &period, const QDate &fallback)
{
    m_period = period;
    if (!m_period.isSet()) {
        const QDate day = fallback.isValid() ? fallback : QDate::currentDate();
        m_period = TrPeriod(day, day);
    }
    ShowPeriod();
    EnableControls();
}

PeriodKind TFormBandDate::kind() const
{
    const int id = PeriodButtons->checkedId();
    // No button is checked until the first ShowPeriod(), and the id is then -1.
    return id < 0 ? PeriodKind::Arbitrary : PeriodKind(id);
}

void TFormBandDate::ShowPeriod()
{
    const QDate end = m_period.EndDate();
    PeriodKind shown = m_period.Classify();
    // A week picked with the week spin stays a week where the classification would call it
    // a range (a week beginning on the 1st, or one that crosses into the next year), so that
    // the spin goes on stepping through the weeks.
    if (kind() == PeriodKind::Week && isMondayToSunday(m_period))
        shown = PeriodKind::Week;
    {
        const QSignalBlocker b1(SEYear), b2(CBHalf), b3(CBQuarter), b4(CBMonth), b5(SEWeek);
        SEYear->setValue(end.year());
        // Months 1 to 6 give 0 and 7 to 12 give 1.
        CBHalf->setCurrentIndex(end.month() / 7);
        CBQuarter->setCurrentIndex((end.month() - 1) / 3);
        CBMonth->setCurrentIndex(end.month() - 1);
        // weekOfDate() gives -1 for a Sunday 1 January, such as 1 January 2006, which is shown as
        // week 0.
        SEWeek->setValue(std::clamp(period::weekOfDate(end), 0, 52));
        PeriodButtons->button(int(shown))->setChecked(true);
    }
    showDates();
}

// Refreshes the two date boxes and the year-start button while leaving kind and value boxes alone,
// so a handler can call it without disturbing the box being changed.
void TFormBandDate::showDates()
{
    const QSignalBlocker b1(DEStart), b2(DEEnd);
    DEStart->setDate(m_period.StartDate());
    DEEnd->setDate(m_period.EndDate());
    const QDate start = m_period.StartDate();
    setYearStartDown(start.month() == 1 && start.day() == 1);
}

void TFormBandDate::setYearStartDown(bool down)
{
    const QSignalBlocker blocker(SBYearStart);
    SBYearStart->setChecked(down);
}

// Derives the states from the checked radio button, so it has to run after that is settled.
// SEYearChange() relies on the result, as it tests whether SEYear is enabled. The month box also
// serves a single day, and the start box is off for a day because the end box sets both dates.
void TFormBandDate::EnableControls()
{
    const PeriodKind k = kind();
    SEYear->setEnabled(k != PeriodKind::Week && k != PeriodKind::Arbitrary);
    CBHalf->setEnabled(k == PeriodKind::HalfYear);
    CBQuarter->setEnabled(k == PeriodKind::Quarter);
    CBMonth->setEnabled(k == PeriodKind::Month || k == PeriodKind::Day);
    SEWeek->setEnabled(k == PeriodKind::Week);
    DEStart->setEnabled(k != PeriodKind::Day);
}

// Builds the period of the newly chosen kind from the current value of its box. The new button is
// already checked at this point, which the month and week handlers need, since they test kind().
void TFormBandDate::RGPeriodsClick()
{
    EnableControls();
    switch (kind()) {
    case PeriodKind::Year:
        // The first argument is the number within the year: 0 for a whole year here, counted from
        // 1 for halves, quarters and months, and from 0 for weeks.
        m_period.BuildPeriod(0, SEYear->value(), PeriodKind::Year);
        showDates();
        break;
    case PeriodKind::HalfYear:
        CBHalfChange();
        break;
    case PeriodKind::Quarter:
        CBQuarterChange();
        break;
    case PeriodKind::Month:
        CBMonthChange();
        break;
    case PeriodKind::Week:
        SEWeekChange();
        break;
    case PeriodKind::Day:
        // A range shrinks to its last day.
        m_period.setStartDate(m_period.EndDate());
        showDates();
        break;
    case PeriodKind::Arbitrary:
        break;
    }
}

void TFormBandDate::SEYearChange()
{
    const int year = SEYear->value();
    if (kind() == PeriodKind::Year) {
        m_period.BuildPeriod(0, year, PeriodKind::Year);
    } else if (SEYear->isEnabled()) {
        // A day keeps its number; the periods of months keep their month ends.
        const bool keepEnd = kind() != PeriodKind::Day;
        // February 2003 moved into 2004 ends on the 29th, while the single day 28 February stays
        // the 28th. 29 February moved into 2003 becomes the 28th either way.
        m_period = TrPeriod(period::moveIntoYear(m_period.StartDate(), year, keepEnd),
                            period::moveIntoYear(m_period.EndDate(), year, keepEnd));
    } else {
        // For a week or an arbitrary range the year box is disabled and just shows the end date's
        // year.
        return;
    }
    showDates();
}

void TFormBandDate::CBHalfChange()
{
    // A combo without a selection has index -1, which is treated as the first entry.
    const int h = std::max(CBHalf->currentIndex(), 0);
    {
        const QSignalBlocker b1(CBQuarter), b2(CBMonth);
        // Selects the last quarter and month of the half, matching the end date: h = 1 gives
        // indexes 3 and 11, the IV quarter and December. Unblocked, these writes would run
        // CBQuarterChange() and replace the half-year by a quarter.
        CBQuarter->setCurrentIndex(2 * h + 1);
        CBMonth->setCurrentIndex(6 * h + 5);
    }
    m_period.BuildPeriod(h + 1, SEYear->value(), PeriodKind::HalfYear);
    showDates();
}

void TFormBandDate::CBQuarterChange()
{
    const int q = std::max(CBQuarter->currentIndex(), 0);
    {
        const QSignalBlocker b1(CBHalf), b2(CBMonth);
        // For the III quarter, q = 2, this gives index 1, the second half, and month index 8,
        // September.
        CBHalf->setCurrentIndex(q / 2);
        CBMonth->setCurrentIndex(3 * q + 2);
    }
    m_period.BuildPeriod(q + 1, SEYear->value(), PeriodKind::Quarter);
    showDates();
}

void TFormBandDate::CBMonthChange()
{
    const int m = std::max(CBMonth->currentIndex(), 0);
    // August, m = 7, lies in half index 1 and quarter index 2, and is built as month 8.
    if (kind() == PeriodKind::Month) {
        {
            const QSignalBlocker b1(CBHalf), b2(CBQuarter);
            CBHalf->setCurrentIndex(m / 6);
            CBQuarter->setCurrentIndex(m / 3);
        }
        m_period.BuildPeriod(m + 1, SEYear->value(), PeriodKind::Month);
    } else if (kind() == PeriodKind::Day) {
        // Both ends move alike, so a day stays one day. keepMonthEnd is false: 30 April goes to 30
        // May, and 31 August to 30 September.
        m_period = TrPeriod(period::moveIntoMonth(m_period.StartDate(), m + 1, false),
                            period::moveIntoMonth(m_period.EndDate(), m + 1, false));
    } else {
        return;
    }
    showDates();
}

void TFormBandDate::SEWeekChange()
{
    if (kind() != PeriodKind::Week)
        return;
    m_period.BuildPeriod(SEWeek->value(), SEYear->value(), PeriodKind::Week);
    // The full refresh is needed because a week may end in the next year. For 30 December 2002 to
    // 5 January 2003 the boxes change to 2003 and week 0, so the next step up asks for week 1 of
    // 2003.
    ShowPeriod();
}

void TFormBandDate::SBYearStartClick()
{
    // A checkable button has already switched when clicked() arrives, so unchecked here means it
    // was down before.
    if (!SBYearStart->isChecked()) {
        // Pressed while down: it stays down and nothing changes.
        setYearStartDown(true);
        return;
    }
    // The end date stays: the single day 15 August 2002 becomes 1 January to 15 August 2002. The
    // kind can change with that, so it is worked out again and the boxes are enabled to match.
    m_period.setStartDate(QDate(SEYear->value(), 1, 1));
    ShowPeriod();
    EnableControls();
}

void TFormBandDate::DEStartExit()
{
    takeDate(DEStart);
}

void TFormBandDate::DEEndExit()
{
    takeDate(DEEnd);
}

// Takes the box's date into m_period and lets the dates decide the kind, so editing one end of a
// month can move the radio button. The order of the two dates is not tested here, which lets the
// user enter them one after the other; OKBtnClick() tests it.
void TFormBandDate::takeDate(QDateEdit *box)
{
    const QDate date = box->date();
    if (box == DEStart) {
        m_period.setStartDate(date);
    } else {
        // For a single day the start follows the end, otherwise the day would turn into a range.
        m_period.setEndDate(date);
        if (kind() == PeriodKind::Day)
            m_period.setStartDate(date);
    }
    ShowPeriod();
    EnableControls();
}

void TFormBandDate::OKBtnClick()
{
    // A date typed into a box that still has the focus (Ctrl+Enter) counts as entered.
    const QDate typedStart = DEStart->date();
    // Both boxes are read before either date is taken, because takeDate(DEStart) ends in
    // showDates(), which resets the end box to the date in m_period.
    const QDate typedEnd = DEEnd->date();
    if (typedStart != m_period.StartDate())
        takeDate(DEStart);
    if (typedEnd != m_period.EndDate()) {
        {
            // Puts the typed end date back, since takeDate() reads it from the box.
            const QSignalBlocker blocker(DEEnd);
            DEEnd->setDate(typedEnd);
        }
        takeDate(DEEnd);
    }
    // Equal dates pass, being a period of one day. On an error the dialog stays open with the
    // dates as entered.
    if (m_period.StartDate() > m_period.EndDate()) {
        QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                        QStringLiteral("Дата начала периода не может быть больше даты его "
                                       "завершения."),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    accept();
}
