#pragma once
// The link by which a detail dataset follows its master's current record.

#include "platform/dataset/DataLink.h"

namespace ds {

class Dataset;

class MasterLink : public DataLink
{
public:
    explicit MasterLink(Dataset *detail) : m_detail(detail) {}
    // The detail is going: hear nothing more.
    void release() { m_detail = nullptr; }

protected:
    void activeChanged() override;
    void dataSetChanged() override;
    void dataSetScrolled(int distance) override;
    void recordChanged(Field *field) override;
    void rowsInserted(int first, int count) override;
    void rowsRemoved(int first, int count) override;
    void layoutChanged() override {}

private:
    Dataset *m_detail;
};

} // namespace ds
