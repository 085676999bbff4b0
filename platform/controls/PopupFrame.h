#pragma once
// The frame of a drop-down of an edit (calendar, calculator): a popup window placed under its
// edit (above it when the screen ends below), closed by Esc or a click outside; the edit keeps
// its text and gets the focus back when it closes.

#include <QFrame>

namespace ctl {

class PopupFrame : public QFrame
{
    Q_OBJECT
public:
    explicit PopupFrame(QWidget *anchor);

    QWidget *anchor() const { return m_anchor; }
    // Shows the popup at its edit and gives it the focus.
    void popup(QWidget *focusWidget);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_anchor;
};

} // namespace ctl
