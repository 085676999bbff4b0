#pragma once
// The data edit: a one-line edit bound to a field of a data source. Shows the field's display
// text (its edit text while focused), follows scrolling and changes of the record, writes the
// typed text into the field when the user leaves it, presses Enter or the record is posted
// (an empty text makes the field null), refuses a text the field cannot hold (keeping it), and
// is read-only while the field cannot be changed or the dataset is browsing through a data
// source that does not start editing on typing. The text is limited to a string field's size.
//
// Edits that rework a name or code before it is stored (trimming, capitals) override
// adjustInput, which sees the typed text each time it is taken.

#include "platform/controls/FieldBinding.h"
#include "platform/controls/InputEdit.h"

#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class DBEdit : public InputEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    ~DBEdit() override;

protected:
    QString valueText(bool forEditing) const override;
    QString checkInput(const QString &text) const override;
    void takeInput(const QString &text) override;
    bool inputAllowed() const override;
    bool beginInput() override;

private:
    void dataSourceChanged() override;
    void fieldChanged();
};

} // namespace ctl
