#pragma once
// A handle on the user's store in the manner of a registry object: open a current key
// (creating it or not), read and write typed values in it, list, test and delete values and
// keys. Short-lived: create one where settings are read or written; changes are saved when
// the key is closed, another key is opened, or the handle is destroyed.
//
// Paths use backslashes; a path that begins with a backslash is absolute, any other is
// relative to the current key (or to the root when no key is open). Key and value names are
// compared without regard to case and keep the case they were first written with. With no
// key open, values are read and written at the root.

#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace registry {

class Registry
{
public:
    explicit Registry(RegistryStore &store = RegistryStore::user());
    ~Registry(); // closes the key (saves; a failure is only logged here)
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    RegistryStore &store() { return m_store; }

    // Makes the key current; with canCreate a missing key is created with its parents.
    // False (and the current key unchanged) when the key does not exist and may not be created.
    bool openKey(const QString &path, bool canCreate);
    // Saves the changes and forgets the current key. Throws RegistryError when saving fails.
    void closeKey();
    bool hasCurrentKey() const { return m_open; }
    // The current key's absolute path with names as stored ("\Software\Mercat\Mercat"),
    // empty when no key is open.
    QString currentPath() const;

    bool keyExists(const QString &path) const;
    // Creates the key with its parents; the current key stays.
    void createKey(const QString &path);
    // Deletes the key with everything under it; false when it did not exist. When the
    // current key was in it, no key is current afterwards.
    bool deleteKey(const QString &path);
    QStringList keyNames() const; // sub-keys of the current key, in creation order
    bool hasSubKeys() const;

    bool valueExists(const QString &name) const;
    QStringList valueNames() const; // values of the current key, in the order first written
    // The value's type code (RegistryValue::Type), RegistryValue::None when it does not exist.
    quint32 valueType(const QString &name) const;
    std::optional<RegistryValue> value(const QString &name) const;

    // Empty when the value does not exist; WrongType unless it is a string.
    QString readString(const QString &name) const;
    // ValueNotFound when the value does not exist; WrongType unless it is an integer.
    int readInteger(const QString &name) const;
    // An integer value, true when not 0.
    bool readBool(const QString &name) const;
    // ValueNotFound when the value does not exist; WrongType unless it is binary data.
    QByteArray readBinary(const QString &name) const;

    // Writing with a current key that was deleted meanwhile throws KeyNotOpen.
    void writeString(const QString &name, const QString &text);
    void writeInteger(const QString &name, int number);
    void writeBool(const QString &name, bool flag); // as the integer 1 or 0
    void writeBinary(const QString &name, const QByteArray &bytes);
    void writeValue(const QString &name, const RegistryValue &value);

    // False when the value did not exist.
    bool deleteValue(const QString &name);
    // Deletes every value of the current key (its sub-keys stay).
    void deleteAllValues();

    // Saves the changes made so far. Throws RegistryError when saving fails.
    void flush();

private:
    QStringList resolve(const QString &path) const;
    RegistryKeyNode *currentNode() const;
    RegistryKeyNode &writableNode();
    const RegistryValue &existingValue(const QString &name) const;

    RegistryStore &m_store;
    bool m_open = false;
    QStringList m_current; // segments of the current key, as stored
};

} // namespace registry
