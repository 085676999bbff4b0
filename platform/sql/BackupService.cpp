#include "platform/sql/BackupService.h"

#include "platform/sql/Database.h"
#include "platform/sql/FbApi.h"
#include "platform/sql/FbHandle.h"
#include "platform/sql/SqlError.h"

#include <QStringList>
#include <QThread>

using namespace Firebird;

namespace sql {

namespace {

// Where the host part of a server name ends (its colon), -1 for a plain file path.
qsizetype hostColon(const ConnectParams &params)
{
    if (params.isEmbedded())
        return -1;
    const QString name = params.serverName.trimmed();
    const qsizetype bracket =
        name.startsWith(QLatin1Char('[')) ? name.indexOf(QLatin1Char(']')) : 0;
    return name.indexOf(QLatin1Char(':'), qMax<qsizetype>(bracket, 0));
}

QByteArray builderBytes(IXpbBuilder *b, fb::Status &st)
{
    QByteArray bytes(reinterpret_cast<const char *>(b->getBuffer(st.get())),
                     int(b->getBufferLength(st.get())));
    st.check();
    return bytes;
}

void endService(IService *svc) noexcept
{
    fb::Status st;
    svc->detach(st.get());
    if (st.failed())
        svc->release();
}

} // namespace

BackupService::BackupService(const ConnectParams &params) : m_params(params) {}

QString BackupService::serviceName() const
{
    const qsizetype colon = hostColon(m_params);
    if (colon < 0)
        return QStringLiteral("service_mgr");
    return m_params.serverName.trimmed().left(colon) + QStringLiteral(":service_mgr");
}

QString BackupService::databasePath() const
{
    const qsizetype colon = hostColon(m_params);
    const QString name = m_params.serverName.trimmed();
    return colon < 0 ? name : name.mid(colon + 1);
}

void BackupService::backup(const QString &backupFile, const LineHandler &onLine)
{
    fb::Status st;
    fb::Handle<IXpbBuilder> b(
        fb::util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_START, nullptr, 0));
    st.check();
    b->insertTag(st.get(), isc_action_svc_backup);
    b->insertString(st.get(), isc_spb_dbname, databasePath().toUtf8().constData());
    b->insertString(st.get(), isc_spb_bkp_file, backupFile.toUtf8().constData());
    b->insertTag(st.get(), isc_spb_verbose);
    st.check();
    run(builderBytes(b.get(), st), onLine);
}

void BackupService::restore(const QString &backupFile, const QString &newDatabase,
                            const LineHandler &onLine)
{
    fb::Status st;
    fb::Handle<IXpbBuilder> b(
        fb::util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_START, nullptr, 0));
    st.check();
    b->insertTag(st.get(), isc_action_svc_restore);
    b->insertString(st.get(), isc_spb_bkp_file, backupFile.toUtf8().constData());
    b->insertString(st.get(), isc_spb_dbname, newDatabase.toUtf8().constData());
    b->insertInt(st.get(), isc_spb_options, isc_spb_res_create);
    b->insertTag(st.get(), isc_spb_verbose);
    st.check();
    run(builderBytes(b.get(), st), onLine);
}

void BackupService::run(const QByteArray &startBlock, const LineHandler &onLine)
{
    Database::prepareEnvironment();
    fb::Status st;
    fb::Handle<IXpbBuilder> attach(
        fb::util()->getXpbBuilder(st.get(), IXpbBuilder::SPB_ATTACH, nullptr, 0));
    st.check();
    attach->insertTag(st.get(), isc_spb_utf8_filename);
    if (!m_params.user.isEmpty())
        attach->insertString(st.get(), isc_spb_user_name, m_params.user.toUtf8().constData());
    if (!m_params.password.isEmpty())
        attach->insertString(st.get(), isc_spb_password, m_params.password.toUtf8().constData());
    if (m_params.isEmbedded()) {
        // This process's own engine: the one that may hold the file open already.
        attach->insertString(st.get(), isc_spb_config, "Providers=Engine12");
        // The embedded engine checks no password but wants a user to act as.
        if (m_params.user.isEmpty())
            attach->insertString(st.get(), isc_spb_user_name, "SYSDBA");
    }
    st.check();
    const QByteArray spb = builderBytes(attach.get(), st);

    fb::Handle<IProvider> provider(fb::master()->getDispatcher());
    IService *raw = provider->attachServiceManager(
        st.get(), serviceName().toUtf8().constData(), unsigned(spb.size()),
        reinterpret_cast<const unsigned char *>(spb.constData()));
    st.check();
    struct ServiceGuard
    {
        IService *svc;
        ~ServiceGuard() { endService(svc); }
    } guard{raw};

    raw->start(st.get(), unsigned(startBlock.size()),
               reinterpret_cast<const unsigned char *>(startBlock.constData()));
    st.check();

    // Line by line until the service says it has no more and no longer runs; a second of
    // waiting at a time. An empty answer can also come from a service that is only slow (a
    // loaded machine), and the output ends before the work does (the file is closed, a
    // restored database brought on line last): the end is the service's not running.
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0, isc_info_end};
    const unsigned char items[] = {isc_info_svc_line};
    const unsigned char running[] = {isc_info_svc_running};
    QByteArray buffer(16384, '\0');
    QStringList errors;
    for (;;) {
        raw->query(st.get(), sizeof send - 1, send, sizeof items, items, unsigned(buffer.size()),
                   reinterpret_cast<unsigned char *>(buffer.data()));
        st.check();
        const auto *p = reinterpret_cast<const unsigned char *>(buffer.constData());
        const auto *end = p + buffer.size();
        bool quiet = *p == isc_info_end;
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                if (p + 2 > end)
                    break;
                const int length = p[0] | (p[1] << 8);
                p += 2;
                if (length == 0) {
                    quiet = true;
                    break;
                }
                const QString line = QString::fromUtf8(reinterpret_cast<const char *>(p),
                                                       qMin<qsizetype>(length, end - p));
                p += length;
                if (line.startsWith(QLatin1String("gbak: ERROR:")))
                    errors << line.mid(12).trimmed();
                if (onLine && !onLine(line)) {
                    // Detaching from the service manager stops the work.
                    throw BackupStopped();
                }
            } else {
                break; // a timeout, data not ready, a truncated answer: ask again
            }
        }
        if (!quiet)
            continue;
        raw->query(st.get(), 0, nullptr, sizeof running, running, unsigned(buffer.size()),
                   reinterpret_cast<unsigned char *>(buffer.data()));
        st.check();
        const auto *r = reinterpret_cast<const unsigned char *>(buffer.constData());
        if (r[0] != isc_info_svc_running || (r[1] | r[2] | r[3] | r[4]) == 0)
            break;
        QThread::msleep(50);
    }
    if (!errors.isEmpty()) {
        QList<SqlErrorEntry> entries;
        for (const QString &e : errors)
            entries << SqlErrorEntry{e, 0, 0, QString()};
        throw SqlError(entries);
    }
}

BackupStopped::BackupStopped() : std::runtime_error("The backup service was stopped") {}

} // namespace sql
