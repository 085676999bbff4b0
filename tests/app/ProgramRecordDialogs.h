#pragma once
// The program's own record dialogs for chosen tables of a test bed's data module: the bed's
// stand-in services hand those tables to the program's services, so that the dialogs open as
// they do in the program.

#include "app/AppServices.h"
#include "tests/data/ModuleTestBed.h"

#include <QStringList>

inline void UseProgramRecordDialogs(ModuleTestBed &bed, const QStringList &tables)
{
    for (const QString &table : tables)
        bed.dialogs.insert(table, [](const RecordDialogRequest &request) {
            AppServices services;
            return services.openRecordDialog(request);
        });
}
