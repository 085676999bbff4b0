#pragma once
// The listeners of one event: every function added is called, in the order they were added,
// each time the event fires. Nothing replaces a listener (there is no assignment): a second
// one, a live refresh or a test, is heard beside the rules already there, and only the token
// of an add takes its own listener away.
//
//   ds::ListenerToken t = dataset.events.afterPost.add([](ds::Dataset &d) { ... });
//   dataset.events.afterPost.remove(t);
//
// A listener that throws stops the ones after it and the exception reaches whoever fired the
// event (for a before-event: the operation is cancelled). A listener added while the event is
// being fired is first called the next time; one removed meanwhile is not called any more.

#include "platform/dataset/ListenerToken.h"

#include <functional>
#include <list>

namespace ds {

template<typename... Args> class Listeners
{
public:
    using Function = std::function<void(Args...)>;

    Listeners() = default;
    Listeners(const Listeners &) = delete;
    Listeners &operator=(const Listeners &) = delete;

    // Adds the listener after those already there (an empty function adds nothing and gives
    // an empty token).
    ListenerToken add(Function listener)
    {
        if (!listener)
            return {};
        const ListenerToken token = ListenerToken::next();
        m_entries.push_back(Entry{token.m_id, std::move(listener)});
        ++m_count;
        return token;
    }

    // Removes the listener the token names; false when it is not (or no longer) in this list.
    bool remove(ListenerToken token)
    {
        if (!token.isValid())
            return false;
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->id != token.m_id)
                continue;
            --m_count;
            if (m_firing > 0) {
                // The function may be the one running now: it goes when the firing ends.
                it->id = 0;
                m_removedWhileFiring = true;
            } else {
                m_entries.erase(it);
            }
            return true;
        }
        return false;
    }

    bool empty() const { return m_count == 0; }
    int size() const { return m_count; }
    explicit operator bool() const { return m_count > 0; }

    void operator()(Args... args)
    {
        if (m_entries.empty())
            return;
        Firing firing(*this);
        auto it = m_entries.begin();
        for (size_t n = m_entries.size(); n > 0; --n, ++it) {
            if (it->id != 0)
                it->function(args...);
        }
    }

private:
    struct Entry
    {
        quint64 id = 0; // 0: removed while firing
        Function function;
    };

    // Keeps the entries in place while any firing runs (events fire within events).
    class Firing
    {
    public:
        explicit Firing(Listeners &list) : m_list(list) { ++m_list.m_firing; }
        ~Firing()
        {
            if (--m_list.m_firing == 0 && m_list.m_removedWhileFiring) {
                m_list.m_removedWhileFiring = false;
                m_list.m_entries.remove_if([](const Entry &e) { return e.id == 0; });
            }
        }
        Firing(const Firing &) = delete;
        Firing &operator=(const Firing &) = delete;

    private:
        Listeners &m_list;
    };

    std::list<Entry> m_entries;
    int m_count = 0;
    int m_firing = 0;
    bool m_removedWhileFiring = false;
};

} // namespace ds
