/*
 * Keeps a key's values and sub-keys in lists, which hold their order, and finds them through
 * hashes from the case-folded name to a list iterator. This works because std::list iterators stay
 * valid while other entries come and go, and when the whole list is moved. Each insertion or
 * removal must therefore change list and hash together. Paths are walked one segment at a time
 * through child and addChild, while copying and clearing use a stack on the heap.
 */
#include "platform/registry/RegistryKeyNode.h"

#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryLimits.h"

#include <vector>

namespace registry {

QStringList splitKeyPath(const QString &path)
{
    // Both "" and "\" give an empty list, which find and make take as the node they are called on.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

RegistryKeyNode::RegistryKeyNode(const QString &name) : m_name(name) {}

RegistryKeyNode::RegistryKeyNode(const RegistryKeyNode &other) : m_name(other.m_name)
{
    // Level by level rather than by recursion: the copy of a deep tree needs no deep stack.
    std::vector<std::pair<const RegistryKeyNode *, RegistryKeyNode *>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const auto &[name, value] : from->m_values) {
            to->m_values.emplace_back(name, value);
            // The index is built anew, since the iterators in the other node's hash point into the
            // other node's lists.
            to->m_valueIndex.insert(indexKey(name), std::prev(to->m_values.end()));
        }
        for (const auto &child : from->m_children) {
            to->m_children.push_back(std::make_unique<RegistryKeyNode>(child->m_name));
            to->m_childIndex.insert(indexKey(child->m_name), std::prev(to->m_children.end()));
            // The child has only its name so far and is filled when this pair is popped. The raw
            // pointers hold because the nodes live on the heap, owned by their parents' lists. The
            // order of popping does not affect the order of children, as each list is filled in
            // one go.
            pending.emplace_back(child.get(), to->m_children.back().get());
        }
    }
}

RegistryKeyNode &RegistryKeyNode::operator=(const RegistryKeyNode &other)
{
    if (this != &other) {
        // The copy is complete before this node changes, so the source may lie in this node's own
        // sub-tree, and a copy that throws leaves the target as it was.
        RegistryKeyNode copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RegistryKeyNode::~RegistryKeyNode()
{
    clear();
}

RegistryKeyNode *RegistryKeyNode::child(const QString &name) const
{
    const auto found = m_childIndex.constFind(indexKey(name));
    return found == m_childIndex.cend() ? nullptr : found.value()->get();
}

RegistryKeyNode *RegistryKeyNode::addChild(const QString &name)
{
    const QString key = indexKey(name);
    // Looked up before the limit is tested, so a full key still returns the sub-keys it has. After
    // "Software" was created, "SOFTWARE" returns that same node with its name unchanged.
    if (const auto found = m_childIndex.constFind(key); found != m_childIndex.cend())
        return found.value()->get();
    if (qsizetype(m_children.size()) >= RegistryLimits::MaxSubKeys) {
        throw RegistryError(RegistryError::TooLarge,
                            QStringLiteral("В разделе \"%1\" не может быть больше %2 подразделов.")
                                .arg(m_name)
                                .arg(RegistryLimits::MaxSubKeys));
    }
    m_children.push_back(std::make_unique<RegistryKeyNode>(name));
    m_childIndex.insert(key, std::prev(m_children.end()));
    return m_children.back().get();
}

bool RegistryKeyNode::removeChild(const QString &name)
{
    const auto found = m_childIndex.find(indexKey(name));
    if (found == m_childIndex.end())
        return false;
    // The list goes first, because the hash entry holds the iterator needed to erase from it.
    // Pointers to nodes in that sub-tree are invalid afterwards.
    m_children.erase(found.value()); // its destructor takes the sub-tree apart without recursion
    m_childIndex.erase(found);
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
    // Neither depth nor names are checked here; Registry runs checkKeyNames before it calls this.
    RegistryKeyNode *node = this;
    for (const QString &segment : segments)
        node = node->addChild(segment);
    return node;
}

const RegistryValue *RegistryKeyNode::value(const QString &name) const
{
    const auto found = m_valueIndex.constFind(indexKey(name));
    // The pointer leads into the list entry: it lasts until the value is removed, and setValue
    // under the same name changes what it shows.
    return found == m_valueIndex.cend() ? nullptr : &found.value()->second;
}

void RegistryKeyNode::setValue(const QString &name, const RegistryValue &value)
{
    const QString key = indexKey(name);
    if (const auto found = m_valueIndex.constFind(key); found != m_valueIndex.cend()) {
        found.value()->second = value;
        return;
    }
    if (qsizetype(m_values.size()) >= RegistryLimits::MaxValues) {
        throw RegistryError(RegistryError::TooLarge,
                            QStringLiteral("В разделе \"%1\" не может быть больше %2 значений.")
                                .arg(m_name)
                                .arg(RegistryLimits::MaxValues));
    }
    m_values.emplace_back(name, value);
    m_valueIndex.insert(key, std::prev(m_values.end()));
}

bool RegistryKeyNode::removeValue(const QString &name)
{
    const auto found = m_valueIndex.find(indexKey(name));
    if (found == m_valueIndex.end())
        return false;
    // A value removed and then set again is appended at the end, under the name given then.
    m_values.erase(found.value());
    m_valueIndex.erase(found);
    return true;
}

void RegistryKeyNode::clearValues()
{
    m_values.clear();
    m_valueIndex.clear();
}

QStringList RegistryKeyNode::valueNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_values.size()));
    for (const auto &entry : m_values)
        names.append(entry.first);
    return names;
}

void RegistryKeyNode::clear()
{
    clearValues();
    m_childIndex.clear();
    // The sub-trees are taken apart from the leaves up by hand: a destructor calling itself
    // for every level would need a stack as deep as the tree.
    std::vector<std::unique_ptr<RegistryKeyNode>> pending;
    for (auto &child : m_children)
        pending.push_back(std::move(child));
    // Only null pointers are left in the list after the moves.
    m_children.clear();
    while (!pending.empty()) {
        // Taken out before its children are pushed, as a push may reallocate the vector and move
        // its elements. For A holding B holding C, A is destroyed once B is in pending, then B,
        // then C.
        std::unique_ptr<RegistryKeyNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->m_children)
            pending.push_back(std::move(child));
        // Needed because the node's destructor calls clear too: null pointers left in this list
        // would be pushed to its pending and dereferenced.
        node->m_children.clear();
        node->m_childIndex.clear();
    } // each node goes with no children left under it
}

} // namespace registry
