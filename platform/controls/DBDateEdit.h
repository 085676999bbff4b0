#pragma once
// A date edit bound to a date field (see DateEdit for typing and the calendar, DBEdit for the
// binding): an empty edit makes the field null; a chosen day is written at once.

#include "platform/controls/DateEdit.h"
#include "platform/controls/FieldBinding.h"

#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class DBDateEdit : public DateEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    ~DBDateEdit() override;

protected:
    QDate storedDate() const override;
    void storeDate(const QDate &date) override;
    bool inputAllowed() const override;
    bool beginInput() override;

private:
    void dataSourceChanged() override;
};

} // namespace ctl
