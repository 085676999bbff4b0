#pragma once
// A group of radio buttons bound to a field: one button per item, laid out in columns; the
// button whose value equals the field's text is checked (none when no value matches; without
// values the items' texts are the values). Choosing a button, by click or arrow keys, writes
// its value at once after starting editing; while the field cannot be changed the choice
// stays. Without a data source it is a plain radio group with an item index.

#include "platform/controls/FieldBinding.h"

#include <QGroupBox>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class DBRadioGroup : public QGroupBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget *parent = nullptr);
    explicit DBRadioGroup(const QString &title, QWidget *parent = nullptr);
    ~DBRadioGroup() override;

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    QStringList values() const { return m_values; }
    void setValues(const QStringList &values);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // The checked button, -1 when none.
    int itemIndex() const;
    // Checks a button (a bound group writes its value; the dataset must be editing).
    void setItemIndex(int index);
    // The value of the checked button, empty when none.
    QString value() const;
    QRadioButton *button(int index) const;

signals:
    // The checked button changed, by the user or by the data.
    void changed();

private:
    void dataSourceChanged() override;
    friend class GroupRadioButton;
    // A button asks before it becomes checked by the user; false keeps the choice.
    bool choose(int index);
    QString valueOf(int index) const;
    void rebuild();
    void refresh();
    void show(int index);

    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    int m_index = -1;
    bool m_readOnly = false;
    QButtonGroup *m_group = nullptr;
    QGridLayout *m_layout = nullptr;
    QList<QRadioButton *> m_buttons;
};

} // namespace ctl
