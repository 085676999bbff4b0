#pragma once
// A small flat data-aware picture button (21 by 21 pixels): carries a record operation kind,
// enables itself from the state of its dataset, performs the kind's operation after its own
// click handlers, and can watch the key presses of another control (ControlFocused) to click
// itself on its ControlShortCut (Delete in a lookup clears the field).

#include "ui/TrDBButtonBinding.h"

#include <QKeySequence>
#include <QPointer>
#include <QToolButton>
#include <memory>

class TDBrSpeedButton : public QToolButton, public TrDBButtonBinding
{
    Q_OBJECT
    Q_PROPERTY(TrDBAction KindAction READ kindAction WRITE setKindAction)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString ControlDataField READ controlDataField WRITE setControlDataField)
    Q_PROPERTY(QString GlyphResource READ glyphResource WRITE setGlyphResource)
    Q_PROPERTY(QKeySequence ControlShortCut READ controlShortCut WRITE setControlShortCut)
    Q_PROPERTY(QKeySequence MenuShortCut READ menuShortCut WRITE setMenuShortCut)

public:
    explicit TDBrSpeedButton(QWidget *parent = nullptr);
    ~TDBrSpeedButton() override;

    QSize sizeHint() const override { return QSize(21, 21); }

    // Besides what every data-aware button takes from the kind, the kind's key becomes the
    // control shortcut and the menu shortcut.
    void setKindAction(TrDBAction kind);

    // The control whose key presses the button watches: each key press is first handled by
    // the control, then a press of ControlShortCut clicks the button when it is enabled.
    QWidget *controlFocused() const { return m_controlFocused; }
    void setControlFocused(QWidget *control);
    QKeySequence controlShortCut() const { return m_controlShortCut; }
    void setControlShortCut(const QKeySequence &key) { m_controlShortCut = key; }
    // The shortcut shown by menu items that stand for this button.
    QKeySequence menuShortCut() const { return m_menuShortCut; }
    void setMenuShortCut(const QKeySequence &key) { m_menuShortCut = key; }

protected:
    void connectNotify(const QMetaMethod &signal) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_controlFocused;
    QKeySequence m_controlShortCut, m_menuShortCut;
    bool m_inControlKey = false;
};
