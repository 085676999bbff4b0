/*
 * Turns typed text into an optional number and back, keeping "no value" distinct from zero.
 * Typing, spin steps and calculator results all end in takeInput, which stores the rounded number,
 * while setValue stores directly without the range check. Both ways pass through storeValue, and
 * noteValue then signals a change only if the stored value differs from the last one noted. Spin
 * buttons, arrow keys and the wheel share stepBy.
 */
#include "platform/controls/NumberEdit.h"

#include "platform/controls/CalculatorPopup.h"
#include "platform/controls/ControlIcons.h"
#include "platform/controls/NumberText.h"
#include "platform/controls/SpinButtons.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

namespace ctl {

NumberEdit::NumberEdit(QWidget *parent) : InputEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

NumberEdit::~NumberEdit() = default;

CalculatorPopup *NumberEdit::calculatorPopup() const
{
    return m_popup;
}

std::optional<double> NumberEdit::valueOfText(const QString &text) const
{
    const std::optional<double> v = NumberText::parse(text, locale());
    if (!v)
        return std::nullopt;
    return NumberText::round(*v, effectiveDecimals());
}

std::optional<double> NumberEdit::optionalValue() const
{
    // Text still being typed counts as soon as it is acceptable; while it would be refused,
    // callers get the stored value.
    if (isInputModified() && inputError().isEmpty())
        return valueOfText(adjustInput(text()));
    return storedValue();
}

double NumberEdit::value() const
{
    return optionalValue().value_or(0.0);
}

void NumberEdit::setValue(double value)
{
    setOptionalValue(value);
}

void NumberEdit::setOptionalValue(std::optional<double> value)
{
    if (value)
        value = NumberText::round(*value, effectiveDecimals());
    // Store first: refreshText rereads the stored value and drops pending text.
    storeValue(value);
    refreshText();
}

void NumberEdit::storeValue(std::optional<double> value)
{
    m_value = value;
    noteValue();
}

void NumberEdit::noteValue()
{
    // Compares optionals, so going from empty to 0 does emit valueChanged(0.0), although value()
    // returns 0.0 both times.
    const std::optional<double> now = storedValue();
    if (now == m_lastNoted)
        return;
    m_lastNoted = now;
    emit valueChanged(now.value_or(0.0));
}

void NumberEdit::setDecimals(int decimals)
{
    m_decimals = qMax(0, decimals);
    // A refresh would discard text not yet taken, so the new setting shows at the next one.
    if (!isInputModified())
        refreshText();
}

void NumberEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    if (!isInputModified())
        refreshText();
}

void NumberEdit::setRange(double minimum, double maximum)
{
    // The stored value is not checked again; the bounds apply to later typed text and steps.
    m_minimum = minimum;
    m_maximum = maximum;
}

void NumberEdit::setIncrement(double step)
{
    m_increment = step;
}

void NumberEdit::setZeroEmpty(bool on)
{
    m_zeroEmpty = on;
    if (!isInputModified())
        refreshText();
}

void NumberEdit::setSpinButtons(bool on)
{
    if (on == spinButtons())
        return;
    if (on) {
        m_spin = new SpinButtons(this);
        connect(m_spin, &SpinButtons::stepUp, this, [this] { stepBy(1); });
        connect(m_spin, &SpinButtons::stepDown, this, [this] { stepBy(-1); });
        // Later changes arrive through inputStateChanged, but new buttons need the present state
        // now.
        m_spin->setEnabled(inputAllowed());
        m_spin->show();
    } else {
        delete m_spin;
        m_spin = nullptr;
        // Must be undone here, as placeSpinButtons returns at once when there are no buttons.
        setTextMargins(0, 0, 0, 0);
    }
    placeSpinButtons();
}

void NumberEdit::setCalculator(bool on)
{
    m_calculator = on;
    if (on)
        addPopupButton(ControlIcons::calculator(), QStringLiteral("Калькулятор (F4)"));
    else
        removePopupButton();
}

void NumberEdit::placeSpinButtons()
{
    if (!m_spin)
        return;
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    m_spin->placeIn(rect(), frame);
    // Keeps the right-aligned digits from running under the buttons.
    setTextMargins(0, 0, m_spin->width(), 0);
}

QString NumberEdit::displayTextOf(std::optional<double> value) const
{
    if (!value)
        return {};
    return NumberText::displayText(*value, m_displayFormat, effectiveDecimals(), locale());
}

QString NumberEdit::valueText(bool forEditing) const
{
    const std::optional<double> v = storedValue();
    // With zeroEmpty set, a stored 0 looks empty both focused and unfocused, yet stays 0.
    if (!v || (*v == 0 && m_zeroEmpty))
        return {};
    if (forEditing)
        return NumberText::editText(*v, effectiveDecimals(), locale());
    return displayTextOf(v);
}

QString NumberEdit::checkInput(const QString &text) const
{
    return NumberText::check(text, effectiveDecimals(), m_minimum, m_maximum, locale());
}

void NumberEdit::takeInput(const QString &text)
{
    storeValue(valueOfText(text));
}

void NumberEdit::stepBy(int steps)
{
    if (!inputAllowed() || !isEnabled() || steps == 0)
        return;
    // Steps start from the number on screen, even if not yet taken; text that is no number falls
    // back to the stored value, or 0 when empty.
    const std::optional<double> typed = NumberText::parse(text(), locale());
    double next = (typed ? *typed : storedValue().value_or(0.0)) + steps * m_increment;
    // For example, with range 0 to 10 and increment 1, Page Up at 9 gives 19, bounded to 10.
    if (hasRange())
        next = qBound(m_minimum, next, m_maximum);
    // Going through enterText starts editing and checks the result as if typed.
    enterText(NumberText::editText(next, effectiveDecimals(), locale()));
    // Taking the text may have rewritten it, which loses the selection.
    if (hasFocus())
        selectAll();
}

void NumberEdit::openPopup()
{
    // The calculator starts from acceptable pending text, otherwise from the stored value.
    auto *popup = new CalculatorPopup(this, value());
    m_popup = popup;
    connect(popup, &CalculatorPopup::accepted, this, [this](double result) {
        const int d = effectiveDecimals();
        // Rounded to the edit's decimals beforehand, since the result is checked like typed text.
        enterText(NumberText::editText(NumberText::round(result, d), d, locale()));
    });
    popup->popup(popup);
}

void NumberEdit::inputStateChanged(bool allowed)
{
    InputEdit::inputStateChanged(allowed);
    if (m_spin)
        m_spin->setEnabled(allowed);
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    // Alt and Ctrl combinations pass on, so Alt+Down still opens the popup in InputEdit.
    if (m_spin && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        int steps = 0;
        switch (event->key()) {
        case Qt::Key_Up:
            steps = 1;
            break;
        case Qt::Key_Down:
            steps = -1;
            break;
        case Qt::Key_PageUp:
            steps = 10;
            break;
        case Qt::Key_PageDown:
            steps = -10;
            break;
        default:
            break;
        }
        if (steps != 0) {
            stepBy(steps);
            event->accept();
            return;
        }
    }
    InputEdit::keyPressEvent(event);
}

void NumberEdit::wheelEvent(QWheelEvent *event)
{
    if (m_spin && hasFocus()) {
        // A usual wheel notch is 120, so 240 gives two steps; 60 gives none, but the event is
        // still accepted and does not scroll the parent.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            stepBy(steps);
        event->accept();
        return;
    }
    InputEdit::wheelEvent(event);
}

void NumberEdit::resizeEvent(QResizeEvent *event)
{
    InputEdit::resizeEvent(event);
    // The buttons are placed by hand against the edit's rectangle, so each resize must move them.
    placeSpinButtons();
}

} // namespace ctl
