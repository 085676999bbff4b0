#pragma once
// The error of the dataset layer (a required field left empty, a record changed by another
// user, a dataset in the wrong state, an unknown field): a message for the user, and details
// such as the server's own text where there is one.

#include <QString>
#include <stdexcept>

namespace ds {

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message, const QString &details = QString());

    QString message() const { return m_message; }
    QString details() const { return m_details; }

private:
    QString m_message;
    QString m_details;
};

} // namespace ds
