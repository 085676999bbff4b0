/*
 * Shows a held period as text in a line edit and lets the user replace it through a modal dialog.
 * Setters and dialog alike end in assign, which stores the period, rewrites the text and only then
 * emits periodChanged, so a listener reads a text that matches the period. The button and the two
 * keys caught by the event filter share one path, ButtonClick. The source of the default date is
 * static, one for all controls of the program.
 */
#include "reports/TrPeriodComboEdit.h"

#include "platform/resources/ResourceError.h"
#include "platform/resources/ResourcePictures.h"
#include "reports/TFormBandDate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

std::function<QDate()> &dateSource()
{
    // A local static is built at the first call, so the source can be set or asked for even while
    // other static objects are being initialised.
    static std::function<QDate()> source;
    return source;
}

} // namespace

TrPeriodComboEdit::TrPeriodComboEdit(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("PeriodText"));
    m_edit->setReadOnly(true);
    // The keyboard focus sits in the box, not in this widget, so its key presses are seen only
    // through the filter.
    m_edit->installEventFilter(this);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("PeriodButton"));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("Выбор периода (F4)"));
    // The calendar picture of the resource library; without the library the button shows
    // the dots of its text.
    try {
        setButtonIcon(QIcon(resources::LoadResourcePixmap(QStringLiteral("PERIOD_BTN"),
                                                          resources::ResourceKind::Bitmap)));
    } catch (const resources::ResourceError &) {
    }
    // The button is pressed from the box with F4 or Alt+Down, as a drop-down is.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    connect(m_button, &QToolButton::clicked, this, [this] { ButtonClick(); });
}

TrPeriodComboEdit::~TrPeriodComboEdit() = default;

void TrPeriodComboEdit::setDefaultDateSource(std::function<QDate()> source)
{
    dateSource() = std::move(source);
}

QDate TrPeriodComboEdit::defaultDate()
{
    // The source is asked at each call, so a working date that moves is followed; no source or an
    // invalid date gives today.
    const QDate date = dateSource() ? dateSource()() : QDate();
    return date.isValid() ? date : QDate::currentDate();
}

void TrPeriodComboEdit::setPeriod(const TrPeriod &period)
{
    assign(period);
}

void TrPeriodComboEdit::setStartDate(const QDate &date)
{
    // Setting the two ends one after the other can emit periodChanged twice, with a mixed period
    // in between; setPeriod changes both at once.
    assign(TrPeriod(date, m_period.EndDate()));
}

void TrPeriodComboEdit::setEndDate(const QDate &date)
{
    assign(TrPeriod(m_period.StartDate(), date));
}

void TrPeriodComboEdit::SetPeriod(PeriodKind kind, int shift, const QDate &date)
{
    TrPeriod period = m_period;
    period.SetPeriod(kind, shift, date);
    assign(period);
    // The text is refreshed even when the period stays as it was.
    refreshText();
}

void TrPeriodComboEdit::setNeedPrefix(bool on)
{
    if (m_needPrefix == on)
        return;
    m_needPrefix = on;
    refreshText();
}

bool TrPeriodComboEdit::DirectInput() const
{
    return !m_edit->isReadOnly();
}

void TrPeriodComboEdit::setDirectInput(bool on)
{
    m_edit->setReadOnly(!on);
}

QString TrPeriodComboEdit::text() const
{
    return m_edit->text();
}

void TrPeriodComboEdit::setButtonIcon(const QIcon &icon)
{
    m_button->setIcon(icon);
    // With a null icon the style returns to text only, or the button would have nothing to show.
    m_button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

bool TrPeriodComboEdit::ButtonClick()
{
    if (!isEnabled())
        return false;
    // exec runs an event loop of its own in which this control can be destroyed; the guarded
    // pointer is null then, and no member is touched.
    QPointer<TrPeriodComboEdit> self(this);
    TFormBandDate dialog(window());
    dialog.setPeriod(m_period, defaultDate());
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (!self || !chosen)
        return false;
    // periodChanged comes before closeUp, and is left out when the user confirms the same period;
    // closeUp still follows.
    assign(dialog.Period());
    emit closeUp();
    return true;
}

bool TrPeriodComboEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // F4 must come without modifiers, so Alt+F4 still reaches the window. For Alt+Down the
        // keypad flag is masked out, because some arrow keys carry it.
        const bool f4 = key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier;
        const bool altDown = key->key() == Qt::Key_Down &&
                             (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        if (f4 || altDown) {
            m_button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TrPeriodComboEdit::refreshText()
{
    m_edit->setText(m_period.PeriodText(m_needPrefix));
    m_edit->setCursorPosition(0);
}

void TrPeriodComboEdit::assign(const TrPeriod &period)
{
    // The comparison also ends the loop of a listener that sets the same period back.
    if (period == m_period)
        return;
    m_period = period;
    refreshText();
    emit periodChanged();
}
