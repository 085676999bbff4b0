#include "platform/registry/RegistryStore.h"

#include "platform/registry/RegFileParser.h"
#include "platform/registry/RegFileWriter.h"
#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace registry {

namespace {

const QString UserHive = QStringLiteral("HKEY_CURRENT_USER");

void applySections(RegistryKeyNode &root, const QList<RegFileSection> &sections,
                   const QString &fileName)
{
    for (const RegFileSection &section : sections) {
        try {
            if (section.deleteKey) {
                QStringList parent = section.key;
                const QString name = parent.takeLast();
                if (RegistryKeyNode *node = root.find(parent))
                    node->removeChild(name);
                continue;
            }
            RegistryKeyNode *node = root.make(section.key);
            for (const auto &[name, value] : section.values) {
                if (value)
                    node->setValue(name, *value);
                else
                    node->removeValue(name);
            }
        } catch (const RegistryError &error) {
            // A key past its bounds: the file and the section tell the user where.
            throw RegistryError(error.kind(),
                                QStringLiteral("Файл реестра \"%1\" не загружен (раздел в "
                                               "строке %2). %3")
                                    .arg(fileName)
                                    .arg(section.line)
                                    .arg(error.message()),
                                error.details());
        }
    }
}

// Writes the bytes so that a crash leaves either the old file or the new one, never a part.
void writeAtomically(const QString &fileName, const QByteArray &bytes)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw RegistryError(RegistryError::FileError,
                            QStringLiteral("Не удалось создать папку \"%1\".").arg(folder));
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw RegistryError(RegistryError::FileError,
                            QStringLiteral("Не удалось записать файл \"%1\".").arg(fileName),
                            file.errorString());
    }
}

// The file's bytes; one larger than a registry file may be is refused before it is read.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw RegistryError(RegistryError::FileError,
                            QStringLiteral("Не удалось прочитать файл \"%1\".").arg(fileName),
                            file.errorString());
    }
    if (file.size() > RegistryLimits::MaxFileSize)
        throw RegFileParser::fileTooLarge(fileName);
    return file.read(RegistryLimits::MaxFileSize + 1);
}

// The store's file for the tree; a tree whose file would pass the store's bound is refused,
// so that the store never writes a file it could not read again.
QByteArray storeText(const RegistryKeyNode &root)
{
    const QByteArray bytes = RegFileWriter::write(root, UserHive, QStringLiteral("\n"), true,
                                                  RegistryLimits::MaxStoreSize)
                                 .toUtf8();
    if (bytes.size() > RegistryLimits::MaxStoreSize) {
        throw RegistryError(RegistryError::TooLarge,
                            QStringLiteral("Настройки заняли бы больше %1 МБ.")
                                .arg(RegistryLimits::MaxStoreSize >> 20));
    }
    return bytes;
}

} // namespace

RegistryStore::RegistryStore(const QString &fileName) : m_fileName(fileName)
{
    load();
}

RegistryStore::~RegistryStore()
{
    try {
        flush();
    } catch (const RegistryError &error) {
        qWarning().noquote() << error.message() << error.details();
    }
}

RegistryStore &RegistryStore::user()
{
    static RegistryStore store(defaultFileName());
    return store;
}

QString RegistryStore::defaultFileName()
{
    const QString fromEnvironment = qEnvironmentVariable("MERCAT_REGISTRY_FILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Mercat/registry.reg");
}

void RegistryStore::open(const QString &fileName)
{
    flush();
    m_fileName = fileName;
    load();
}

RegistryStore::FileState RegistryStore::currentFileState() const
{
    FileState state;
    const QFileInfo info(m_fileName);
    state.exists = info.exists();
    if (!state.exists)
        return state;
    state.size = info.size();
    state.modified = info.lastModified();
#ifdef Q_OS_UNIX
    // Every save replaces the file, so a new inode tells of another writer even within the
    // resolution of the modification time.
    struct stat st;
    if (::stat(QFile::encodeName(m_fileName).constData(), &st) == 0)
        state.inode = quint64(st.st_ino);
#endif
    return state;
}

void RegistryStore::load()
{
    m_loadWarning.clear();
    m_fileState = currentFileState();
    if (!m_fileState.exists) {
        m_root.clear();
        m_modified = false;
        return;
    }
    try {
        RegistryKeyNode loaded;
        applySections(loaded, RegFileParser::parse(readFile(m_fileName), m_fileName), m_fileName);
        m_root = std::move(loaded);
        m_modified = false;
    } catch (const RegistryError &error) {
        // Keep the damaged file for the user and go on with what is in memory (nothing, when
        // the store is being opened) rather than refuse to run.
        const QString aside = m_fileName + QStringLiteral(".damaged");
        QFile::remove(aside);
        m_loadWarning = error.message();
        if (QFile::copy(m_fileName, aside))
            m_loadWarning += QStringLiteral(" Файл сохранен как \"%1\".").arg(aside);
        qWarning().noquote() << m_loadWarning;
    }
}

bool RegistryStore::reloadIfChanged()
{
    if (m_modified || currentFileState() == m_fileState)
        return false;
    load();
    return true;
}

void RegistryStore::save()
{
    writeAtomically(m_fileName, storeText(m_root));
    m_modified = false;
    m_fileState = currentFileState();
}

void RegistryStore::flush()
{
    if (m_modified)
        save();
}

void RegistryStore::exportKey(const QString &keyPath, const QString &fileName)
{
    reloadIfChanged();
    const QStringList segments = splitKeyPath(keyPath);
    const RegistryKeyNode *node = m_root.find(segments);
    if (!node) {
        throw RegistryError(RegistryError::KeyNotFound,
                            QStringLiteral("Раздел \"%1\" не найден.")
                                .arg(UserHive + QLatin1Char('\\') + segments.join('\\')));
    }
    // The section names carry the keys' names as stored, whatever case the caller used.
    QString fullPath = UserHive;
    const RegistryKeyNode *walk = &m_root;
    for (const QString &segment : segments) {
        walk = walk->child(segment);
        fullPath += QLatin1Char('\\') + walk->name();
    }
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = utf16.encode(RegFileWriter::write(*node, fullPath));
    writeAtomically(fileName, bytes);
}

void RegistryStore::importFile(const QString &fileName)
{
    importData(readFile(fileName), fileName);
}

void RegistryStore::importData(const QByteArray &data, const QString &fileName)
{
    const QList<RegFileSection> sections = RegFileParser::parse(data, fileName);
    reloadIfChanged();
    // The import is made on a copy, which takes the store's place only once its file is
    // written: a file refused anywhere on the way leaves the store and its file as they were.
    RegistryKeyNode merged = m_root;
    applySections(merged, sections, fileName);
    writeAtomically(m_fileName, storeText(merged));
    m_root = std::move(merged);
    m_modified = false;
    m_fileState = currentFileState();
}

} // namespace registry
