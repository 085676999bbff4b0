#pragma once
// A date edit bound to a date field (see DateEdit for typing and the calendar, DBEdit for the
// binding): an empty edit makes the field null; a chosen day is written at once.

#include "platform/controls/DateEdit.h"

#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class FieldDataLink;

class DBDateEdit : public DateEdit
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    ~DBDateEdit() override;

    ds::DataSource *dataSource() const;
    void setDataSource(ds::DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);
    ds::Field *field() const;
    FieldDataLink *dataLink() const { return m_link.get(); }

protected:
    QDate storedDate() const override;
    void storeDate(const QDate &date) override;
    bool inputAllowed() const override;
    bool beginInput() override;

private:
    std::unique_ptr<FieldDataLink> m_link;
};

} // namespace ctl
