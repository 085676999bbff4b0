/*
 * Keeps a grid's column setup in step with the registry. A data link reports when the dataset
 * becomes active; the settings key is then recomputed and the values stored under it are applied
 * to the grid. The setup dialog works on the grid itself, and its result decides whether the
 * grid's state is stored, reset or put back. A shared flag records whether stored settings shape
 * the grid, and the next load or reset relies on it.
 */
#include "ui/TrSetupFields.h"

#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"
#include "platform/registry/Registry.h"
#include "ui/ColumnSettingsValue.h"
#include "ui/TrDBGrid.h"
#include "ui/TrDualListFldDlg.h"

class TrSetupLink : public ds::DataLink
{
public:
    explicit TrSetupLink(TrSetupFields *owner) : m_owner(owner) {}

protected:
    void activeChanged() override
    {
        // Closing is ignored, so the columns stay until the next opening replaces them.
        if (active())
            m_owner->datasetOpened();
    }

private:
    // Not owned; the owner holds this link through a unique_ptr, so the pointer outlives it.
    TrSetupFields *m_owner;
};

namespace {

// A stored value as text: strings as they are, numbers written by hand or imported as such.
QString readText(const registry::Registry &reg, const QString &name)
{
    const auto value = reg.value(name);
    if (!value)
        return {};
    if (value->isString())
        return value->text();
    if (value->isInteger())
        return QString::number(value->number());
    // Other value types read as empty text, just like a missing value.
    return {};
}

} // namespace

TrSetupFields::TrSetupFields(QObject *parent)
    : QObject(parent), m_link(std::make_unique<TrSetupLink>(this))
{}

// Defined here because unique_ptr needs the complete TrSetupLink to delete it, and the header only
// declares that class.
TrSetupFields::~TrSetupFields() = default;

ds::DataSource *TrSetupFields::dataSource() const
{
    return m_link->dataSource();
}

void TrSetupFields::setDataSource(ds::DataSource *source)
{
    m_link->setDataSource(source);
    computeSettingsKey();
}

ds::Dataset *TrSetupFields::dataset() const
{
    // Null while the dataset is closed, which callers use as their test for an open one.
    return m_link->active() ? m_link->dataset() : nullptr;
}

void TrSetupFields::computeSettingsKey()
{
    if (m_regKey.isEmpty()) {
        m_settingsKey.clear();
        m_hasStored = false;
        return;
    }
    QString key = m_regKey;
    if (!key.endsWith(QLatin1Char('\\')) && !key.endsWith(QLatin1Char(':')))
        key += QLatin1Char('\\');
    if (m_grid)
        key += m_grid->objectName();
    // Goes through the source, not dataset(), so a closed dataset is named too: "App", "Grid1" and
    // "Orders" give "App\Grid1;Orders".
    if (ds::DataSource *src = dataSource())
        if (ds::Dataset *d = src->dataset())
            key += QLatin1Char(';') + d->objectName();
    m_settingsKey = key;
    registry::Registry reg;
    m_hasStored = reg.keyExists(m_settingsKey);
}

void TrSetupFields::setRegKey(const QString &key)
{
    const bool changed = key != m_regKey;
    m_regKey = key;
    computeSettingsKey();
    if (changed && !key.isEmpty() && dataset())
        datasetOpened();
}

void TrSetupFields::datasetOpened()
{
    // Must come before loadSetup, which resets the flag and returns without touching the grid when
    // nothing is stored; the previous settings' columns would then remain.
    if (m_customInEffect && m_grid)
        m_grid->clearColumns();
    computeSettingsKey();
    loadSetup();
}

void TrSetupFields::loadSetup()
{
    m_customInEffect = false;
    ds::Dataset *d = dataset();
    if (!m_grid || !d || m_settingsKey.isEmpty())
        return;
    registry::Registry reg;
    if (!reg.keyExists(m_settingsKey) || !reg.openKey(m_settingsKey, false))
        return;
    const QStringList names = reg.valueNames();
    // Any value counts, even if no column results from it.
    m_customInEffect = !names.isEmpty();
    m_grid->setRowSelect(readText(reg, QStringLiteral("RowSelect")) == QLatin1String("1"));
    if (!names.isEmpty()) {
        QList<TrDBGridColumn> columns;
        for (const QString &name : names) {
            const ds::Field *f = d->findField(name);
            if (!f)
                continue; // "FixedCols", "RowSelect", ... and fields no longer there
            // Two values may resolve to the same field; the first one wins.
            bool duplicate = false;
            for (const TrDBGridColumn &c : std::as_const(columns))
                duplicate = duplicate || c.fieldName.compare(f->name(), Qt::CaseInsensitive) == 0;
            if (duplicate)
                continue;
            TrDBGridColumn c = DecodeColumnSettings(readText(reg, name), m_grid->defaultColumn(f));
            c.fieldName = f->name();
            columns << c;
        }
        if (columns.isEmpty())
            m_grid->clearColumns();
        else
            m_grid->setColumns(columns);
    }
    if (reg.valueExists(QStringLiteral("FixedCols")))
        m_grid->setFixedCols(readText(reg, QStringLiteral("FixedCols")).trimmed().toInt());
    bool ok = false;
    const int height = readText(reg, QStringLiteral("DefaultRowHeight")).trimmed().toInt(&ok);
    // Missing, non-numeric, zero or negative heights give 17; "24" gives 24.
    m_grid->setDefaultRowHeight(ok && height > 0 ? height : 17);
}

void TrSetupFields::saveSettings(int fixedCols)
{
    registry::Registry reg;
    reg.openKey(m_settingsKey, true);
    // Old values go first, so that columns since removed do not return on the next load.
    reg.deleteAllValues();
    reg.writeString(QStringLiteral("FixedCols"), QString::number(fixedCols));
    reg.writeString(QStringLiteral("DefaultRowHeight"),
                    QString::number(m_grid->defaultRowHeight()));
    reg.writeString(QStringLiteral("RowSelect"),
                    m_grid->rowSelect() ? QStringLiteral("1") : QStringLiteral("0"));
    for (const TrDBGridColumn &c : m_grid->columns())
        reg.writeString(c.fieldName, EncodeColumnSettings(c));
    reg.closeKey();
    m_hasStored = true;
}

TrSetupFields::Outcome TrSetupFields::editSetup()
{
    ds::Dataset *d = dataset();
    if (!m_grid || !d || !d->isActive())
        return Cancelled;
    // The grid's columns as they are, made explicit for the dialog to work on.
    const QList<TrDBGridColumn> copy = m_grid->columns();
    // Read before setColumns below, so that it describes the grid as it was before this call.
    const bool customizedBefore = m_grid->columnsCustomized();
    const int fixedBefore = m_grid->fixedCols();
    m_grid->setColumns(copy);
    m_grid->setFixedCols(fixedBefore);

    TrDualListFldDlg dialog(m_grid, m_excludeTag, m_customInEffect, m_grid->window());
    const int result = dialog.exec();

    if (result == TrDualListFldDlg::DefaultsResult) {
        m_grid->setDefaultRowHeight(17);
        if (!m_settingsKey.isEmpty()) {
            registry::Registry reg;
            if (reg.openKey(m_settingsKey, false)) {
                // The key itself stays; without values, loadSetup treats it as not customized.
                reg.deleteAllValues();
                reg.closeKey();
            }
        }
        // Columns that came from stored settings, or were never customized, are dropped; columns
        // customized by other means are put back.
        if (m_customInEffect || !customizedBefore)
            m_grid->clearColumns();
        else
            m_grid->setColumns(copy);
        m_customInEffect = false;
        return DefaultsRestored;
    }
    if (result == QDialog::Accepted && !m_settingsKey.isEmpty()) {
        m_customInEffect = true;
        saveSettings(dialog.fixedCount());
        m_grid->setFixedCols(dialog.fixedCount());
        if (m_grid->columns().isEmpty())
            m_grid->clearColumns(); // what loading these settings shows
        return Saved;
    }
    // Also reached when the dialog was accepted without a settings key: there is nowhere to store,
    // so the dialog's column changes are undone.
    m_grid->clearColumns();
    if (m_customInEffect || customizedBefore)
        m_grid->setColumns(copy);
    m_grid->setFixedCols(fixedBefore);
    return Cancelled;
}
