#pragma once
// One key of the store's tree: its name as first written, its values in the order they were
// first written and its sub-keys in the order they were created. Names are looked up without
// regard to case, as in the registry.

#include "platform/registry/RegistryValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace registry {

// The segments of a key path: "\A\B", "A\B\" and "A\\B" all give {"A", "B"}.
QStringList splitKeyPath(const QString &path);

class RegistryKeyNode
{
public:
    explicit RegistryKeyNode(const QString &name = QString());
    RegistryKeyNode(const RegistryKeyNode &other); // a deep copy
    RegistryKeyNode &operator=(const RegistryKeyNode &other);
    RegistryKeyNode(RegistryKeyNode &&) noexcept = default;
    RegistryKeyNode &operator=(RegistryKeyNode &&) noexcept = default;
    ~RegistryKeyNode();

    QString name() const { return m_name; }

    RegistryKeyNode *child(const QString &name) const;
    // The sub-key of that name, created at the end when it does not exist yet.
    RegistryKeyNode *addChild(const QString &name);
    // Removes the sub-key with everything under it; false when there was none.
    bool removeChild(const QString &name);
    QStringList childNames() const;
    const std::vector<std::unique_ptr<RegistryKeyNode>> &children() const { return m_children; }

    // The key at the given segments below this one, or null.
    RegistryKeyNode *find(const QStringList &segments);
    // The key at the given segments below this one, created with its parents where missing.
    RegistryKeyNode *make(const QStringList &segments);

    const RegistryValue *value(const QString &name) const;
    // Replaces a value in its place (keeping the name as first written) or appends it.
    void setValue(const QString &name, const RegistryValue &value);
    bool removeValue(const QString &name);
    void clearValues() { m_values.clear(); }
    QStringList valueNames() const;
    const QList<std::pair<QString, RegistryValue>> &values() const { return m_values; }

    // Removes all values and sub-keys (the name stays).
    void clear();

private:
    qsizetype valueIndex(const QString &name) const;
    qsizetype childIndex(const QString &name) const;

    QString m_name;
    QList<std::pair<QString, RegistryValue>> m_values;
    std::vector<std::unique_ptr<RegistryKeyNode>> m_children;
};

} // namespace registry
