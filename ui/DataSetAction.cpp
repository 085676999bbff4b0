/*
 * Carries out one operation kind on a dataset through a single switch. Simple kinds go straight to
 * the dataset, refreshing adds cache clearing and a fallback that reopens the dataset, and the
 * confirmed delete asks the user first. The result tells whether the operation ran, while
 * exceptions pass to the caller.
 */
#include "ui/DataSetAction.h"
#include "platform/resources/ApplicationTitle.h"

#include "platform/dataset/Bookmark.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

// Forgets the cached lookup rows: of the given field only, else of every lookup field whose
// cache is on; then re-reads the dataset. When the re-reading fails the dataset is closed and
// opened again with its controls frozen, and the record that was current is sought again.
void refreshDataset(ds::Dataset &dataset, ds::Field *field)
{
    if (field) {
        // A given field that is not a lookup clears no cache, but the dataset is still re-read
        // below.
        if (field->isLookup())
            dataset.refreshLookupCaches(field);
    } else {
        for (ds::Field *f : dataset.fields())
            if (f->isLookup() && f->lookup().cached)
                dataset.refreshLookupCaches(f);
    }
    const bool wasActive = dataset.isActive();
    // Taken before the refresh, because closing the dataset in the fallback would lose the current
    // position.
    const ds::Bookmark mark = wasActive ? dataset.bookmark() : ds::Bookmark();
    try {
        dataset.refresh();
    } catch (...) {
        // A dataset that was closed is not opened as a side effect; its error goes to the caller.
        if (!wasActive)
            throw;
        dataset.disableControls();
        try {
            dataset.close();
            dataset.open();
            if (!mark.isNull())
                dataset.gotoBookmark(mark);
        } catch (...) {
            // The freeze must be undone on this path too, or the controls would stay disabled
            // after the error.
            dataset.enableControls();
            throw;
        }
        dataset.enableControls();
    }
}

bool confirmDelete()
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), QStringLiteral("Удалить запись?"),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // No is the default, so pressing Enter by habit does not delete the record.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

bool DataSetAction(ds::Dataset *dataset, ds::Field *field, TrDBAction kind)
{
    if (!dataset)
        return false;
    switch (kind) {
    case tbaCustom:
        return false;
    case tbaFirst:
        dataset->first();
        return true;
    case tbaPrior:
        dataset->prior();
        return true;
    case tbaNext:
        dataset->next();
        return true;
    case tbaLast:
        dataset->last();
        return true;
    case tbaRefresh:
        refreshDataset(*dataset, field);
        return true;
    case tbaInsert:
        dataset->insert();
        return true;
    case tbaAppend:
        dataset->append();
        return true;
    // This kind deletes without asking; the question belongs to tbaConfirmDelete.
    case tbaDelete:
        dataset->deleteRecord();
        return true;
    case tbaEdit:
        dataset->edit();
        return true;
    case tbaView:
        // Viewing calls the after-edit handler directly and does not put the dataset into edit
        // state.
        if (!dataset->events.afterEdit)
            return false;
        dataset->events.afterEdit(*dataset);
        return true;
    case tbaPost:
        dataset->post();
        return true;
    case tbaCancel:
        dataset->cancel();
        return true;
    case tbaConfirmDelete:
        if (!confirmDelete())
            return false;
        dataset->deleteRecord();
        return true;
    case tbaNULL:
        if (!field)
            return false;
        // The field is cleared without a call to edit() here, so the dataset's state is left to
        // the field and the caller.
        field->clear();
        return true;
    }
    // Reached only by a value outside the cases above.
    return false;
}
