#pragma once
// Holds one reference to a Firebird interface and lets go of it when it goes: the orderly
// exit call of its kind (a cursor is closed, a statement freed, a transaction rolled back, an
// attachment detached, a parameter block builder disposed), or release() where there is none
// or it fails. Moves, never copies. Not for use outside platform/sql.

#include <firebird/Interface.h>

#include <utility>

namespace sql::fb {

// The end of each kind of interface; none of them raises.
void endInterface(Firebird::IResultSet *rs) noexcept;
void endInterface(Firebird::IStatement *stmt) noexcept;
void endInterface(Firebird::ITransaction *tra) noexcept;
void endInterface(Firebird::IAttachment *att) noexcept;
void endInterface(Firebird::IXpbBuilder *builder) noexcept;
// Metadata, builders of metadata, blobs (an open blob is cancelled), providers, events.
template<typename T> void endInterface(T *p) noexcept
{
    p->release();
}

template<typename T> class Handle
{
public:
    Handle() = default;
    explicit Handle(T *p) : m_p(p) {}
    ~Handle() { reset(); }
    Handle(Handle &&other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    Handle &operator=(Handle &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Ends the interface held (its orderly exit, else release()) and holds p instead.
    void reset(T *p = nullptr) noexcept
    {
        if (m_p)
            endInterface(m_p);
        m_p = p;
    }
    // The interface ended itself by an exit call that succeeded (close, free, commit,
    // rollback, detach, drop): there is nothing left to let go of.
    void forget() noexcept { m_p = nullptr; }
    // Lets go of the reference without the exit call: after one failed, when nothing more can
    // be done with the object.
    void releaseOnly() noexcept
    {
        if (m_p)
            m_p->release();
        m_p = nullptr;
    }

private:
    T *m_p = nullptr;
};

} // namespace sql::fb
