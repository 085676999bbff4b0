#pragma once
// Ends the program in an orderly way when the system asks it to stop (SIGTERM, SIGINT,
// SIGHUP): every event loop ends, the windows go and the database is detached. The signals
// are blocked in every thread and read by the user-interface thread from a signal descriptor,
// so that they never interrupt a thread of the database engine.

#include <QObject>

class QSocketNotifier;

class TerminationWatcher : public QObject
{
    Q_OBJECT

public:
    // Blocks the signals in the calling thread and in every thread started after it: call
    // first thing in main(), before the application object starts threads of its own.
    static void blockSignals();

    explicit TerminationWatcher(QObject *parent = nullptr);
    ~TerminationWatcher() override;

    // Whether a termination signal came.
    bool terminated() const { return m_terminated; }

private:
    void onSignal();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_terminated = false;
};
