/*
 * Runs reads and edits against the key tree the store holds in memory and decides when that store
 * is saved. The current key is kept as a list of names, not a node pointer, and is looked up again
 * on each use, so a key that has vanished shows up as a null lookup. Lookups treat such a key as
 * empty, while setting a value or clearing all of them throws. Edits mark the store as modified
 * only when they change something, and are saved when a key is opened or closed, on flush, or on
 * destruction.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/RegistryLimits.h"

#include <QtDebug>

namespace registry {

namespace {

// Runs before make, so that a refused path leaves the tree untouched. The list is the resolved
// path from the root: with a current key three segments deep, the path "A\B" counts as five
// levels.
void checkKeyNames(const QStringList &segments)
{
    if (segments.size() > RegistryLimits::MaxDepth) {
        throw RegistryError(RegistryError::TooLarge,
                            QStringLiteral("Вложенность разделов не может быть больше %1 уровней.")
                                .arg(RegistryLimits::MaxDepth));
    }
    for (const QString &segment : segments) {
        // RegFileWriter puts the path between brackets without escaping it, so a line break would
        // split the section's line in two.
        if (segment.contains(QLatin1Char('\n')) || segment.contains(QLatin1Char('\r'))) {
            throw RegistryError(RegistryError::InvalidName,
                                QStringLiteral("Недопустимое имя раздела \"%1\".").arg(segment));
        }
        if (segment.size() > RegistryLimits::MaxKeyNameLength) {
            throw RegistryError(RegistryError::TooLarge,
                                QStringLiteral("Имя раздела длиннее %1 символов: \"%2...\".")
                                    .arg(RegistryLimits::MaxKeyNameLength)
                                    .arg(segment.left(40)));
        }
    }
}

// The names of the keys at the segments as they are stored.
QStringList storedNames(RegistryKeyNode &root, const QStringList &segments)
{
    QStringList names;
    RegistryKeyNode *node = &root;
    for (const QString &segment : segments) {
        // Each segment must exist, since the result of child is used without a null test. Callers
        // come here only after find or make has succeeded. Given "software" for a key stored as
        // "Software", the list gets "Software".
        node = node->child(segment);
        names.append(node->name());
    }
    return names;
}

} // namespace

Registry::Registry(RegistryStore &store) : m_store(store)
{
    m_store.reloadIfChanged();
}

Registry::~Registry()
{
    // An exception that leaves a destructor ends the program, so a failed save is caught here. A
    // caller that must know about the failure calls closeKey or flush itself first.
    try {
        closeKey();
    } catch (const RegistryError &error) {
        qWarning().noquote() << error.message() << error.details();
    }
}

QStringList Registry::resolve(const QString &path) const
{
    QStringList segments = splitKeyPath(path);
    // The leading backslash is tested on the path, because splitting drops it. With {"Software",
    // "Mercat"} open, "Sub" gives {"Software", "Mercat", "Sub"} and "\Sub" gives {"Sub"}; an empty
    // path means the current key and "\" the root.
    if (!path.startsWith(QLatin1Char('\\')) && m_open)
        segments = m_current + segments;
    return segments;
}

RegistryKeyNode *Registry::currentNode() const
{
    // Null only when a key is open but no longer in the tree; with no key open the root answers.
    return m_open ? m_store.root().find(m_current) : &m_store.root();
}

RegistryKeyNode &Registry::writableNode()
{
    RegistryKeyNode *node = currentNode();
    if (!node) {
        throw RegistryError(RegistryError::KeyNotOpen,
                            QStringLiteral("Раздел \"%1\" удален.").arg(currentPath()));
    }
    return *node;
}

bool Registry::openKey(const QString &path, bool canCreate)
{
    const QStringList segments = resolve(path);
    // The order of the tests matters: with unsaved edits in the store, no reload is attempted at
    // all.
    if (!m_store.isModified() && m_store.reloadIfChanged() && m_open &&
        !m_store.root().find(m_current)) {
        m_open = false; // the key was deleted by another writer
    }
    RegistryKeyNode *node = m_store.root().find(segments);
    if (!node && !canCreate)
        return false;
    // Saves the edits made so far before the switch; if this throws, no key has been created yet.
    // A key created below is only marked and waits for the next flush.
    flush();
    if (!node) {
        checkKeyNames(segments);
        m_store.root().make(segments);
        m_store.markModified();
    }
    m_current = storedNames(m_store.root(), segments);
    m_open = true;
    return true;
}

void Registry::closeKey()
{
    // Forgotten before saving, so that no key is current even when flush throws.
    m_open = false;
    m_current.clear();
    flush();
}

QString Registry::currentPath() const
{
    if (!m_open)
        return QString();
    // An opened root gives "\", which keeps it apart from the empty text for no open key.
    return QLatin1Char('\\') + m_current.join(QLatin1Char('\\'));
}

bool Registry::keyExists(const QString &path) const
{
    return m_store.root().find(resolve(path)) != nullptr;
}

void Registry::createKey(const QString &path)
{
    const QStringList segments = resolve(path);
    // An existing key is left as it is, and the store is not marked as modified.
    if (m_store.root().find(segments))
        return;
    checkKeyNames(segments);
    m_store.root().make(segments);
    m_store.markModified();
}

bool Registry::deleteKey(const QString &path)
{
    QStringList segments = resolve(path);
    if (segments.isEmpty())
        return false; // the hive itself stays
    RegistryKeyNode *node = m_store.root().find(segments);
    if (!node)
        return false;
    // Must be read before the removal, as storedNames needs the whole path to exist.
    const QStringList deleted = storedNames(m_store.root(), segments);
    const QString name = segments.takeLast();
    // The parent cannot be null here, since the full path was found above. For a top-level key the
    // remaining list is empty and find returns the root.
    m_store.root().find(segments)->removeChild(name);
    m_store.markModified();
    // The current key is lost when the deleted path is a prefix of it, compared segment by
    // segment. Deleting {"A", "B"} closes {"A", "B"} and {"A", "B", "C"}, but neither {"A", "BC"}
    // nor the shorter {"A"}.
    if (m_open && m_current.size() >= deleted.size()) {
        bool inside = true;
        for (qsizetype i = 0; i < deleted.size() && inside; ++i)
            inside = m_current.at(i).compare(deleted.at(i), Qt::CaseInsensitive) == 0;
        if (inside) {
            m_open = false;
            m_current.clear();
        }
    }
    return true;
}

QStringList Registry::keyNames() const
{
    const RegistryKeyNode *node = currentNode();
    return node ? node->childNames() : QStringList();
}

bool Registry::hasSubKeys() const
{
    const RegistryKeyNode *node = currentNode();
    return node && !node->children().empty();
}

bool Registry::valueExists(const QString &name) const
{
    const RegistryKeyNode *node = currentNode();
    return node && node->value(name);
}

QStringList Registry::valueNames() const
{
    const RegistryKeyNode *node = currentNode();
    return node ? node->valueNames() : QStringList();
}

quint32 Registry::valueType(const QString &name) const
{
    const RegistryKeyNode *node = currentNode();
    const RegistryValue *value = node ? node->value(name) : nullptr;
    return value ? value->type() : quint32(RegistryValue::None);
}

std::optional<RegistryValue> Registry::value(const QString &name) const
{
    const RegistryKeyNode *node = currentNode();
    const RegistryValue *value = node ? node->value(name) : nullptr;
    if (!value)
        return std::nullopt;
    return *value;
}

// The reference points into the tree and ends with the value, so the readers copy what they need
// at once.
const RegistryValue &Registry::existingValue(const QString &name) const
{
    const RegistryKeyNode *node = currentNode();
    const RegistryValue *value = node ? node->value(name) : nullptr;
    if (!value) {
        throw RegistryError(RegistryError::ValueNotFound,
                            QStringLiteral("Значение \"%1\" не найдено.").arg(name), currentPath());
    }
    return *value;
}

static RegistryError wrongType(const QString &name, const QString &path)
{
    return RegistryError(RegistryError::WrongType,
                         QStringLiteral("Неверный тип данных значения \"%1\".").arg(name), path);
}

QString Registry::readString(const QString &name) const
{
    const RegistryKeyNode *node = currentNode();
    const RegistryValue *value = node ? node->value(name) : nullptr;
    if (!value)
        return QString();
    if (!value->isString())
        throw wrongType(name, currentPath());
    return value->text();
}

int Registry::readInteger(const QString &name) const
{
    const RegistryValue &value = existingValue(name);
    if (!value.isInteger())
        throw wrongType(name, currentPath());
    return int(value.number());
}

// A missing value throws ValueNotFound through readInteger; it does not read as false.
bool Registry::readBool(const QString &name) const
{
    return readInteger(name) != 0;
}

QByteArray Registry::readBinary(const QString &name) const
{
    const RegistryValue &value = existingValue(name);
    // Only the plain binary type passes; data of other types is refused although it has raw bytes
    // too.
    if (value.type() != RegistryValue::Binary)
        throw wrongType(name, currentPath());
    return value.rawData();
}

void Registry::writeValue(const QString &name, const RegistryValue &value)
{
    if (name.size() > RegistryLimits::MaxValueNameLength) {
        throw RegistryError(RegistryError::TooLarge,
                            QStringLiteral("Имя значения длиннее %1 символов.")
                                .arg(RegistryLimits::MaxValueNameLength),
                            currentPath());
    }
    // The limit counts the bytes of the raw data, not the characters of a string.
    if (value.rawData().size() > RegistryLimits::MaxValueSize) {
        throw RegistryError(RegistryError::TooLarge,
                            QStringLiteral("Значение \"%1\" больше %2 КБ.")
                                .arg(name)
                                .arg(RegistryLimits::MaxValueSize >> 10),
                            currentPath());
    }
    RegistryKeyNode &node = writableNode();
    const RegistryValue *old = node.value(name);
    // Writing an equal value again does not mark the store as modified.
    if (old && *old == value)
        return;
    // Comes before markModified: when the key is full and setValue throws, the store stays
    // unmarked.
    node.setValue(name, value);
    m_store.markModified();
}

void Registry::writeString(const QString &name, const QString &text)
{
    writeValue(name, RegistryValue::fromString(text));
}

void Registry::writeInteger(const QString &name, int number)
{
    // A negative number survives the round trip: -1 is stored as 4294967295, and the cast in
    // readInteger makes it -1 again.
    writeValue(name, RegistryValue::fromInteger(quint32(number)));
}

void Registry::writeBool(const QString &name, bool flag)
{
    writeInteger(name, flag ? 1 : 0);
}

void Registry::writeBinary(const QString &name, const QByteArray &bytes)
{
    writeValue(name, RegistryValue::fromBinary(bytes));
}

bool Registry::deleteValue(const QString &name)
{
    RegistryKeyNode *node = currentNode();
    // A current key that has vanished counts as nothing to delete, whereas writeValue throws for
    // it.
    if (!node || !node->removeValue(name))
        return false;
    m_store.markModified();
    return true;
}

void Registry::deleteAllValues()
{
    RegistryKeyNode &node = writableNode();
    if (node.values().empty())
        return;
    node.clearValues();
    m_store.markModified();
}

// The current key stays open, unlike after closeKey.
void Registry::flush()
{
    m_store.flush();
}

} // namespace registry
