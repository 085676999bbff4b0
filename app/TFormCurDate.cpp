#include "app/TFormCurDate.h"

#include "app/shell/ShowError.h"
#include "app/shell/TMainFormMDI.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/dataset/SetTableFilter.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Moves a journal that showed the old working day to the new one: its table's filter and its
// caption. A journal showing a selection of its own keeps it.
void followWorkDate(const QString &window, ds::Dataset &table, bool showedDay,
                    const QString &filter)
{
    QMdiSubWindow *journal = FindChildWindow(window);
    if (!journal || !showedDay)
        return;
    ds::SetTableFilter(table, filter);
    journal->setWindowTitle(JournalDayCaption(journal->windowTitle(), WorkDate));
}

} // namespace

QString JournalDayCaption(const QString &caption, const QDate &day)
{
    return SetCaptionSuffix(caption, QStringLiteral(" - "),
                            QStringLiteral("за ") + ShortDateText(day));
}

TFormCurDate::TFormCurDate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCurDate"));
    setWindowTitle(QStringLiteral("Текущая дата"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("&Введите дату:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateEdit1->setToolTip(QStringLiteral("Выбор даты"));
    DateEdit1->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    DateEdit1->setDate(WorkDate.isValid() ? WorkDate : QDate::currentDate());
    Label1->setBuddy(DateEdit1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    // An error of a step is shown here; the dialog stays open.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        try {
            OKBtnClick();
        } catch (...) {
            HandleException();
        }
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *all = new QVBoxLayout(this);
    all->addWidget(Label1);
    all->addWidget(DateEdit1);
    all->addSpacing(8);
    all->addLayout(buttons);
    DateEdit1->setFocus();
}

void TFormCurDate::OKBtnClick()
{
    // Whatever happens, the focus goes back to the date.
    struct Refocus
    {
        QDateEdit *edit;
        ~Refocus() { edit->setFocus(); }
    } refocus{DateEdit1};

    WorkDate = DateEdit1->date();
    TDM1 *dm = DM1;
    if (dm) {
        const bool movingShowedDay = dm->Moving.filter() == MovingDateFilter;
        const bool priceShowedDay = dm->Price.filter() == PriceDateFilter;
        BuildDateFilters();
        followWorkDate(QStringLiteral("FormMoveList"), dm->Moving, movingShowedDay,
                       MovingDateFilter);
        followWorkDate(QStringLiteral("FormPriceList"), dm->Price, priceShowedDay, PriceDateFilter);
        if (dm->Tarn.isConnected()) {
            dm->PrepareGoodProcedures();
            if (dm->Good.isActive())
                dm->Good.refresh();
        }
    } else {
        BuildDateFilters();
    }
    accept();
}
