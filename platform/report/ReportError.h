#pragma once
// The error of the report engine: a saved-report file that cannot be read (not one of ours,
// damaged, of a newer version) or written, an export that failed.

#include "platform/errors/EAnyError.h"

namespace report {

class ReportError : public EAnyError
{
public:
    enum Kind
    {
        CannotOpen,   // the file cannot be opened or read
        NotAReport,   // the file is not a saved report of this program
        Damaged,      // a saved report whose contents are cut short or broken
        NewerVersion, // written by a newer version of the program
        CannotWrite,  // the file cannot be written
        ExportFailed  // an export filter failed
    };

    ReportError(Kind kind, const QString &message, const QString &details = QString());

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace report
