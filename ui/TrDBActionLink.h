#pragma once
// The data link of a data action or button: tells its owner whenever the dataset opens or
// closes, changes state, moves, or the current record's data changes, so that the owner
// re-evaluates whether it is enabled.

#include "platform/dataset/DataLink.h"

#include <functional>

class TrDBActionLink : public ds::DataLink
{
public:
    explicit TrDBActionLink(std::function<void()> changed) : m_changed(std::move(changed)) {}

protected:
    void activeChanged() override { notify(); }
    void stateChanged() override { notify(); }
    void recordChanged(ds::Field *) override { notify(); }

private:
    void notify()
    {
        if (m_changed)
            m_changed();
    }
    std::function<void()> m_changed;
};
