#pragma once
// A small flat data-aware picture button (21 by 21 pixels): carries a record operation kind,
// enables itself from the state of its dataset, performs the kind's operation after its own
// click handlers, and can watch the key presses of another control (ControlFocused) to click
// itself on its ControlShortCut (Delete in a lookup clears the field).

#include "ui/TrDBButtonCore.h"

#include <QKeySequence>
#include <QPointer>
#include <QToolButton>
#include <memory>

class TDBrSpeedButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(TrDBAction KindAction READ kindAction WRITE setKindAction)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString ControlDataField READ controlDataField WRITE setControlDataField)
    Q_PROPERTY(QString GlyphResource READ glyphResource WRITE setGlyphResource)
    Q_PROPERTY(QKeySequence ControlShortCut READ controlShortCut WRITE setControlShortCut)
    Q_PROPERTY(QKeySequence MenuShortCut READ menuShortCut WRITE setMenuShortCut)

public:
    using ActionHandler = TrDBButtonCore::ActionHandler;
    using ActiveChangedHandler = TrDBButtonCore::ActiveChangedHandler;

    explicit TDBrSpeedButton(QWidget *parent = nullptr);
    ~TDBrSpeedButton() override;

    QSize sizeHint() const override { return QSize(21, 21); }

    TrDBAction kindAction() const { return m_core->kind(); }
    // Besides what every data-aware button takes from the kind, the kind's key becomes the
    // control shortcut and the menu shortcut.
    void setKindAction(TrDBAction kind);
    ds::DataSource *dataSource() const { return m_core->dataSource(); }
    void setDataSource(ds::DataSource *source) { m_core->setDataSource(source); }
    QString dataField() const { return m_core->dataField(); }
    void setDataField(const QString &name) { m_core->setDataField(name); }
    ds::DataSource *controlDataSource() const { return m_core->controlDataSource(); }
    void setControlDataSource(ds::DataSource *source) { m_core->setControlDataSource(source); }
    QString controlDataField() const { return m_core->controlDataField(); }
    void setControlDataField(const QString &name) { m_core->setControlDataField(name); }
    TrDBOptionSet positive() const { return m_core->positive(); }
    void setPositive(TrDBOptionSet options) { m_core->setPositive(options); }
    TrDBOptionSet negative() const { return m_core->negative(); }
    void setNegative(TrDBOptionSet options) { m_core->setNegative(options); }
    TrDBOptionSet controlPositive() const { return m_core->controlPositive(); }
    void setControlPositive(TrDBOptionSet options) { m_core->setControlPositive(options); }
    TrDBOptionSet controlNegative() const { return m_core->controlNegative(); }
    void setControlNegative(TrDBOptionSet options) { m_core->setControlNegative(options); }
    QString glyphResource() const { return m_core->glyphResource(); }
    void setGlyphResource(const QString &name) { m_core->setGlyphResource(name); }
    resources::ResourceKind glyphResKind() const { return m_core->glyphResKind(); }
    void setGlyphResKind(resources::ResourceKind kind) { m_core->setGlyphResKind(kind); }
    void setOnAfterAction(ActionHandler handler) { m_core->setAfterAction(std::move(handler)); }
    void setOnActiveChanged(ActiveChangedHandler handler)
    {
        m_core->setActiveChanged(std::move(handler));
    }
    bool updateEnabled() { return m_core->updateEnabled(); }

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
    std::unique_ptr<TrDBButtonCore> m_core;
    QPointer<QWidget> m_controlFocused;
    QKeySequence m_controlShortCut, m_menuShortCut;
    bool m_inControlKey = false;
};
