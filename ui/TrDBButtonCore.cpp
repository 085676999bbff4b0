/*
 * Drives a button from one data source and an optional second one. A change of a link, a field
 * name, a condition or the active-changed handler runs updateEnabled, which works out the state
 * and applies it to the button. A click ends in clicked, which gives the modal result and then
 * hands the dataset, field and kind to DataSetAction. The button is held by a plain pointer and
 * must stay alive while the core uses it.
 */
#include "ui/TrDBButtonCore.h"
#include "platform/errors/ErrorBoundary.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/errors/AbortError.h"
#include "ui/DBActionCondition.h"
#include "ui/DBActionPictures.h"
#include "ui/DataSetAction.h"
#include "ui/TrDBActionDefaults.h"
#include "ui/TrDBActionLink.h"

#include <QAbstractButton>
#include <QDialog>

TrDBButtonCore::TrDBButtonCore(QAbstractButton *button)
    : m_button(button), m_link(std::make_unique<TrDBActionLink>([this] { updateEnabled(); })),
      m_controlLink(std::make_unique<TrDBActionLink>([this] { updateEnabled(); }))
{
    // No data source is set yet, so the button starts disabled until updateEnabled finds the
    // conditions met.
    m_button->setEnabled(false);
    keepClickLast();
}

TrDBButtonCore::~TrDBButtonCore() = default;

TrDBAction TrDBButtonCore::setKind(TrDBAction kind)
{
    const TrDBAction oldKind = m_kind;
    const TrDBActionDefault &old = DBActionDefault(oldKind);
    const TrDBActionDefault &now = DBActionDefault(kind);
    m_kind = kind;
    if (m_glyphResource.isEmpty() || m_glyphResource == old.buttonPicture)
        setGlyphResource(now.buttonPicture);
    if (hint().isEmpty() || hint() == old.hint)
        setHint(now.hint);
    // Both conditions are overwritten even where a caller had set them, so a caller's own must be
    // set after the kind. They are assigned directly to have one evaluation see the new pair.
    m_positive = now.positive;
    m_negative = now.negative;
    updateEnabled();
    return oldKind;
}

ds::DataSource *TrDBButtonCore::dataSource() const
{
    return m_link->dataSource();
}

void TrDBButtonCore::setDataSource(ds::DataSource *source)
{
    m_link->setDataSource(source);
    updateEnabled();
}

void TrDBButtonCore::setDataField(const QString &name)
{
    m_dataField = name;
    updateEnabled();
}

ds::Field *TrDBButtonCore::field() const
{
    return DBConditionField(dataSource(), m_dataField);
}

ds::DataSource *TrDBButtonCore::controlDataSource() const
{
    return m_controlLink->dataSource();
}

void TrDBButtonCore::setControlDataSource(ds::DataSource *source)
{
    m_controlLink->setDataSource(source);
    updateEnabled();
}

void TrDBButtonCore::setControlDataField(const QString &name)
{
    m_controlDataField = name;
    updateEnabled();
}

void TrDBButtonCore::setPositive(TrDBOptionSet options)
{
    m_positive = options;
    updateEnabled();
}

void TrDBButtonCore::setNegative(TrDBOptionSet options)
{
    m_negative = options;
    updateEnabled();
}

void TrDBButtonCore::setControlPositive(TrDBOptionSet options)
{
    m_controlPositive = options;
    updateEnabled();
}

void TrDBButtonCore::setControlNegative(TrDBOptionSet options)
{
    m_controlNegative = options;
    updateEnabled();
}

void TrDBButtonCore::setGlyphResource(const QString &name)
{
    m_glyphResource = name;
    loadGlyph();
}

void TrDBButtonCore::setGlyphResKind(resources::ResourceKind kind)
{
    m_glyphResKind = kind;
    loadGlyph();
}

void TrDBButtonCore::loadGlyph()
{
    m_button->setIcon(DBButtonGlyph(m_glyphResource, m_glyphResKind));
}

QString TrDBButtonCore::hint() const
{
    return m_button->toolTip();
}

void TrDBButtonCore::setHint(const QString &hint)
{
    m_button->setToolTip(hint);
    m_button->setStatusTip(hint);
}

void TrDBButtonCore::setActiveChanged(ActiveChangedHandler handler)
{
    m_activeChanged = std::move(handler);
    updateEnabled();
}

void TrDBButtonCore::keepClickLast()
{
    // The connect below makes the button's connectNotify call back into this method; the flag ends
    // that recursion.
    if (m_reconnecting)
        return;
    m_reconnecting = true;
    // Qt runs direct connections in the order they were made, so dropping and remaking this one
    // moves it to the end.
    QObject::disconnect(m_clickConnection);
    // The button's boundary: a silent abort ends here, other errors go to the error window.
    m_clickConnection = QObject::connect(m_button, &QAbstractButton::clicked, m_button,
                                         GuardedSlot([this] { clicked(); }));
    m_reconnecting = false;
}

bool TrDBButtonCore::updateEnabled()
{
    // A handler that changes a property of the button comes back here; the nested call reports the
    // present state instead of evaluating again.
    if (m_evaluating)
        return m_button->isEnabled();
    m_evaluating = true;
    bool enabled = false;
    try {
        enabled =
            DBConditionPasses(dataSource(), m_dataField, m_positive, m_negative) &&
            (!controlDataSource() || DBConditionPasses(controlDataSource(), m_controlDataField,
                                                       m_controlPositive, m_controlNegative));
        // The handler gets the flag by reference and can only veto: it is not asked when a
        // condition has already failed.
        if (enabled && m_activeChanged)
            m_activeChanged(m_button, m_link.get(), enabled);
    } catch (...) {
        // Left set after an error, the flag would make later calls return early and freeze the
        // button's state.
        m_evaluating = false;
        throw;
    }
    m_evaluating = false;
    if (enabled != m_button->isEnabled())
        m_button->setEnabled(enabled);
    return enabled;
}

bool TrDBButtonCore::clicked()
{
    // The modal result needs no data source. done() returns here, so the kind's operation still
    // runs after the dialog is closed.
    if (m_modalResult != 0)
        if (auto *dialog = qobject_cast<QDialog *>(m_button->window()))
            dialog->done(m_modalResult);
    ds::DataSource *source = dataSource();
    if (!source)
        return false;
    const bool done = DataSetAction(source->dataset(), field(), m_kind);
    // A custom kind gets no AfterAction, even when DataSetAction reports it as done.
    if (done && m_kind != tbaCustom && m_afterAction)
        m_afterAction(m_button);
    return done;
}
