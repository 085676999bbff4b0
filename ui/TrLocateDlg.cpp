/*
 * Runs record searches over the data set of a grid or data source and carries the search state
 * from one run to the next. Both setters and ExecuteFind go through followDataset, which drops
 * that state once the data set has changed. ExecuteFind fills a modal dialog from the stored
 * state, runs it, goes back to the starting record unless something was found, and stores the
 * dialog's values for the next run. The find controls are enabled only while the data set is open
 * and not being edited.
 */
#include "ui/TrLocateDlg.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"
#include "platform/resources/ApplicationTitle.h"
#include "ui/TrCommonFindDlg.h"
#include "ui/TrDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>

namespace {

// Fields whose values are no text a user could type: binary data, text blobs, pictures.
bool offerable(const ds::Field *field, bool onlyVisible)
{
    if (onlyVisible && !field->isVisible())
        return false;
    switch (field->type()) {
    case ds::FieldType::Unknown:
    case ds::FieldType::Memo:
    case ds::FieldType::Blob:
        return false;
    default:
        return true;
    }
}

void showBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

// The data set's controls stop following it for the time of a search.
class ControlsOff
{
public:
    // The destructor undoes this call, so the controls follow the data set again even when
    // ExecuteFind leaves by an exception.
    explicit ControlsOff(ds::Dataset &data) : m_data(data) { m_data.disableControls(); }
    ~ControlsOff() { m_data.enableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

private:
    ds::Dataset &m_data;
};

} // namespace

TrLocateDlg::TrLocateDlg(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("LocateDlg"));
}

ds::DataSource *TrLocateDlg::dataSource() const
{
    if (m_grid)
        return m_grid->dataSource();
    return m_source;
}

void TrLocateDlg::setDataSource(ds::DataSource *source)
{
    m_source = source;
    m_grid = nullptr;
    followDataset();
}

void TrLocateDlg::setDBGrid(TrDBGrid *grid)
{
    m_grid = grid;
    m_source = nullptr;
    followDataset();
}

void TrLocateDlg::setMaxBufferItems(int items)
{
    // A negative count is ignored and the former one stays; 0 is accepted.
    if (items >= 0)
        m_maxBufferItems = items;
}

ds::Dataset *TrLocateDlg::dataset() const
{
    const ds::DataSource *source = dataSource();
    return source ? source->dataset() : nullptr;
}

void TrLocateDlg::followDataset()
{
    ds::Dataset *now = dataset();
    // The QPointer goes null when its data set is destroyed, so a new set counts as a change even
    // at the same address.
    if (now != m_searched) {
        // What was sought in one table means nothing in another; the history stays.
        m_searched = now;
        m_lastField.clear();
        m_lastText.clear();
        m_previousSearch = false;
        m_lastPosition = ds::Bookmark();
    }
    updateControls();
}

void TrLocateDlg::updateControls()
{
    const bool available = searchAvailable();
    // Set by property name, so that the control may be an action as well as a widget.
    if (FindControl)
        FindControl->setProperty("enabled", available);
    if (NextControl)
        NextControl->setProperty("enabled", available && m_previousSearch);
}

bool TrLocateDlg::searchAvailable() const
{
    const ds::Dataset *data = dataset();
    return data && data->isActive() && !data->isEditing();
}

QList<QPair<QString, ds::Field *>> TrLocateDlg::offeredFields() const
{
    QList<QPair<QString, ds::Field *>> fields;
    ds::Dataset *data = dataset();
    if (!data)
        return fields;
    // Columns are offered in grid order under their own titles, or the field's label where the
    // title is blank; a column without a field in the data set is skipped.
    if (m_grid) {
        for (const TrDBGridColumn &column : m_grid->columns()) {
            ds::Field *field = data->findField(column.fieldName);
            if (!field || !offerable(field, OnlyVisible))
                continue;
            QString caption = column.title.trimmed();
            if (caption.isEmpty())
                caption = field->displayLabel().trimmed();
            if (!caption.isEmpty())
                fields.append({caption, field});
        }
    }
    // Reached without a grid, and also when no column gave a field that can be offered.
    if (fields.isEmpty()) {
        for (ds::Field *field : data->fields()) {
            if (!offerable(field, OnlyVisible))
                continue;
            const QString caption = field->displayLabel().trimmed();
            if (!caption.isEmpty())
                fields.append({caption, field});
        }
    }
    return fields;
}

void TrLocateDlg::ExecuteFind(bool find)
{
    // The source may have been given another data set since the last call, so the stored state is
    // checked before it is used.
    followDataset();
    if (!searchAvailable())
        throw EAnyError(QStringLiteral("Ошибка поиска:"), QString(),
                        QStringLiteral("Поиск недоступен."));
    if (!find && !m_previousSearch) {
        showBox(QMessageBox::Critical, QStringLiteral("Необходимо провести первый поиск."));
        return;
    }
    ds::Dataset &data = *dataset();
    TrCommonFindDlg dialog(&data, qobject_cast<QWidget *>(parent())
                                      ? qobject_cast<QWidget *>(parent())
                                      : QApplication::activeWindow());
    m_dialog = &dialog;
    ControlsOff controlsOff(data);
    dialog.setFields(offeredFields(), m_lastField);
    dialog.setMaxBufferItems(m_maxBufferItems);
    dialog.setHistory(m_history);
    dialog.setText(m_lastText);
    dialog.FindAtEntry->setChecked(AtEntry);
    // The box's state goes in here and comes back below as m_caseInsensitive without negation,
    // whatever its name suggests.
    dialog.CaseSens->setChecked(m_caseInsensitive);
    dialog.setContinuing(!find);

    const ds::Bookmark start = data.bookmark();
    // True only while the data set still stands on the record where the last run ended. The
    // bookmark must pass the null and validity tests before it is compared.
    if (!find)
        dialog.setStartAfterCurrent(!m_lastPosition.isNull() &&
                                    data.bookmarkValid(m_lastPosition) &&
                                    data.compareBookmarks(start, m_lastPosition) == 0);
    emit dialogCreated(&dialog);
    dialog.exec();
    m_dialog = nullptr;

    const TrCommonFindDlg::FindResult result = dialog.result();
    // Needed before the failure is thrown below, so that an error also leaves the user on the
    // record where the search began.
    if (result != TrCommonFindDlg::FindResult::Found && !start.isNull())
        data.gotoBookmark(start);
    // Field, text and history of the earlier run survive a failure, but find next stays off until
    // a new first search.
    if (dialog.failure()) {
        m_previousSearch = false;
        updateControls();
        std::rethrow_exception(dialog.failure());
    }
    if (result == TrCommonFindDlg::FindResult::NotFound)
        showBox(QMessageBox::Information,
                QStringLiteral("Подстрока \"%1\" в поле \"%2\" не найдена.")
                    .arg(dialog.ValueBox->currentText(), dialog.FieldBox->currentText()));

    // After a search without a hit this is the starting record, since the cursor has been put back
    // by now.
    m_lastPosition = data.bookmark();
    m_caseInsensitive = dialog.CaseSens->isChecked();
    m_lastField = dialog.fieldCaption();
    m_lastText = dialog.text();
    // A text that was not found can still be sought again; cancelling, even a repeated search, or
    // an empty text turns find next off.
    m_previousSearch = result != TrCommonFindDlg::FindResult::Cancelled &&
                       result != TrCommonFindDlg::FindResult::None && !m_lastText.isEmpty();
    m_history = dialog.history();
    AtEntry = dialog.FindAtEntry->isChecked();
    updateControls();
}
