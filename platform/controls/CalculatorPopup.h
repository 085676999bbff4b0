#pragma once
// The calculator that drops down from a calculator edit: a display and the keys of a pocket
// calculator, worked by mouse or keyboard. Enter (or "OK") computes what is pending and hands
// the result to the edit; Esc closes it leaving the edit as it was.

#include "platform/controls/CalculatorEngine.h"
#include "platform/controls/PopupFrame.h"

class QLabel;

namespace ctl {

class CalculatorPopup : public PopupFrame
{
    Q_OBJECT
public:
    CalculatorPopup(QWidget *anchor, double value);

    CalculatorEngine &engine() { return m_engine; }
    QString displayText() const;

signals:
    void accepted(double value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void press(QChar key);
    void accept();
    void refresh();

    CalculatorEngine m_engine;
    QLabel *m_display = nullptr;
};

} // namespace ctl
