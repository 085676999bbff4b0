#pragma once
// The error of the resource module: a picture found in no module, a resource library that
// cannot be loaded. The message is the text the user sees.

#include <QString>
#include <stdexcept>

namespace resources {

class ResourceError : public std::runtime_error
{
public:
    explicit ResourceError(const QString &message);

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace resources
