#pragma once
// A check box bound to a field: ticked when the field holds the checked value ("1" unless
// told otherwise; several values may be given separated by ";", the first is written), not
// ticked otherwise (null included). A click, or Space, writes the value at once, after
// starting editing; while the field cannot be changed the box does not change. A boolean
// field takes true and false.

#include "platform/controls/FieldBinding.h"

#include <QCheckBox>
#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class DBCheckBox : public QCheckBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    explicit DBCheckBox(const QString &text, QWidget *parent = nullptr);
    ~DBCheckBox() override;

    QString valueChecked() const { return m_checked; }
    void setValueChecked(const QString &values);
    QString valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &values);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

protected:
    void nextCheckState() override;

private:
    void dataSourceChanged() override;
    void refresh();

    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
    bool m_readOnly = false;
};

} // namespace ctl
