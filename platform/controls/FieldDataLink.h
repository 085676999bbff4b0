#pragma once
// The link of one control to one field of a data source: tells the control when to show the
// field anew, when editing starts or ends and when to write its pending value (before a post),
// says whether the user may change the field now, and starts editing for the control.

#include "platform/dataset/DataLink.h"
#include "platform/dataset/Listeners.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace ds {
class Field;
}

namespace ctl {

class FieldDataLink : public ds::DataLink
{
public:
    explicit FieldDataLink(QWidget *control = nullptr);

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    // The bound field while the data source is active and the dataset has it, else nullptr.
    ds::Field *field() const;
    QWidget *control() const { return m_control; }
    void setControl(QWidget *control) { m_control = control; }

    // Whether the field can be changed at all: the link is active, the field exists, is no
    // calculated field, is not read-only and its dataset can be modified.
    bool canModify() const;
    // Whether the user may change the field now: it can be modified, and the dataset is being
    // edited or is browsing through a data source that starts editing on typing (autoEdit).
    bool canEdit() const;
    // Starts editing when needed and allowed; true when the field can be written afterwards.
    // Errors of the dataset's own rules (a before-edit abort, a server error) pass through.
    bool edit();

    // The listeners of the link (ds::Listeners: in the order added, never replaced).
    // The field's value or the whole record changed (also: scrolled, opened, closed, posted,
    // cancelled): the control shows the field anew and drops what was typed.
    ds::Listeners<> onDataChange;
    // Editing began or ended, or the link became active or inactive.
    ds::Listeners<> onEditingChange;
    ds::Listeners<> onActiveChange;
    // Before a post: the control writes its pending value (throws to refuse the post).
    ds::Listeners<> onUpdateData;

protected:
    void activeChanged() override;
    void editingChanged() override;
    void stateChanged() override;
    void recordChanged(ds::Field *field) override;
    void dataSetScrolled(int distance) override;
    void layoutChanged() override;
    void updateData() override;
    void focusControl(ds::Field *field) override;

private:
    bool concerns(const ds::Field *changed) const;

    QString m_fieldName;
    QPointer<QWidget> m_control;
};

} // namespace ctl
