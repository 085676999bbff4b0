#pragma once
// A data action of the main window (a menu item and tool button acting on the active child
// window's data): takes caption, hint, shortcut and picture from its kind, enables itself from
// the state of its dataset (re-evaluated on every change of the data and whenever the
// application goes idle) and performs the kind's operation through DataSetAction.

#include "ui/TrDBAction.h"
#include "ui/TrDBOptionSet.h"

#include <QAction>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace ds {
class DataLink;
class DataSource;
class Field;
} // namespace ds

class TrDBActionLink;

class TrDBActions : public QAction
{
    Q_OBJECT
    Q_PROPERTY(TrDBAction Kind READ kind WRITE setKind)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString ControlDataField READ controlDataField WRITE setControlDataField)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QKeySequence ShortCut READ shortCut WRITE setShortCut)
    Q_PROPERTY(int ImageIndex READ imageIndex WRITE setImageIndex)
    Q_PROPERTY(QString Category READ category)

public:
    using ActionHandler = std::function<void(QObject *sender)>;
    // The handler may clear `enabled`; it is called only when the action would be enabled.
    using ActiveChangedHandler =
        std::function<void(QObject *sender, ds::DataLink *link, bool &enabled)>;

    explicit TrDBActions(QObject *parent = nullptr);
    ~TrDBActions() override;

    TrDBAction kind() const { return m_kind; }
    // Takes the new kind's hint, caption and shortcut where they were left at the old kind's
    // (or empty), and always its picture index, Positive and Negative.
    void setKind(TrDBAction kind);

    ds::DataSource *dataSource() const;
    void setDataSource(ds::DataSource *source);
    QString dataField() const { return m_dataField; }
    void setDataField(const QString &name);
    // The field DataField names, null when none.
    ds::Field *field() const;
    TrDBOptionSet positive() const { return m_positive; }
    void setPositive(TrDBOptionSet options);
    TrDBOptionSet negative() const { return m_negative; }
    void setNegative(TrDBOptionSet options);

    // A second, optional condition on another data source.
    ds::DataSource *controlDataSource() const;
    void setControlDataSource(ds::DataSource *source);
    QString controlDataField() const { return m_controlDataField; }
    void setControlDataField(const QString &name);
    TrDBOptionSet controlPositive() const { return m_controlPositive; }
    void setControlPositive(TrDBOptionSet options);
    TrDBOptionSet controlNegative() const { return m_controlNegative; }
    void setControlNegative(TrDBOptionSet options);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    // The hint shows as the status tip and the tool tip.
    QString hint() const { return statusTip(); }
    void setHint(const QString &hint);
    QKeySequence shortCut() const { return shortcut(); }
    void setShortCut(const QKeySequence &key) { setShortcut(key); }
    // The glyph of the data picture strip "RTB_DB" shown as the icon (-1: none).
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    QString category() const { return QStringLiteral("Kestrel DB"); }

    // BeforeAction may cancel the action by the silent abort (Abort()).
    void setBeforeAction(ActionHandler handler) { m_beforeAction = std::move(handler); }
    void setAfterAction(ActionHandler handler) { m_afterAction = std::move(handler); }
    void setActiveChanged(ActiveChangedHandler handler);

    // Evaluates the enabled state now and applies it; returns it.
    bool updateEnabled();
    // Runs the action as a trigger does: BeforeAction, then (with a data source) the kind's
    // operation and, when it was done, AfterAction. Returns whether the operation was done;
    // a silent abort of BeforeAction returns false. Other errors reach the caller.
    bool execute();

private:
    bool evaluate();

    TrDBAction m_kind = tbaCustom;
    QString m_dataField;
    TrDBOptionSet m_positive, m_negative;
    QString m_controlDataField;
    TrDBOptionSet m_controlPositive, m_controlNegative;
    int m_imageIndex = -1;
    ActionHandler m_beforeAction, m_afterAction;
    ActiveChangedHandler m_activeChanged;
    std::unique_ptr<TrDBActionLink> m_link, m_controlLink;
    QMetaObject::Connection m_sourceGone, m_controlSourceGone;
    bool m_evaluating = false;
};
