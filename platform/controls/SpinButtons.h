#pragma once
// The pair of small arrow buttons at the right end of a spin edit: up and down, repeating
// while held; they never take the focus, so the edit keeps it.

#include <QWidget>

class QToolButton;

namespace ctl {

class SpinButtons : public QWidget
{
    Q_OBJECT
public:
    explicit SpinButtons(QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }
    // Places the buttons along the right edge of the parent's frame.
    void placeIn(const QRect &parentRect, int frameWidth);

signals:
    void stepUp();
    void stepDown();

private:
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

} // namespace ctl
