#pragma once
// What the data-aware buttons share: their kind, data sources, fields and conditions, the
// picture and hint taken from the kind, the enabled state re-evaluated whenever their data
// links report a change or a property changes, and the kind's operation after a click.

#include "platform/resources/ResourceKind.h"
#include "ui/TrDBAction.h"
#include "ui/TrDBOptionSet.h"

#include <QKeySequence>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QDialog;
class TrDBActionLink;

namespace ds {
class DataLink;
class DataSource;
class Field;
} // namespace ds

class TrDBButtonCore
{
public:
    using ActionHandler = std::function<void(QObject *sender)>;
    using ActiveChangedHandler =
        std::function<void(QObject *sender, ds::DataLink *link, bool &enabled)>;

    explicit TrDBButtonCore(QAbstractButton *button);
    ~TrDBButtonCore();
    TrDBButtonCore(const TrDBButtonCore &) = delete;
    TrDBButtonCore &operator=(const TrDBButtonCore &) = delete;

    TrDBAction kind() const { return m_kind; }
    // Takes the kind's picture and hint where they were left at the old kind's (or empty),
    // and its Positive and Negative. Returns the old kind.
    TrDBAction setKind(TrDBAction kind);

    ds::DataSource *dataSource() const;
    void setDataSource(ds::DataSource *source);
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name);
    ds::Field *field() const;
    ds::DataSource *controlDataSource() const;
    void setControlDataSource(ds::DataSource *source);
    QString controlDataField() const { return m_controlDataField; }
    void setControlDataField(const QString &name);
    TrDBOptionSet positive() const { return m_positive; }
    void setPositive(TrDBOptionSet options);
    TrDBOptionSet negative() const { return m_negative; }
    void setNegative(TrDBOptionSet options);
    TrDBOptionSet controlPositive() const { return m_controlPositive; }
    void setControlPositive(TrDBOptionSet options);
    TrDBOptionSet controlNegative() const { return m_controlNegative; }
    void setControlNegative(TrDBOptionSet options);

    QString glyphResource() const { return m_glyphResource; }
    void setGlyphResource(const QString &name);
    resources::ResourceKind glyphResKind() const { return m_glyphResKind; }
    void setGlyphResKind(resources::ResourceKind kind);
    QString hint() const;
    void setHint(const QString &hint);

    // The dialog result given when the button is clicked (0: none).
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    void setAfterAction(ActionHandler handler) { m_afterAction = std::move(handler); }
    void setActiveChanged(ActiveChangedHandler handler);

    // Keeps the button's own reaction to a click behind every other handler of its clicked
    // signal; the button calls it from connectNotify.
    void keepClickLast();

    bool updateEnabled();
    // After the button's own click handlers: the modal result, then (with a data source) the
    // kind's operation and, when it was done, AfterAction. Returns whether it was done.
    bool clicked();

private:
    void loadGlyph();

    QAbstractButton *m_button;
    TrDBAction m_kind = tbaCustom;
    QString m_dataField, m_controlDataField;
    TrDBOptionSet m_positive, m_negative, m_controlPositive, m_controlNegative;
    QString m_glyphResource;
    resources::ResourceKind m_glyphResKind = resources::ResourceKind::Bitmap;
    int m_modalResult = 0;
    ActionHandler m_afterAction;
    ActiveChangedHandler m_activeChanged;
    std::unique_ptr<TrDBActionLink> m_link, m_controlLink;
    QMetaObject::Connection m_clickConnection;
    bool m_evaluating = false;
    bool m_reconnecting = false;
};
