#include "platform/registry/RegistryKeyNode.h"

namespace registry {

QStringList splitKeyPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

RegistryKeyNode::RegistryKeyNode(const QString &name) : m_name(name) {}

RegistryKeyNode::RegistryKeyNode(const RegistryKeyNode &other)
    : m_name(other.m_name), m_values(other.m_values)
{
    m_children.reserve(other.m_children.size());
    for (const auto &child : other.m_children)
        m_children.push_back(std::make_unique<RegistryKeyNode>(*child));
}

RegistryKeyNode &RegistryKeyNode::operator=(const RegistryKeyNode &other)
{
    if (this != &other) {
        RegistryKeyNode copy(other);
        m_name = std::move(copy.m_name);
        m_values = std::move(copy.m_values);
        m_children = std::move(copy.m_children);
    }
    return *this;
}

RegistryKeyNode::~RegistryKeyNode() = default;

qsizetype RegistryKeyNode::childIndex(const QString &name) const
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return qsizetype(i);
    }
    return -1;
}

RegistryKeyNode *RegistryKeyNode::child(const QString &name) const
{
    const qsizetype index = childIndex(name);
    return index < 0 ? nullptr : m_children[size_t(index)].get();
}

RegistryKeyNode *RegistryKeyNode::addChild(const QString &name)
{
    if (RegistryKeyNode *existing = child(name))
        return existing;
    m_children.push_back(std::make_unique<RegistryKeyNode>(name));
    return m_children.back().get();
}

bool RegistryKeyNode::removeChild(const QString &name)
{
    const qsizetype index = childIndex(name);
    if (index < 0)
        return false;
    m_children.erase(m_children.begin() + index);
    return true;
}

QStringList RegistryKeyNode::childNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_children.size()));
    for (const auto &child : m_children)
        names.append(child->m_name);
    return names;
}

RegistryKeyNode *RegistryKeyNode::find(const QStringList &segments)
{
    RegistryKeyNode *node = this;
    for (const QString &segment : segments) {
        node = node->child(segment);
        if (!node)
            return nullptr;
    }
    return node;
}

RegistryKeyNode *RegistryKeyNode::make(const QStringList &segments)
{
    RegistryKeyNode *node = this;
    for (const QString &segment : segments)
        node = node->addChild(segment);
    return node;
}

qsizetype RegistryKeyNode::valueIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        if (m_values[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const RegistryValue *RegistryKeyNode::value(const QString &name) const
{
    const qsizetype index = valueIndex(name);
    return index < 0 ? nullptr : &m_values[index].second;
}

void RegistryKeyNode::setValue(const QString &name, const RegistryValue &value)
{
    const qsizetype index = valueIndex(name);
    if (index < 0)
        m_values.append({name, value});
    else
        m_values[index].second = value;
}

bool RegistryKeyNode::removeValue(const QString &name)
{
    const qsizetype index = valueIndex(name);
    if (index < 0)
        return false;
    m_values.removeAt(index);
    return true;
}

QStringList RegistryKeyNode::valueNames() const
{
    QStringList names;
    names.reserve(m_values.size());
    for (const auto &entry : m_values)
        names.append(entry.first);
    return names;
}

void RegistryKeyNode::clear()
{
    m_values.clear();
    m_children.clear();
}

} // namespace registry
