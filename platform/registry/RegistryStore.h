#pragma once
// The user's whole store (the current user's hive): a tree of keys kept in one registry-format
// text file, loaded when opened, saved atomically, and exported to or imported from the ".reg"
// files of the Windows registry editor.

#include "platform/registry/RegistryKeyNode.h"

#include <QDateTime>
#include <QString>

namespace registry {

class RegistryStore
{
public:
    // Opens the store kept in that file; a file that does not exist yet is an empty store.
    explicit RegistryStore(const QString &fileName);
    // Saves what is not saved yet (a failure is only logged here).
    ~RegistryStore();
    RegistryStore(const RegistryStore &) = delete;
    RegistryStore &operator=(const RegistryStore &) = delete;

    // The program's store of the user, opened on first use at defaultFileName().
    static RegistryStore &user();
    // $MERCAT_REGISTRY_FILE when set, else "Mercat/registry.reg" in the user's config folder.
    static QString defaultFileName();

    QString fileName() const { return m_fileName; }
    // Saves what is pending in the current file, then opens another one.
    void open(const QString &fileName);
    // Reads the file again when another writer changed it since it was last read or written
    // and nothing here is unsaved; true when it was read again.
    bool reloadIfChanged();
    // Writes the file when something changed since it was last written (atomically: a crash
    // leaves the previous file whole). Throws RegistryError when it cannot: FileError, or
    // TooLarge when the file would pass RegistryLimits::MaxStoreSize (the old file stays).
    void flush();
    bool isModified() const { return m_modified; }
    void markModified() { m_modified = true; }
    // What went wrong when the file was last read: a file that cannot be read or parsed is
    // copied aside as "<file>.damaged" and the store keeps what it held (nothing, when it is
    // being opened). Empty when all went well.
    QString loadWarning() const { return m_loadWarning; }

    // The root of the tree: HKEY_CURRENT_USER.
    RegistryKeyNode &root() { return m_root; }
    const RegistryKeyNode &root() const { return m_root; }

    // Writes the key (a path below HKEY_CURRENT_USER) with everything under it to a ".reg"
    // file in the format of the registry editor (UTF-16LE with BOM). Throws RegistryError.
    void exportKey(const QString &keyPath, const QString &fileName);
    // Merges a ".reg" file into the store and saves it. The whole file is read and checked
    // first: a file that is not a registry file, has a malformed line, names a key outside
    // HKEY_CURRENT_USER or goes past the bounds of RegistryLimits (also by the store it would
    // make) changes nothing, neither in memory nor on disk, and throws RegistryError.
    void importFile(const QString &fileName);
    // The same for the file's bytes (fileName only names it in messages).
    void importData(const QByteArray &data, const QString &fileName);

private:
    void load();
    void save();
    struct FileState
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        quint64 inode = 0;
        bool operator==(const FileState &) const = default;
    };
    FileState currentFileState() const;

    QString m_fileName;
    RegistryKeyNode m_root;
    bool m_modified = false;
    QString m_loadWarning;
    FileState m_fileState; // of the file as last read or written here
};

} // namespace registry
