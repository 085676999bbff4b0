#pragma once
// An edit for a number, not bound to data: the number is typed with the locale's decimal
// comma and shown by a display format while the edit has no focus (",0.###;-,0.###" shows
// 1 234,5; "#" shows nothing for 0). A typed text that is no number, has more than whole
// numbers where decimals is 0, or lies outside the range (when maximum > minimum) is refused
// with its reason and kept. Optional spin buttons (with Up/Down, Page Up/Down and the wheel)
// and a calculator that drops down (button, F4, Alt+Down). An empty edit has no value.

#include "platform/controls/InputEdit.h"

#include <QPointer>
#include <optional>

namespace ctl {

class CalculatorPopup;
class SpinButtons;

class NumberEdit : public InputEdit
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)
    Q_PROPERTY(double minimum READ minimum)
    Q_PROPERTY(double maximum READ maximum)
    Q_PROPERTY(double increment READ increment WRITE setIncrement)
    Q_PROPERTY(bool zeroEmpty READ zeroEmpty WRITE setZeroEmpty)

public:
    explicit NumberEdit(QWidget *parent = nullptr);
    ~NumberEdit() override;

    // The number the text stands for when it is acceptable, else the last one taken; 0 when
    // there is none.
    double value() const;
    // The same, with no value for an empty edit.
    std::optional<double> optionalValue() const;
    bool hasValue() const { return optionalValue().has_value(); }
    void setValue(double value);
    void setOptionalValue(std::optional<double> value);
    void clearValue() { setOptionalValue(std::nullopt); }

    // Decimal places that can be typed and are kept (rounded), 2 by default.
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // The picture of the text shown without focus; empty: the plain edit text.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // Limits apply when maximum > minimum; setRange(0, 0) means without limits.
    void setRange(double minimum, double maximum);
    bool hasRange() const { return m_maximum > m_minimum; }
    double increment() const { return m_increment; }
    void setIncrement(double step);
    // Whether 0 shows as an empty edit (the value stays 0). On by default here.
    bool zeroEmpty() const { return m_zeroEmpty; }
    void setZeroEmpty(bool on);

    bool spinButtons() const { return m_spin != nullptr; }
    void setSpinButtons(bool on);
    SpinButtons *spinButtonsWidget() const { return m_spin; }
    bool calculator() const { return m_calculator; }
    void setCalculator(bool on);
    CalculatorPopup *calculatorPopup() const;

    // Adds steps × increment to the number (kept within the range) and takes it.
    void stepBy(int steps);

signals:
    // The number taken changed (typed, stepped, calculated or set).
    void valueChanged(double value);

protected:
    // The number held: the edit's own, or a field's in a data-aware edit.
    virtual std::optional<double> storedValue() const { return m_value; }
    virtual void storeValue(std::optional<double> value);
    // The decimals in effect (a data-aware edit over a whole-number field has none).
    virtual int effectiveDecimals() const { return m_decimals; }
    // The text shown without focus for a held number.
    virtual QString displayTextOf(std::optional<double> value) const;

    QString valueText(bool forEditing) const override;
    QString checkInput(const QString &text) const override;
    void takeInput(const QString &text) override;
    bool hasPopup() const override { return m_calculator; }
    void openPopup() override;
    void inputStateChanged(bool allowed) override;

    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The value a text stands for, rounded to the decimals in effect (no value: empty text).
    std::optional<double> valueOfText(const QString &text) const;
    // Tells of a change of the held number (data-aware edits call it when the field changes).
    void noteValue();

private:
    void placeSpinButtons();

    std::optional<double> m_value;
    std::optional<double> m_lastNoted;
    int m_decimals = 2;
    QString m_displayFormat;
    double m_minimum = 0;
    double m_maximum = 0;
    double m_increment = 1;
    bool m_zeroEmpty = true;
    bool m_calculator = false;
    SpinButtons *m_spin = nullptr;
    QPointer<CalculatorPopup> m_popup;
};

} // namespace ctl
