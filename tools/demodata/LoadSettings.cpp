/*
 * Turns a database's forced writes on or off through the Firebird services API. The setter only
 * chooses the option bytes; the helper attaches to the service manager, starts the request and
 * reads its output until it ends. The engine calls report into one shared status, and an error
 * found there becomes an exception carrying the engine's own text, thrown on after the interfaces
 * have been let go.
 */
#include "tools/demodata/LoadSettings.h"

#include "platform/sql/Database.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Firebird;

namespace demodata {

namespace {

// The text is copied into the exception, which matters because the status is disposed of before
// the exception reaches the caller.
std::runtime_error failure(IStatus *status, const char *what)
{
    char text[1024];
    fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, status);
    return std::runtime_error(std::string(what) + ": " + text);
}

// Runs one isc_action_svc_properties request on the embedded engine and waits for its end.
void changeProperties(const QString &databasePath, const std::vector<unsigned char> &options)
{
    sql::Database::prepareEnvironment(); // the lock folder every attachment of ours uses
    IMaster *master = fb_get_master_interface();
    IStatus *status = master->getStatus();
    // This wrapper records errors without throwing, hence the state tests after the calls.
    CheckStatusWrapper st(status);
    // Null means there is no attachment for the error path to release.
    IService *service = nullptr;
    IXpbBuilder *attach =
        master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    try {
        if (st.getState() & IStatus::STATE_ERRORS)
            throw failure(status, "services parameters");
        attach->insertString(&st, isc_spb_user_name, "SYSDBA");
        attach->insertString(&st, isc_spb_config, "Providers=Engine12");
        if (st.getState() & IStatus::STATE_ERRORS)
            throw failure(status, "services parameters");
        service = master->getDispatcher()->attachServiceManager(
            &st, "service_mgr", attach->getBufferLength(&st), attach->getBuffer(&st));
        if (st.getState() & IStatus::STATE_ERRORS)
            throw failure(status, "services manager");

        const QByteArray path = databasePath.toUtf8();
        // The path goes in with a two-byte length, low byte first: 300 bytes are written as 44, 1.
        // The length counts UTF-8 bytes, not characters, and must fit into 16 bits.
        std::vector<unsigned char> request = {isc_action_svc_properties, isc_spb_dbname,
                                              static_cast<unsigned char>(path.size() & 0xFF),
                                              static_cast<unsigned char>(path.size() >> 8)};
        request.insert(request.end(), path.begin(), path.end());
        request.insert(request.end(), options.begin(), options.end());
        service->start(&st, unsigned(request.size()), request.data());
        if (st.getState() & IStatus::STATE_ERRORS)
            throw failure(status, "database properties");
        // The request is done when the service has nothing more to say.
        const unsigned char items[] = {isc_info_svc_line};
        unsigned char buffer[1024];
        // The limit ends the wait after 1000 answers even if the service keeps sending lines.
        for (int guard = 0; guard < 1000; ++guard) {
            service->query(&st, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
            if (st.getState() & IStatus::STATE_ERRORS)
                throw failure(status, "database properties");
            // An answer is the item code followed by a two-byte length, so two zero bytes mean an
            // empty line and the end of the output.
            if (buffer[0] != isc_info_svc_line || (buffer[1] == 0 && buffer[2] == 0))
                break;
        }
        service->detach(&st);
        // Cleared after detaching so that the error path cannot release the same service again.
        service = nullptr;
    } catch (...) {
        if (service)
            service->release();
        attach->dispose();
        status->dispose();
        throw;
    }
    attach->dispose();
    status->dispose();
}

} // namespace

// The option is a tag byte followed by one value byte: synchronous writes for on, asynchronous for
// off. Throws std::runtime_error if the engine refuses the request.
void LoadSettings::setForcedWrites(const QString &databasePath, bool on)
{
    changeProperties(databasePath,
                     {isc_spb_prp_write_mode,
                      static_cast<unsigned char>(on ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async)});
}

} // namespace demodata
