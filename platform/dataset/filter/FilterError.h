#pragma once
// A filter text that cannot be read or applied: the text, the 1-based position of the fault
// (0 when it concerns the whole text) and a Russian message naming both.

#include <QString>
#include <stdexcept>

namespace ds {

class FilterError : public std::runtime_error
{
public:
    FilterError(const QString &filterText, int position, const QString &detail);

    QString filterText() const { return m_filterText; }
    int position() const { return m_position; }
    QString detail() const { return m_detail; }
    // The whole message, as what() gives it in UTF-8.
    QString message() const { return m_message; }

private:
    QString m_filterText;
    int m_position;
    QString m_detail;
    QString m_message;
};

} // namespace ds
