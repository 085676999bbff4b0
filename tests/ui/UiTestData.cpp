/*
 * Builds the same three records twice, once in a memory table and once in the database table
 * UI_ITEM, so that a test can run the same checks over both. Both tables take their fields from
 * one list, whose names must match the columns of the CREATE TABLE statement. createItemTable()
 * has to run once on a database before resetItems() or makeSqlItems() can use it.
 */
#include "UiTestData.h"

#include <QByteArray>

namespace uitest {

namespace {

QList<ds::FieldDef> itemFields()
{
    return {
        {.name = "ID", .type = ds::FieldType::Integer, .label = "Номер", .width = 5},
        {.name = "NAME", .type = ds::FieldType::String, .size = 40, .label = "Имя", .width = 20},
        {.name = "NOTE", .type = ds::FieldType::Memo, .label = "Заметка", .width = 20},
        {.name = "DONE", .type = ds::FieldType::Boolean, .label = "Готово", .width = 6},
        {.name = "PICTURE", .type = ds::FieldType::Blob, .label = "Картинка", .width = 10},
    };
}

} // namespace

void createItemTable(TempDatabase &tdb)
{
    tdb.exec(QStringLiteral("CREATE TABLE UI_ITEM (ID INTEGER NOT NULL PRIMARY KEY, "
                            "NAME VARCHAR(40), NOTE BLOB SUB_TYPE TEXT, DONE BOOLEAN, "
                            "PICTURE BLOB SUB_TYPE BINARY);"));
    resetItems(tdb);
}

void resetItems(TempDatabase &tdb)
{
    // ASCII_CHAR(10) is the line feed that the memory rows write as \n. Columns left out of an
    // INSERT become null: row 2 has no note, row 3 neither note nor flag, and no row a picture.
    tdb.exec(QStringLiteral("DELETE FROM UI_ITEM;"
                            "INSERT INTO UI_ITEM (ID, NAME, NOTE, DONE) VALUES (1, 'Анна', "
                            "'первая' || ASCII_CHAR(10) || 'заметка', TRUE);"
                            "INSERT INTO UI_ITEM (ID, NAME, DONE) VALUES (2, 'Борис', FALSE);"
                            "INSERT INTO UI_ITEM (ID, NAME) VALUES (3, 'Вера');"));
}

std::unique_ptr<ds::MemTable> makeMemItems()
{
    auto t = std::make_unique<ds::MemTable>();
    t->setObjectName(QStringLiteral("Items"));
    t->addFields(itemFields());
    t->open();
    // The values stand in the order of itemFields(), and an empty QVariant is a null.
    t->loadRows({{1, kNames[0], QStringLiteral("первая\nзаметка"), true, QVariant()},
                 {2, kNames[1], QVariant(), false, QVariant()},
                 {3, kNames[2], QVariant(), QVariant(), QVariant()}});
    t->first();
    return t;
}

std::unique_ptr<ds::SqlTable> makeSqlItems(TempDatabase &tdb)
{
    auto t = std::make_unique<ds::SqlTable>();
    t->setObjectName(QStringLiteral("Items"));
    // The table keeps working on the caller's database, so tdb has to outlive the returned object.
    t->setDatabase(&tdb.db());
    t->setTableName(QStringLiteral("UI_ITEM"));
    t->addFields(itemFields());
    t->setIndexFieldNames(QStringLiteral("ID"));
    t->open();
    t->first();
    return t;
}

} // namespace uitest
