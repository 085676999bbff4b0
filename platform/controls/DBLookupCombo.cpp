/*
 * Copies the rows of a list dataset into an item model and shows the row whose key equals the
 * bound field's value, or m_key when there is no data source. A change of the list only sets
 * m_dirty and queues one showKey(); ensureList() rebuilds the model then, or earlier when a row or
 * text is asked for. A choice made in the list or by typing goes through choose(), which writes
 * the key and calls showKey() to display what the field now holds. m_building keeps the changes
 * caused by reading the list from starting another read.
 */
#include "platform/controls/DBLookupCombo.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStylePainter>
#include <QTreeView>

namespace ctl {

namespace {
// The key of a row is kept under this role on the item in column 0, whichever column is displayed.
constexpr int KeyRole = Qt::UserRole + 1;
}

// Hears the list dataset: any change of its rows makes the list be read again.
class LookupListLink : public ds::DataLink
{
public:
    explicit LookupListLink(DBLookupCombo *combo) : m_combo(combo) {}

protected:
    void activeChanged() override { m_combo->listChanged(); }
    void dataSetChanged() override { m_combo->listChanged(); }
    void recordChanged(ds::Field *) override
    {
        // The record being edited is not listed until it is posted.
        if (!editing())
            m_combo->listChanged();
    }
    // Moving the list's current record changes none of its rows, so nothing is read again.
    void dataSetScrolled(int) override {}
    void layoutChanged() override { m_combo->listChanged(); }
    void rowsInserted(int, int) override { m_combo->listChanged(); }
    void rowsRemoved(int, int) override { m_combo->listChanged(); }

private:
    DBLookupCombo *m_combo;
};

DBLookupCombo::DBLookupCombo(QWidget *parent)
    : QComboBox(parent), FieldBinding(this), m_listLink(std::make_unique<LookupListLink>(this))
{
    m_model = new QStandardItemModel(this);
    setModel(m_model);
    setMaxVisibleItems(8);
    setFocusPolicy(Qt::StrongFocus);
    m_listSource = new ds::DataSource(this);
    // The link listens through a source of the combo's own, so bindingChanged() can switch
    // datasets by changing only that source.
    m_listLink->setDataSource(m_listSource);
    dataLink()->onDataChange.add([this] { showKey(); });
    dataLink()->onActiveChange.add([this] { bindingChanged(); });
    connect(this, qOverload<int>(&QComboBox::activated), this, &DBLookupCombo::choose);
}

DBLookupCombo::~DBLookupCombo()
{
    m_building = true; // nothing is read again while going
    m_listLink->setDataSource(nullptr);
}

void DBLookupCombo::dataSourceChanged()
{
    bindingChanged();
}

// A list dataset set explicitly goes before the one named by a lookup field.
ds::Dataset *DBLookupCombo::listDataset() const
{
    if (m_listDataset)
        return m_listDataset;
    ds::Field *f = field();
    return f && f->isLookup() ? f->lookup().dataset : nullptr;
}

void DBLookupCombo::setListDataset(ds::Dataset *dataset)
{
    m_listDataset = dataset;
    bindingChanged();
}

void DBLookupCombo::setListSource(ds::DataSource *source)
{
    // Takes the dataset the source has at this moment; the source itself is not kept.
    setListDataset(source ? source->dataset() : nullptr);
}

QString DBLookupCombo::keyField() const
{
    return m_keyField;
}

void DBLookupCombo::setKeyField(const QString &name)
{
    m_keyField = name;
    listChanged();
}

QString DBLookupCombo::listField() const
{
    return m_listField;
}

void DBLookupCombo::setListField(const QString &names)
{
    m_listField = names;
    listChanged();
}

QString DBLookupCombo::displayField() const
{
    return m_displayField;
}

void DBLookupCombo::setDisplayField(const QString &name)
{
    m_displayField = name;
    listChanged();
}

void DBLookupCombo::setEmptyText(const QString &text)
{
    m_emptyText = text;
    update();
}

void DBLookupCombo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

QString DBLookupCombo::resolvedKeyField() const
{
    if (!m_keyField.isEmpty())
        return m_keyField;
    ds::Field *f = field();
    return f && f->isLookup() ? f->lookup().lookupKeyFields : QString();
}

// Splits "CODE; NAME" into the columns CODE and NAME; without a list field, a lookup field's
// result field is the only column.
QStringList DBLookupCombo::resolvedListFields() const
{
    QString names = m_listField;
    if (names.isEmpty()) {
        ds::Field *f = field();
        if (f && f->isLookup())
            names = f->lookup().resultField;
    }
    QStringList out;
    for (const QString &n : names.split(u';', Qt::SkipEmptyParts))
        out << n.trimmed();
    return out;
}

// With the list fields "CODE;NAME" and the display field "name" this gives 1; a name not in the
// list falls back to column 0.
int DBLookupCombo::displayColumn() const
{
    if (m_displayField.isEmpty())
        return 0;
    const QStringList names = resolvedListFields();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(m_displayField, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

// The field a choice is written to. A lookup field only shows text found by a key, so for it this
// is the key field in the same dataset; null when that field is not found.
ds::Field *DBLookupCombo::targetField() const
{
    ds::Field *f = field();
    if (f && f->isLookup())
        return f->dataset()->findField(f->lookup().keyFields);
    return f;
}

bool DBLookupCombo::inputAllowed() const
{
    if (m_readOnly || !isEnabled())
        return false;
    if (!dataLink()->dataSource())
        return true;
    return targetField() && dataLink()->canEdit();
}

QVariant DBLookupCombo::keyValue() const
{
    if (!dataLink()->dataSource())
        return m_key;
    ds::Field *t = targetField();
    return t ? t->value() : QVariant();
}

// Writes without starting editing, unlike choose(), and does not emit keySelected().
void DBLookupCombo::setKeyValue(const QVariant &key)
{
    if (!dataLink()->dataSource()) {
        m_key = key;
        showKey();
        return;
    }
    if (ds::Field *t = targetField())
        t->setValue(key);
    showKey();
}

void DBLookupCombo::bindingChanged()
{
    // The dataset goes in first, so that the link already hears the right list. listChanged() is
    // still needed, as the key or list fields may differ while the dataset is the same; showKey()
    // then reads the list at once.
    m_listSource->setDataset(listDataset());
    listChanged();
    showKey();
}

// Joins many changes into one read: of 100 changes in a row the first queues the call and the
// other 99 only set m_dirty again. Changes reported while rebuild() fetches rows are ignored, or
// each read would ask for the next.
void DBLookupCombo::listChanged()
{
    if (m_building)
        return;
    m_dirty = true;
    // Read again from the event loop (or at once when asked for a row or a text).
    if (!m_rebuildQueued) {
        m_rebuildQueued = true;
        // With the combo as context object, Qt drops the queued call if the combo is destroyed
        // first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_rebuildQueued = false;
                if (m_dirty)
                    showKey();
            },
            Qt::QueuedConnection);
    }
    update();
}

// Const because the getters call it: the model is a cache, and filling it does not change the key.
void DBLookupCombo::ensureList() const
{
    if (m_dirty && !m_building)
        const_cast<DBLookupCombo *>(this)->rebuild();
}

// Fills the model from the list dataset and selects the key's row. The model stays empty when the
// dataset is missing or closed, or no list fields are known.
void DBLookupCombo::rebuild()
{
    m_dirty = false;
    m_building = true;
    // Clearing and filling the model moves the current index; listeners should not take that for a
    // choice.
    const QSignalBlocker blocker(this);
    m_model->clear();
    const QStringList names = resolvedListFields();
    ds::Dataset *d = listDataset();
    if (d && d->isActive() && !names.isEmpty()) {
        ds::Field *key = d->findField(resolvedKeyField());
        QList<ds::Field *> shown;
        for (const QString &n : names)
            if (ds::Field *f = d->findField(n))
                shown << f;
        // The key and all the list fields must exist, otherwise the columns would not line up with
        // the names that displayColumn() counts.
        if (key && shown.size() == names.size()) {
            m_model->setColumnCount(int(shown.size()));
            // Every row, without moving the current record.
            while (d->hasMoreBefore())
                if (d->fetchMoreBefore(500) == 0)
                    break;
            // The loop above also ends when a step brings no rows, so it cannot run on while
            // hasMoreBefore() stays true.
            d->fetchAll();
            // The row being inserted is not posted yet, so it is left out.
            const bool inserting = d->state() == ds::DatasetState::Insert;
            for (int i = 0; i < d->bufferCount(); ++i) {
                if (inserting && i == d->currentIndex())
                    continue;
                const ds::RowPtr row = d->bufferRow(i);
                QList<QStandardItem *> items;
                for (ds::Field *f : shown) {
                    auto *item = new QStandardItem(d->rowText(row, *f, true));
                    item->setEditable(false);
                    items << item;
                }
                items[0]->setData(d->rowValue(row, *key), KeyRole);
                m_model->appendRow(items);
            }
        }
    }
    // At least 1, so that the column set below is 0 rather than -1 when there are no list fields.
    const int columns = qMax(1, int(names.size()));
    auto *tree = qobject_cast<QTreeView *>(view());
    // The standard popup list shows a single column, so several need a tree view. It is made once,
    // belongs to the combo after setView(), and is kept if the list later has one column.
    if (columns > 1 && !tree) {
        tree = new QTreeView;
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setAllColumnsShowFocus(true);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        setView(tree);
    }
    setModelColumn(qMin(displayColumn(), columns - 1));
    // Filling an empty box selects its first row; the key's row is what is shown.
    setCurrentIndex(rowOfKey(keyValue()));
    m_building = false;
}

// Gives the first row with the key, or -1. A null key matches no row, which lets shownText() show
// the empty text. Reads the model as it is, so callers bring it up to date first.
int DBLookupCombo::rowOfKey(const QVariant &key) const
{
    if (ds::Field::isNullValue(key))
        return -1;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (ds::valuesEqual(m_model->item(r, 0)->data(KeyRole), key))
            return r;
    return -1;
}

// Brings the index in line with the key and emits keyValueChanged() if the key differs from the
// one last told. The index moves with signals blocked, but the blocker's scope ends before the
// emit.
void DBLookupCombo::showKey()
{
    ensureList();
    const QVariant key = keyValue();
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(rowOfKey(key));
    }
    update();
    // m_keyShown makes the first key count as a change even when it is null. Nullness is compared
    // separately, so going from null to a value is told whatever valuesEqual() makes of the pair.
    const bool same = m_keyShown && ds::valuesEqual(key, m_shownKey) &&
                      ds::Field::isNullValue(key) == ds::Field::isNullValue(m_shownKey);
    if (same)
        return;
    // Stored before the signal, so a slot that leads back here with the same key does not emit
    // again.
    m_keyShown = true;
    m_shownKey = key;
    emit keyValueChanged(key);
}

int DBLookupCombo::listCount() const
{
    ensureList();
    return m_model->rowCount();
}

QString DBLookupCombo::listText(int row, int column) const
{
    ensureList();
    // A negative column stands for the displayed one.
    if (column < 0)
        column = modelColumn();
    const QStandardItem *item = m_model->item(row, column);
    return item ? item->text() : QString();
}

QVariant DBLookupCombo::listKey(int row) const
{
    ensureList();
    const QStandardItem *item = m_model->item(row, 0);
    return item ? item->data(KeyRole) : QVariant();
}

QString DBLookupCombo::displayText() const
{
    ensureList();
    return shownText();
}

// Used while painting, so it does not call ensureList(): a list waiting to be read keeps its old
// row's text, or shows nothing if a key has no row. displayText() is the variant that reads first.
QString DBLookupCombo::shownText() const
{
    const int row = currentIndex();
    if (row >= 0) {
        const QStandardItem *item = m_model->item(row, modelColumn());
        return item ? item->text() : QString();
    }
    const QVariant key = keyValue();
    if (ds::Field::isNullValue(key))
        return m_emptyText;
    if (m_dirty)
        return {};
    // A key the list does not offer now (filtered out): its text is looked up.
    ds::Field *f = field();
    if (f && f->isLookup())
        return f->displayText();
    ds::Dataset *d = listDataset();
    const QStringList names = resolvedListFields();
    if (!d || !d->isActive() || names.isEmpty())
        return {};
    const QString shownName = names.value(displayColumn());
    ds::Field *shown = d->findField(shownName);
    if (!shown || !d->findField(resolvedKeyField()))
        return {};
    // The looked up value is formatted by the shown field, as the rows of the list are by
    // rowText().
    return shown->displayTextOf(d->lookup(resolvedKeyField(), {key}, shownName));
}

// Handles a choice by the user. The box may already show the new row, so the refusals call
// showKey() to go back to the stored key. keySelected() is emitted only here, after showKey(),
// while keyValueChanged() also reports changes that come from the data.
void DBLookupCombo::choose(int row)
{
    const QVariant key = listKey(row);
    if (!dataLink()->dataSource()) {
        if (m_readOnly) {
            showKey();
            return;
        }
        m_key = key;
        showKey();
        emit keySelected(key);
        return;
    }
    bool allowed = false;
    InputErrors::guard(this, [&] { allowed = inputAllowed() && dataLink()->edit(); });
    ds::Field *target = targetField();
    if (!allowed || !target) {
        QApplication::beep();
        showKey();
        return;
    }
    const bool written = InputErrors::guard(this, [&] { target->setValue(key); });
    showKey();
    // The key is read back from the field, so listeners get what was stored; a failed write emits
    // nothing.
    if (written)
        emit keySelected(keyValue());
}

// Adds the letter to the search if it came soon enough after the last one, otherwise starts anew.
// With the rows Boris and Bella, "b" finds Boris and a quick "e" then finds Bella by "be". If the
// longer prefix fits no row, the letter is tried alone and becomes the new search. Returns whether
// a row was found.
bool DBLookupCombo::typeAhead(const QString &typed)
{
    if (!m_searchTimer.isValid() || m_searchTimer.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    m_searchTimer.restart();
    const int column = modelColumn();
    auto find = [&](const QString &prefix) {
        for (int r = 0; r < m_model->rowCount(); ++r)
            if (m_model->item(r, column)->text().startsWith(prefix, Qt::CaseInsensitive))
                return r;
        return -1;
    };
    int row = find(m_search + typed);
    if (row >= 0) {
        m_search += typed;
    } else {
        row = find(typed);
        m_search = typed;
    }
    if (row < 0)
        return false;
    // Hitting the current row again writes nothing and does not start editing.
    if (row != currentIndex()) {
        {
            const QSignalBlocker blocker(this);
            setCurrentIndex(row);
        }
        choose(row);
    }
    return true;
}

void DBLookupCombo::showPopup()
{
    ensureList();
    if (!inputAllowed()) {
        QApplication::beep();
        return;
    }
    if (auto *tree = qobject_cast<QTreeView *>(view())) {
        int width = 0;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            tree->resizeColumnToContents(c);
            width += tree->columnWidth(c);
        }
        // Makes room for all the columns, even when the box itself is narrower.
        tree->setMinimumWidth(width + 24);
    }
    QComboBox::showPopup();
}

void DBLookupCombo::paintEvent(QPaintEvent *)
{
    // No reading while painting: a changed list is read again right after (listChanged).
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Replaces the text taken from the current row, so the empty text and the text of a key
    // outside the list appear although no row is selected.
    opt.currentText = shownText();
    if (currentIndex() < 0)
        opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void DBLookupCombo::keyPressEvent(QKeyEvent *event)
{
    // typeAhead() searches the model directly, so the list has to be up to date before any key is
    // handled.
    ensureList();
    const int key = event->key();
    // Keys the dialog or a clear button watching the box acts on go on.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_F1:
        event->ignore();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Ctrl and Alt combinations are commands, not letters to search for.
    const bool printable = !text.isEmpty() && text[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!inputAllowed()) {
        if (printable || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End ||
            key == Qt::Key_F4) {
            QApplication::beep();
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    // A space continues a search already begun, as in a name of two words; with no search it goes
    // to QComboBox, which opens the list.
    if (printable && !(key == Qt::Key_Space && m_search.isEmpty())) {
        if (!typeAhead(text))
            QApplication::beep();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBLookupCombo::mousePressEvent(QMouseEvent *event)
{
    // A click on a box that cannot be changed only takes the focus; the list stays shut.
    if (!inputAllowed()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void DBLookupCombo::wheelEvent(QWheelEvent *event)
{
    // The wheel changes the choice only in a focused box; otherwise the event passes to the
    // parent, which can scroll.
    if (!inputAllowed() || !hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace ctl
