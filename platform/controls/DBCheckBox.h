#pragma once
// A check box bound to a field: ticked when the field holds the checked value ("1" unless
// told otherwise; several values may be given separated by ";", the first is written), not
// ticked otherwise (null included). A click, or Space, writes the value at once, after
// starting editing; while the field cannot be changed the box does not change. A boolean
// field takes true and false.

#include <QCheckBox>
#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class FieldDataLink;

class DBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    explicit DBCheckBox(const QString &text, QWidget *parent = nullptr);
    ~DBCheckBox() override;

    ds::DataSource *dataSource() const;
    void setDataSource(ds::DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);
    ds::Field *field() const;
    FieldDataLink *dataLink() const { return m_link.get(); }

    QString valueChecked() const { return m_checked; }
    void setValueChecked(const QString &values);
    QString valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &values);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

protected:
    void nextCheckState() override;

private:
    void refresh();

    std::unique_ptr<FieldDataLink> m_link;
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
    bool m_readOnly = false;
};

} // namespace ctl
