#pragma once
// An error of the program's own with a title and details besides its message; the error
// handler shows the title as the first line of the error window and the details on request.

#include <QString>
#include <stdexcept>

class EAnyError : public std::runtime_error
{
public:
    EAnyError(const QString &title, const QString &details, const QString &message);

    QString title() const { return m_title; }
    QString details() const { return m_details; }
    QString message() const { return m_message; }

private:
    QString m_title;
    QString m_details;
    QString m_message;
};
