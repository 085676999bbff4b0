#pragma once
// A remembered record of a dataset. It holds the row itself, so the dataset can find it again
// after the row buffer was re-read (by the row's key) as long as the record still exists.

#include "platform/dataset/Row.h"

namespace ds {

class Bookmark
{
public:
    Bookmark() = default;
    bool isNull() const { return !m_row; }

private:
    friend class Dataset;
    explicit Bookmark(RowPtr row, const void *owner) : m_row(std::move(row)), m_owner(owner) {}
    RowPtr m_row;
    const void *m_owner = nullptr;
};

} // namespace ds
