#pragma once
// A data-aware push button with caption and picture: carries a record operation kind, enables
// itself from the state of its dataset and, after its own click handlers (and its modal
// result), performs the kind's operation on its data source.

#include "ui/TrDBButtonCore.h"

#include <QPushButton>
#include <memory>

class TDBrBitBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(TrDBAction KindAction READ kindAction WRITE setKindAction)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString ControlDataField READ controlDataField WRITE setControlDataField)
    Q_PROPERTY(QString GlyphResource READ glyphResource WRITE setGlyphResource)
    Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult)

public:
    using ActionHandler = TrDBButtonCore::ActionHandler;
    using ActiveChangedHandler = TrDBButtonCore::ActiveChangedHandler;

    explicit TDBrBitBtn(QWidget *parent = nullptr);
    ~TDBrBitBtn() override;

    TrDBAction kindAction() const { return m_core->kind(); }
    void setKindAction(TrDBAction kind) { m_core->setKind(kind); }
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
    int modalResult() const { return m_core->modalResult(); }
    void setModalResult(int result) { m_core->setModalResult(result); }
    void setOnAfterAction(ActionHandler handler) { m_core->setAfterAction(std::move(handler)); }
    void setOnActiveChanged(ActiveChangedHandler handler)
    {
        m_core->setActiveChanged(std::move(handler));
    }
    // Evaluates the enabled state now; returns it.
    bool updateEnabled() { return m_core->updateEnabled(); }

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    std::unique_ptr<TrDBButtonCore> m_core;
};
