#pragma once
// What the tests of ui/ share: a memory table and a table of a real database with the same
// columns (a number, a name, a note, a yes/no flag and a picture), both holding three rows.

#include "platform/dataset/MemTable.h"
#include "platform/dataset/SqlTable.h"
#include "tests/fixtures/TempDatabase.h"

#include <QString>
#include <memory>

namespace uitest {

// The rows of both tables: ID 1..3, NAME "Анна", "Борис", "Вера", NOTE "первая\nзаметка" on
// row 1 only, DONE true, false, null.
inline const QStringList kNames = {QStringLiteral("Анна"), QStringLiteral("Борис"),
                                   QStringLiteral("Вера")};

// Creates the table UI_ITEM in the database.
void createItemTable(TempDatabase &tdb);
// Deletes every row of UI_ITEM and writes the three rows again.
void resetItems(TempDatabase &tdb);

// A memory table with the fields of UI_ITEM and the three rows, open, at the first record.
std::unique_ptr<ds::MemTable> makeMemItems();
// UI_ITEM as an SQL table ordered by ID, open, at the first record.
std::unique_ptr<ds::SqlTable> makeSqlItems(TempDatabase &tdb);

} // namespace uitest
