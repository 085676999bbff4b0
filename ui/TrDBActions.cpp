/*
 * Keeps an action enabled exactly when its data allow it, and runs the record operation when
 * triggered. Two links, one for the data source and one for an optional controlling source, report
 * changes to updateEnabled, as do the property setters and the idle hook. That calls evaluate,
 * which checks the conditions of both sources and then asks the optional handler. Triggering goes
 * through execute, which wraps the dataset operation in the before and after handlers.
 */
#include "ui/TrDBActions.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/errors/AbortError.h"
#include "platform/errors/ErrorBoundary.h"
#include "ui/DBActionCondition.h"
#include "ui/DBActionPictures.h"
#include "ui/DataSetAction.h"
#include "ui/TrDBActionDefaults.h"
#include "ui/TrDBActionLink.h"

#include <QAbstractEventDispatcher>

TrDBActions::TrDBActions(QObject *parent)
    : QAction(parent), m_link(std::make_unique<TrDBActionLink>([this] { updateEnabled(); })),
      m_controlLink(std::make_unique<TrDBActionLink>([this] { updateEnabled(); }))
{
    setEnabled(false);
    // The command's boundary: a silent abort (a rule that has asked and been refused) ends
    // here, other errors go to the program's error window.
    connect(this, &QAction::triggered, this, GuardedSlot([this] { execute(); }));
    // The user interface re-evaluates its actions whenever it has nothing else to do; an
    // action whose data cannot say is off.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            try {
                updateEnabled();
            } catch (...) {
                setEnabled(false);
            }
        });
}

TrDBActions::~TrDBActions() = default;

// Caption, hint and shortcut are replaced only where they still hold the old kind's default, so
// going from tbaFirst to tbaLast turns "&Первая" into "Послед&няя" but leaves a caption set by
// hand. The picture and both condition sets are always overwritten, so custom conditions must be
// set after the kind.
void TrDBActions::setKind(TrDBAction kind)
{
    const TrDBActionDefault &old = DBActionDefault(m_kind);
    const TrDBActionDefault &now = DBActionDefault(kind);
    m_kind = kind;
    if (hint().isEmpty() || hint() == old.hint)
        setHint(now.hint);
    if (caption().isEmpty() || caption() == objectName() || caption() == old.caption)
        setCaption(now.caption);
    if (shortCut() == old.key)
        setShortCut(now.key);
    setImageIndex(now.imageIndex);
    m_positive = now.positive;
    m_negative = now.negative;
    updateEnabled();
}

ds::DataSource *TrDBActions::dataSource() const
{
    return m_link->dataSource();
}

void TrDBActions::setDataSource(ds::DataSource *source)
{
    // Drops the watch on the former source, whose destruction no longer concerns this action.
    disconnect(m_sourceGone);
    m_link->setDataSource(source);
    // Queued, so the evaluation runs from the event loop after the source's destructor has
    // finished, not in the middle of it.
    if (source)
        m_sourceGone = connect(
            source, &QObject::destroyed, this, [this] { updateEnabled(); }, Qt::QueuedConnection);
    updateEnabled();
}

void TrDBActions::setDataField(const QString &name)
{
    m_dataField = name;
    updateEnabled();
}

ds::Field *TrDBActions::field() const
{
    // Resolved by name at each call, so no field pointer is kept between calls.
    return DBConditionField(dataSource(), m_dataField);
}

void TrDBActions::setPositive(TrDBOptionSet options)
{
    m_positive = options;
    updateEnabled();
}

void TrDBActions::setNegative(TrDBOptionSet options)
{
    m_negative = options;
    updateEnabled();
}

ds::DataSource *TrDBActions::controlDataSource() const
{
    return m_controlLink->dataSource();
}

void TrDBActions::setControlDataSource(ds::DataSource *source)
{
    disconnect(m_controlSourceGone);
    m_controlLink->setDataSource(source);
    if (source)
        m_controlSourceGone = connect(
            source, &QObject::destroyed, this, [this] { updateEnabled(); }, Qt::QueuedConnection);
    updateEnabled();
}

void TrDBActions::setControlDataField(const QString &name)
{
    m_controlDataField = name;
    updateEnabled();
}

void TrDBActions::setControlPositive(TrDBOptionSet options)
{
    m_controlPositive = options;
    updateEnabled();
}

void TrDBActions::setControlNegative(TrDBOptionSet options)
{
    m_controlNegative = options;
    updateEnabled();
}

void TrDBActions::setHint(const QString &hint)
{
    setStatusTip(hint);
    setToolTip(hint);
}

void TrDBActions::setImageIndex(int index)
{
    // An unchanged index is skipped, unless it should have a picture and the icon is still null;
    // then loading is tried again.
    if (index == m_imageIndex && !(index >= 0 && icon().isNull()))
        return;
    m_imageIndex = index;
    setIcon(DBActionStripIcon(index));
}

void TrDBActions::setActiveChanged(ActiveChangedHandler handler)
{
    m_activeChanged = std::move(handler);
    updateEnabled();
}

bool TrDBActions::evaluate()
{
    if (!DBConditionPasses(dataSource(), m_dataField, m_positive, m_negative))
        return false;
    // The controlling source counts only when one is set; without it its conditions are ignored.
    if (controlDataSource() && !DBConditionPasses(controlDataSource(), m_controlDataField,
                                                  m_controlPositive, m_controlNegative))
        return false;
    // The handler is asked last and only after the conditions pass, so it can switch the action
    // off but cannot switch it on against them.
    bool enabled = true;
    if (m_activeChanged)
        m_activeChanged(this, m_link.get(), enabled);
    return enabled;
}

bool TrDBActions::updateEnabled()
{
    // A handler may call a setter that leads back here; the nested call returns the present state
    // instead of recursing without end.
    if (m_evaluating)
        return isEnabled();
    m_evaluating = true;
    bool enabled = false;
    try {
        enabled = evaluate();
    } catch (...) {
        // Cleared before rethrowing, or each later call would take itself for a nested one and the
        // state would freeze.
        m_evaluating = false;
        throw;
    }
    m_evaluating = false;
    if (enabled != isEnabled())
        setEnabled(enabled);
    return enabled;
}

bool TrDBActions::execute()
{
    try {
        if (m_beforeAction)
            m_beforeAction(this);
    } catch (const AbortError &) {
        return false;
    }
    // Read after the before handler, so a source changed there is the one used. Without a source
    // nothing runs, not even for tbaCustom.
    ds::DataSource *source = dataSource();
    if (!source)
        return false;
    const bool done = DataSetAction(source->dataset(), field(), m_kind);
    // The after handler runs only when the operation reports success, and not for tbaCustom.
    if (done && m_kind != tbaCustom && m_afterAction)
        m_afterAction(this);
    return done;
}
