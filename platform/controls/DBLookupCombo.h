#pragma once
// A drop-down list over the rows of a lookup dataset: each row offers its key and its list
// field(s) ("NAME", or "ID;NAME" shown as columns); the closed box shows the display field of
// the row whose key is the value (the empty text, such as "(нет)", when there is none).
// Bound to a key field of a data source it shows and sets that field; bound to a lookup field
// it takes the list, key and list field from the lookup and sets the lookup's key field.
// Without a data source it just holds a key. The list is the dataset's rows as they are now
// (filter, range and master included), read without moving its current record, and follows
// the dataset's changes. Typing letters picks the first row whose text begins with them; F4,
// Alt+Down or Space drop the list down. A choice is written at once after starting editing;
// while the field cannot be changed the choice stays and the list does not open.

#include "platform/controls/FieldBinding.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QVariant>
#include <memory>

class QStandardItemModel;

namespace ds {
class DataSource;
class Dataset;
class Field;
} // namespace ds

namespace ctl {

class LookupListLink;

class DBLookupCombo : public QComboBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget *parent = nullptr);
    ~DBLookupCombo() override;

    // The dataset whose rows are listed: the one given, else the bound lookup field's.
    ds::Dataset *listDataset() const;
    void setListDataset(ds::Dataset *dataset);
    void setListSource(ds::DataSource *source);
    QString keyField() const;
    void setKeyField(const QString &name);
    // The fields shown in the list, separated by ";".
    QString listField() const;
    void setListField(const QString &names);
    // The list field the closed box shows; the first list field when not given.
    QString displayField() const;
    void setDisplayField(const QString &name);
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The key shown: the bound field's value (the lookup's key field), else the held one.
    QVariant keyValue() const;
    // Shows the row of a key (a bound box writes the field; the dataset must be editing).
    void setKeyValue(const QVariant &key);
    // The text the closed box shows.
    QString displayText() const;
    // The rows offered now and their texts.
    int listCount() const;
    QString listText(int row, int column = -1) const;
    QVariant listKey(int row) const;

    void showPopup() override;

signals:
    // The key shown changed, by the user or by the data.
    void keyValueChanged(const QVariant &key);
    // The user chose a row.
    void keySelected(const QVariant &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void dataSourceChanged() override;
    friend class LookupListLink;
    bool inputAllowed() const;
    ds::Field *targetField() const;
    QString resolvedKeyField() const;
    QStringList resolvedListFields() const;
    int displayColumn() const;
    void bindingChanged();
    void listChanged();
    void ensureList() const;
    QString shownText() const;
    void rebuild();
    void showKey();
    int rowOfKey(const QVariant &key) const;
    void choose(int row);
    bool typeAhead(const QString &text);

    std::unique_ptr<LookupListLink> m_listLink;
    ds::DataSource *m_listSource = nullptr; // our own, over the list dataset
    QPointer<ds::Dataset> m_listDataset;
    QString m_keyField;
    QString m_listField;
    QString m_displayField;
    QString m_emptyText;
    bool m_readOnly = false;
    QVariant m_key;
    QVariant m_shownKey;
    bool m_keyShown = false;
    QStandardItemModel *m_model = nullptr;
    bool m_dirty = true;
    bool m_building = false;
    bool m_rebuildQueued = false;
    QString m_search;
    QElapsedTimer m_searchTimer;
};

} // namespace ctl
