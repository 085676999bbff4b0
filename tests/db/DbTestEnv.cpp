/*
 * Gives the tests config, system config and data folders under one temporary root, and points the
 * environment at them. The constructor sets the variables once and ends with reset(), which
 * empties the folders and opens the per-user store on a new file. The folder paths stay the same
 * over a reset, so the variables need no update between tests. Aliases files are written by
 * replacing their whole text.
 */
#include "DbTestEnv.h"

#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFile>

namespace {

void writeFile(const QString &fileName, const QString &text)
{
    // A reset leaves the config folders empty, without their Mercat subfolder, and opening a file
    // for writing does not make missing folders.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile f(fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

} // namespace

DbTestEnv::DbTestEnv()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemConfigDir()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qunsetenv("MERCAT_CONFIG_DIR");
    m_registryFile = m_root.filePath(QStringLiteral("registry-0.reg"));
    qputenv("MERCAT_REGISTRY_FILE", QFile::encodeName(m_registryFile));
    reset();
}

void DbTestEnv::reset()
{
    for (const QString &dir : {configHome(), systemConfigDir(), dataHome()}) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
    }
    // The counter goes up before use: the constructor's reset opens registry-1.reg, the next one
    // registry-2.reg, so values stored by an earlier test are not read again.
    m_registryFile = m_root.filePath(QStringLiteral("registry-%1.reg").arg(++m_generation));
    registry::RegistryStore::user().open(m_registryFile);
}

QString DbTestEnv::configHome() const
{
    return m_root.filePath(QStringLiteral("config"));
}

QString DbTestEnv::systemConfigDir() const
{
    return m_root.filePath(QStringLiteral("etc-xdg"));
}

QString DbTestEnv::dataHome() const
{
    return m_root.filePath(QStringLiteral("data"));
}

QString DbTestEnv::userAliasesFile() const
{
    return configHome() + QStringLiteral("/Mercat/aliases.ini");
}

QString DbTestEnv::systemAliasesFile() const
{
    return systemConfigDir() + QStringLiteral("/Mercat/aliases.ini");
}

void DbTestEnv::writeUserAliases(const QString &text)
{
    writeFile(userAliasesFile(), text);
}

void DbTestEnv::writeSystemAliases(const QString &text)
{
    writeFile(systemAliasesFile(), text);
}

QString DbTestEnv::aliasText(const QString &name, const QString &driver, const QString &path,
                             const QString &user)
{
    return QStringLiteral("[%1]\nDRIVER=%2\nSERVER NAME=%3\nUSER NAME=%4\n")
        .arg(name, driver, path, user);
}
