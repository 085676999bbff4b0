#pragma once
// The arithmetic of the calculator popup: a pocket calculator with immediate execution
// (2 + 3 × 4 = gives 20), percent of the first operand (200 + 10 % = gives 220), sign change,
// backspace and clear; division by zero shows an error until the next key.

#include <QChar>
#include <QLocale>
#include <QString>

namespace ctl {

class CalculatorEngine
{
public:
    enum class Op
    {
        None,
        Add,
        Subtract,
        Multiply,
        Divide
    };

    explicit CalculatorEngine(const QLocale &locale = QLocale());

    // Starts over with a value on the display.
    void setValue(double value);
    // The number on the display (0 after an error).
    double value() const;
    QString displayText() const;
    bool hasError() const { return m_error; }
    Op pendingOperation() const { return m_op; }

    void digit(int d);
    void point();
    void operation(Op op);
    void equals();
    void percent();
    void negate();
    void backspace();
    void clear();

    // One key of the keyboard or a button: 0-9, "," or ".", + - * / (also − × ÷), =, %,
    // ± (sign), ← (backspace), C (clear). Returns whether the key means something here.
    bool press(QChar key);

private:
    double entryValue() const;
    void show(double value);
    void fail();

    QLocale m_locale;
    QString m_entry = QStringLiteral("0"); // with "." as the point
    double m_acc = 0;
    Op m_op = Op::None;
    bool m_fresh = true; // the next digit starts a new number
    bool m_error = false;
};

} // namespace ctl
