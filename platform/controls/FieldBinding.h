#pragma once
// The data source and field of a data-aware control: the one place that forwards them to the
// control's FieldDataLink. A control derives from it beside its widget class and is told of a
// new data source through dataSourceChanged, to show it anew.

#include <QString>
#include <memory>

class QWidget;

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class FieldDataLink;

class FieldBinding
{
public:
    FieldBinding(const FieldBinding &) = delete;
    FieldBinding &operator=(const FieldBinding &) = delete;

    ds::DataSource *dataSource() const;
    void setDataSource(ds::DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);
    // The bound field, nullptr while the data source is inactive or has no such field.
    ds::Field *field() const;
    FieldDataLink *dataLink() const { return m_link.get(); }

protected:
    // The link's control (nullptr: the control attaches itself to the link later).
    explicit FieldBinding(QWidget *control);
    virtual ~FieldBinding();

    // After setDataSource: the control shows the new source's field (or nothing).
    virtual void dataSourceChanged() = 0;

private:
    std::unique_ptr<FieldDataLink> m_link;
};

} // namespace ctl
