#pragma once
// A drop-down list of fixed items bound to a field: each item stands for a value ("Физическое
// лицо" for "1"; without values the item's text is the value); the item whose value equals
// the field's text is shown, none when no value matches (null included). Choosing an item, by
// the list, the arrow keys or typing its first letters, writes its value at once after
// starting editing; while the field cannot be changed the choice stays and the list does not
// open. Without a data source it is a plain list with an item index.

#include "platform/controls/FieldBinding.h"

#include <QComboBox>
#include <QStringList>
#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class DBComboBox : public QComboBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);
    ~DBComboBox() override;

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    QStringList values() const { return m_values; }
    void setValues(const QStringList &values);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // The value of the item shown, empty when none.
    QString value() const;
    QString valueOf(int index) const;
    // Shows an item (a bound list writes its value; the dataset must be editing).
    void setItemIndex(int index);

    void showPopup() override;

signals:
    // The item shown changed, by the user or by the data.
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void dataSourceChanged() override;
    bool inputAllowed() const;
    void refresh();
    void show(int index);
    void choose(int index);

    QStringList m_items;
    QStringList m_values;
    bool m_readOnly = false;
    int m_shown = -2; // nothing told yet
};

} // namespace ctl
