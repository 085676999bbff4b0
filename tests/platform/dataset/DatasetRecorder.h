/*
 * Turns what a dataset does into a list of short strings, so that a test can compare a whole
 * sequence at once. recordEvents listens on the dataset itself, while RecordingLink hears what a
 * data source passes on to its links. Both only append, so entries stand in call order, and a test
 * clears the list to drop what its setup caused.
 */
#pragma once
// Test helpers: a recorder that hooks every event of a dataset and writes its name into a
// list, and a data link that writes what it hears.

#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"

#include <QStringList>

// The list is held by reference and has to outlive the last event fired. onCalcFields is not
// hooked, so computing fields leaves no entry.
inline void recordEvents(ds::Dataset &d, QStringList &log)
{
    // The returned listener refers to the caller's list, not to this local helper. It keeps name
    // as a bare pointer, which suits the literals passed below.
    auto hook = [&log](const char *name) {
        return [&log, name](ds::Dataset &) { log << QString::fromLatin1(name); };
    };
    d.events.beforeOpen.add(hook("beforeOpen"));
    d.events.afterOpen.add(hook("afterOpen"));
    d.events.beforeClose.add(hook("beforeClose"));
    d.events.afterClose.add(hook("afterClose"));
    d.events.onNewRecord.add(hook("onNewRecord"));
    d.events.beforeInsert.add(hook("beforeInsert"));
    d.events.afterInsert.add(hook("afterInsert"));
    d.events.beforeEdit.add(hook("beforeEdit"));
    d.events.afterEdit.add(hook("afterEdit"));
    d.events.beforePost.add(hook("beforePost"));
    d.events.afterPost.add(hook("afterPost"));
    d.events.beforeCancel.add(hook("beforeCancel"));
    d.events.afterCancel.add(hook("afterCancel"));
    d.events.beforeDelete.add(hook("beforeDelete"));
    d.events.afterDelete.add(hook("afterDelete"));
    d.events.beforeScroll.add(hook("beforeScroll"));
    d.events.afterScroll.add(hook("afterScroll"));
    d.events.beforeRefresh.add(hook("beforeRefresh"));
    d.events.afterRefresh.add(hook("afterRefresh"));
}

class RecordingLink : public ds::DataLink
{
public:
    QStringList log;

protected:
    void activeChanged() override { log << QStringLiteral("active"); }
    void stateChanged() override { log << QStringLiteral("state"); }
    void editingChanged() override { log << QStringLiteral("editing"); }
    void dataSetChanged() override { log << QStringLiteral("dataSetChanged"); }
    void dataSetScrolled(int) override { log << QStringLiteral("scrolled"); }
    // A null field stands for the whole record and is written without a name.
    void recordChanged(ds::Field *f) override
    {
        log << (f ? QStringLiteral("recordChanged:") + f->name() : QStringLiteral("recordChanged"));
    }
    void layoutChanged() override { log << QStringLiteral("layoutChanged"); }
    void rowsInserted(int first, int count) override
    {
        // For example, one row inserted at index 1 reads "rowsInserted:1+1".
        log << QStringLiteral("rowsInserted:%1+%2").arg(first).arg(count);
    }
    void rowsRemoved(int first, int count) override
    {
        log << QStringLiteral("rowsRemoved:%1+%2").arg(first).arg(count);
    }
    void updateData() override { log << QStringLiteral("updateData"); }
};
