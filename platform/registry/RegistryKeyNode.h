#pragma once
// One key of the store's tree: its name as first written, its values in the order they were
// first written and its sub-keys in the order they were created. Names are looked up without
// regard to case, as in the registry, through an index, so that a key of many values or
// sub-keys costs no more per name than a small one.

#include "platform/registry/RegistryValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <list>
#include <memory>
#include <utility>

namespace registry {

// The segments of a key path: "\A\B", "A\B\" and "A\\B" all give {"A", "B"}.
QStringList splitKeyPath(const QString &path);

class RegistryKeyNode
{
public:
    using Values = std::list<std::pair<QString, RegistryValue>>;
    using Children = std::list<std::unique_ptr<RegistryKeyNode>>;

    explicit RegistryKeyNode(const QString &name = QString());
    RegistryKeyNode(const RegistryKeyNode &other); // a deep copy
    RegistryKeyNode &operator=(const RegistryKeyNode &other);
    RegistryKeyNode(RegistryKeyNode &&) noexcept = default;
    RegistryKeyNode &operator=(RegistryKeyNode &&) noexcept = default;
    ~RegistryKeyNode();

    QString name() const { return m_name; }

    RegistryKeyNode *child(const QString &name) const;
    // The sub-key of that name, created at the end when it does not exist yet. Throws
    // RegistryError (TooLarge) when the key has RegistryLimits::MaxSubKeys already.
    RegistryKeyNode *addChild(const QString &name);
    // Removes the sub-key with everything under it; false when there was none.
    bool removeChild(const QString &name);
    QStringList childNames() const;
    const Children &children() const { return m_children; }

    // The key at the given segments below this one, or null.
    RegistryKeyNode *find(const QStringList &segments);
    // The key at the given segments below this one, created with its parents where missing.
    RegistryKeyNode *make(const QStringList &segments);

    const RegistryValue *value(const QString &name) const;
    // Replaces a value in its place (keeping the name as first written) or appends it.
    // Throws RegistryError (TooLarge) for a new value when the key has
    // RegistryLimits::MaxValues already.
    void setValue(const QString &name, const RegistryValue &value);
    bool removeValue(const QString &name);
    void clearValues();
    QStringList valueNames() const;
    const Values &values() const { return m_values; }

    // Removes all values and sub-keys (the name stays).
    void clear();

private:
    static QString indexKey(const QString &name) { return name.toCaseFolded(); }

    QString m_name;
    Values m_values;
    Children m_children;
    QHash<QString, Values::iterator> m_valueIndex;
    QHash<QString, Children::iterator> m_childIndex;
};

} // namespace registry
