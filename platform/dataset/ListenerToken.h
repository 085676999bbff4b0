#pragma once
// Names one listener added to a Listeners list, so that whoever added it can take it away
// again; an empty token names nothing.

#include <QtGlobal>

#include <atomic>

namespace ds {

template<typename... Args> class Listeners;

class ListenerToken
{
public:
    ListenerToken() = default;

    bool isValid() const { return m_id != 0; }
    friend bool operator==(ListenerToken, ListenerToken) = default;

private:
    template<typename... Args> friend class Listeners;

    explicit ListenerToken(quint64 id) : m_id(id) {}
    // Unique over every list, so that a token given to the wrong list removes nothing there.
    static ListenerToken next()
    {
        static std::atomic<quint64> last{0};
        return ListenerToken(++last);
    }

    quint64 m_id = 0;
};

} // namespace ds
