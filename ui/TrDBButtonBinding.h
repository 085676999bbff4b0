#pragma once
// What the data-aware buttons (TDBrBitBtn, TDBrSpeedButton) forward to their TrDBButtonCore:
// the data sources and fields, the conditions, the picture and the handlers, written once. A
// button derives from it beside its Qt button class and makes the core in its constructor.

#include "ui/TrDBButtonCore.h"

#include <memory>

class TrDBButtonBinding
{
public:
    using ActionHandler = TrDBButtonCore::ActionHandler;
    using ActiveChangedHandler = TrDBButtonCore::ActiveChangedHandler;

    TrDBButtonBinding(const TrDBButtonBinding &) = delete;
    TrDBButtonBinding &operator=(const TrDBButtonBinding &) = delete;

    TrDBAction kindAction() const { return m_core->kind(); }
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
    // Evaluates the enabled state now; returns it.
    bool updateEnabled() { return m_core->updateEnabled(); }

protected:
    TrDBButtonBinding();
    ~TrDBButtonBinding();

    // Made in the button's constructor body: the core connects to clicked, and the button's
    // connectNotify (keepClickLast) looks at it.
    void makeCore(QAbstractButton *button);
    // Null until makeCore.
    TrDBButtonCore *core() const { return m_core.get(); }

private:
    std::unique_ptr<TrDBButtonCore> m_core;
};
