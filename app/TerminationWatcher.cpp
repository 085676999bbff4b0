/*
 * Turns termination signals into an ordinary exit of the event loop. blockSignals keeps them
 * pending, the constructor opens a descriptor for the same set, and its notifier calls onSignal.
 * Blocking has to come first, as an unblocked signal would take its default action.
 */
#include "app/TerminationWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, sig);
    return set;
}

} // namespace

void TerminationWatcher::blockSignals()
{
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationWatcher::TerminationWatcher(QObject *parent) : QObject(parent)
{
    const sigset_t set = terminationSignals();
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::onSignal);
}

TerminationWatcher::~TerminationWatcher()
{
    // The notifier goes before its descriptor is closed, so it never watches a closed one.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void TerminationWatcher::onSignal()
{
    signalfd_siginfo info;
    // The descriptor is non-blocking: the loop drains the queued signals and ends at the first
    // failed read.
    while (::read(m_fd, &info, sizeof info) == ssize_t(sizeof info))
        m_terminated = true;
    // Every event loop ends, the modal ones of open dialogs too; main() then lets the windows
    // and the data module go.
    if (m_terminated)
        QCoreApplication::exit(0);
}
