/*
 * Works as a pocket calculator that computes step by step, without operator precedence: 2 + 3 * 4
 * = gives 20. The entry is kept as text with a '.' and doubles as the display and the current
 * operand. An accumulator and a pending operation hold the left side. A fresh flag marks an entry
 * that the next digit replaces, and an error flag blocks arithmetic until the state is cleared.
 */
#include "platform/controls/CalculatorEngine.h"

#include <cmath>

namespace ctl {

namespace {
// A double keeps any 15 significant decimal digits intact; more could change as they are
// converted.
constexpr int maxDigits = 15;

int digitCount(const QString &entry)
{
    int n = 0;
    for (QChar c : entry)
        if (c.isDigit())
            ++n;
    return n;
}
} // namespace

CalculatorEngine::CalculatorEngine(const QLocale &locale) : m_locale(locale) {}

// Drops a pending operation and any error; the value stays fresh, so typing replaces it.
void CalculatorEngine::setValue(double value)
{
    clear();
    show(value);
}

double CalculatorEngine::entryValue() const
{
    return m_error ? 0.0 : m_entry.toDouble();
}

double CalculatorEngine::value() const
{
    return entryValue();
}

QString CalculatorEngine::displayText() const
{
    if (m_error)
        return QStringLiteral("Ошибка");
    QString t = m_entry;
    t.replace(u'.', m_locale.decimalPoint());
    return t;
}

void CalculatorEngine::show(double value)
{
    // Catches overflow, such as 1e308 * 10.
    if (!std::isfinite(value)) {
        fail();
        return;
    }
    if (value == 0)
        value = 0; // no negative zero
    // Rounding to 15 digits hides binary residue: 0.1 + 0.2 shows 0.3.
    m_entry = QString::number(value, 'g', maxDigits);
    m_fresh = true;
}

// Drops the pending operation with the entry. Typing a digit or point, or a backspace, clears the
// error; operators, percent and negate ignore it.
void CalculatorEngine::fail()
{
    m_error = true;
    m_entry = QStringLiteral("0");
    m_acc = 0;
    m_op = Op::None;
    m_fresh = true;
}

void CalculatorEngine::digit(int d)
{
    if (m_error)
        clear();
    if (m_fresh) {
        m_entry = QStringLiteral("0");
        m_fresh = false;
    }
    // Further digits are dropped silently; sign and point do not count.
    if (digitCount(m_entry) >= maxDigits)
        return;
    const QChar c = QChar(u'0' + d);
    // Replaces a leading zero instead of extending it. "-0" arises when the point of "-0." is
    // deleted.
    if (m_entry == u"0")
        m_entry = c;
    else if (m_entry == u"-0")
        m_entry = QStringLiteral("-") + c;
    else
        m_entry += c;
}

void CalculatorEngine::point()
{
    if (m_error)
        clear();
    if (m_fresh) {
        m_entry = QStringLiteral("0");
        m_fresh = false;
    }
    if (!m_entry.contains(u'.'))
        m_entry += u'.';
}

namespace {
// Only division by zero clears ok; overflow is left for show() to catch.
double apply(CalculatorEngine::Op op, double a, double b, bool &ok)
{
    ok = true;
    switch (op) {
    case CalculatorEngine::Op::Add:
        return a + b;
    case CalculatorEngine::Op::Subtract:
        return a - b;
    case CalculatorEngine::Op::Multiply:
        return a * b;
    case CalculatorEngine::Op::Divide:
        if (b == 0) {
            ok = false;
            return 0;
        }
        return a / b;
    case CalculatorEngine::Op::None:
        break;
    }
    return b;
}
} // namespace

void CalculatorEngine::operation(Op op)
{
    if (m_error)
        return;
    // Works out the pending step before taking the new operator. An operator pressed straight
    // after another only replaces it: 5 + * 3 = gives 15.
    if (m_op != Op::None && !m_fresh) {
        bool ok = true;
        const double r = apply(m_op, m_acc, entryValue(), ok);
        if (!ok) {
            fail();
            return;
        }
        show(r);
        // Reads the entry back, so the chain goes on with the rounded number on display.
        m_acc = entryValue();
    } else if (m_op == Op::None) {
        m_acc = entryValue();
    }
    m_op = op;
    m_fresh = true;
}

// Without a typed second operand the entry serves as both: 5 + = gives 10. The operation is then
// dropped, so another = changes nothing.
void CalculatorEngine::equals()
{
    if (m_error || m_op == Op::None) {
        m_fresh = true;
        return;
    }
    bool ok = true;
    const double r = apply(m_op, m_acc, entryValue(), ok);
    m_op = Op::None;
    if (!ok) {
        fail();
        return;
    }
    show(r);
}

void CalculatorEngine::percent()
{
    if (m_error)
        return;
    const double v = entryValue();
    // With an operation pending, the percentage is of the accumulator: 200 + 10 % shows 20, and =
    // then gives 220.
    show(m_op == Op::None ? v / 100 : m_acc * v / 100);
}

// Edits the sign in the text. A bare "0" gets none, but "0." does, so that a negative fraction can
// be typed sign first.
void CalculatorEngine::negate()
{
    if (m_error)
        return;
    if (m_entry.startsWith(u'-'))
        m_entry.remove(0, 1);
    else if (entryValue() != 0 || m_entry.contains(u'.'))
        m_entry.prepend(u'-');
}

void CalculatorEngine::backspace()
{
    if (m_error) {
        clear();
        return;
    }
    // A result cannot be shortened digit by digit.
    if (m_fresh)
        return;
    m_entry.chop(1);
    // Deleting the 5 of "-5" leaves a bare sign, which becomes "0".
    if (m_entry.isEmpty() || m_entry == u"-")
        m_entry = QStringLiteral("0");
}

void CalculatorEngine::clear()
{
    m_entry = QStringLiteral("0");
    m_acc = 0;
    m_op = Op::None;
    m_fresh = true;
    m_error = false;
}

// Returns whether the key belongs to the calculator, true even when the current state ignores it.
bool CalculatorEngine::press(QChar key)
{
    // isDigit also accepts other scripts; the ASCII bound keeps the difference within 0-9.
    if (key.isDigit() && key.unicode() < 128) {
        digit(key.unicode() - u'0');
        return true;
    }
    switch (key.unicode()) {
    case u',':
    case u'.':
        point();
        return true;
    case u'+':
        operation(Op::Add);
        return true;
    case u'-':
    case 0x2212: // −
        operation(Op::Subtract);
        return true;
    case u'*':
    case 0x00d7: // ×
        operation(Op::Multiply);
        return true;
    case u'/':
    case 0x00f7: // ÷
        operation(Op::Divide);
        return true;
    case u'=':
        equals();
        return true;
    case u'%':
        percent();
        return true;
    case 0x00b1: // ±
        negate();
        return true;
    case 0x2190: // ←
        backspace();
        return true;
    case u'C':
    case u'c':
        clear();
        return true;
    default:
        return false;
    }
}

} // namespace ctl
