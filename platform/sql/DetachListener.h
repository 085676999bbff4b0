#pragma once
// What statements and transactions of an attachment hear from their Database: it is about to
// detach (let go of every server object now) or is gone (never touch it again).

namespace sql {

class DetachListener
{
public:
    virtual ~DetachListener() = default;
    virtual void databaseDetaching() = 0;
    virtual void databaseDestroyed() = 0;
};

} // namespace sql
