/*
 * Builds a lookup combo and a button as children of the given parent and turns their events into
 * two signals, chosen and cleared. Delete and the button share one path: the filter clicks the
 * button, whose handler empties the box before it emits cleared. Null values are turned into one
 * empty variant both on the way in and on the way out, so callers have a single case to test.
 */
#include "settle/ClientChoice.h"

#include "platform/controls/DBLookupCombo.h"
#include "platform/dataset/Field.h"
#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourcePictures.h"

#include <QKeyEvent>
#include <QToolButton>

ClientChoice::ClientChoice(QWidget *parent, ds::Dataset &list, const QString &emptyText)
    : QObject(parent)
{
    // The owner of the dialog places both widgets in its own layout; the parent deletes them, not
    // this object.
    m_box = new ctl::DBLookupCombo(parent);
    m_box->setObjectName(QStringLiteral("Client"));
    m_box->setListDataset(&list);
    m_box->setKeyField(QStringLiteral("ID"));
    m_box->setListField(QStringLiteral("NumName"));
    m_box->setEmptyText(emptyText);
    m_box->setMaxVisibleItems(15);
    m_box->setMinimumWidth(260);
    m_box->installEventFilter(this);

    m_all = new QToolButton(parent);
    m_all->setObjectName(QStringLiteral("ClientNull"));
    m_all->setToolTip(QStringLiteral("Все комитенты (Del)"));
    m_all->setText(QStringLiteral("X"));
    m_all->setFocusPolicy(Qt::NoFocus);
    try {
        m_all->setIcon(QIcon(resources::LoadResourcePixmap(
            QStringLiteral("NULL_BTN"), resources::ResourceKind::Bitmap, {}, QSize(16, 16))));
    } catch (const std::exception &) {
        // The button shows its text instead.
    }
    connect(m_all, &QToolButton::clicked, this, [this] {
        m_box->setKeyValue(QVariant());
        emit cleared();
    });
    connect(m_box, &ctl::DBLookupCombo::keySelected, this, [this] { emit chosen(); });
}

QVariant ClientChoice::client() const
{
    const QVariant key = m_box->keyValue();
    return ds::Field::isNullValue(key) ? QVariant() : key;
}

void ClientChoice::setClient(const QVariant &id)
{
    m_box->setKeyValue(ds::Field::isNullValue(id) ? QVariant() : id);
}

bool ClientChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Delete is taken; with Shift or Ctrl the key goes on to the box.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            m_all->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
