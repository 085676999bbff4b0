#include "app/TFormCurDate.h"
#include "app/shell/Guarded.h"

#include "app/shell/ShowError.h"
#include "app/shell/TMainFormMDI.h"
#include "data/SetCaptionSuffix.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "platform/controls/ControlIcons.h"
#include "platform/controls/DateEdit.h"
#include "platform/dataset/SetTableFilter.h"
#include "platform/errors/EAnyError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The date field of the dialog: its calendar button says "Выбор даты".
class WorkDateEdit : public ctl::DateEdit
{
public:
    explicit WorkDateEdit(QWidget *parent) : ctl::DateEdit(parent)
    {
        removePopupButton();
        addPopupButton(ctl::ControlIcons::calendar(), QStringLiteral("Выбор даты"));
    }
};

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
    DateEdit1 = new WorkDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setDate(WorkDate.isValid() ? WorkDate : QDate::currentDate());
    Label1->setBuddy(DateEdit1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    // An error of a step is shown here; the dialog stays open.
    connect(OKBtn, &QPushButton::clicked, this, GuardedSlot([this] { OKBtnClick(); }));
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
        ctl::DateEdit *edit;
        ~Refocus() { edit->setFocus(); }
    } refocus{DateEdit1};

    // What was typed is taken first; a text that is no date stays for correction.
    if (!DateEdit1->commit())
        return;
    const QDate day = DateEdit1->date();
    if (!day.isValid())
        throw EAnyError(QStringLiteral("Ошибка ввода:"), QString(),
                        QStringLiteral("Введите текущую дату."));
    WorkDate = day;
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
