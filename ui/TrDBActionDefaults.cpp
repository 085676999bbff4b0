/*
 * Builds one table of defaults, indexed by the operation's enum value, on first use and hands out
 * references into it. The entries are filled by position in the order of TrDBActionDefault's
 * fields, the last two braces being the positive and the negative conditions.
 */
#include "ui/TrDBActionDefaults.h"

#include <array>

namespace {

std::array<TrDBActionDefault, TrDBActionCount> makeDefaults()
{
    using K = QKeySequence;
    std::array<TrDBActionDefault, TrDBActionCount> d;
    // Empty braces keep the default picture index of -1, so a custom action has no picture.
    d[tbaCustom] = {};
    d[tbaFirst] = {"&Первая", "Перейти на первую запись", K(), 0, "RDBN_FIRST",
                   {},        {tboFirst, tboEditing}};
    d[tbaPrior] = {
        "П&редыдущая",         "Перейти на предыдущую запись", K(Qt::Key_Up), 1, "RDBN_PRIOR", {},
        {tboFirst, tboEditing}};
    d[tbaNext] = {"С&ледующая", "Перейти на следующую запись", K(Qt::Key_Down), 2, "RDBN_NEXT",
                  {},           {tboLast, tboEditing}};
    d[tbaLast] = {"Послед&няя", "Перейти на последнюю запись", K(), 3, "RDBN_LAST",
                  {},           {tboLast, tboEditing}};
    d[tbaRefresh] = {"О&бновить", "Обновить данные", K(), 4, "RDBN_REFRESH", {}, {tboEditing}};
    d[tbaInsert] = {"&Добавить...", "Добавить запись", K(Qt::Key_Insert), 5,
                    "RDBN_INSERT",  {tboCanModify},    {tboEditing}};
    // Copies the finished insert entry, shortcut and picture included, so it must come after it.
    d[tbaAppend] = d[tbaInsert];
    d[tbaDelete] = {"&Удалить",    "Удалить текущую запись", K(Qt::Key_Delete),     6,
                    "RDBN_DELETE", {tboCanModify},           {tboEmpty, tboEditing}};
    d[tbaEdit] = {"&Изменить...", "Изменить текущую запись", K(Qt::Key_F4), 7, "RDBN_EDIT",
                  {tboCanModify}, {tboEmpty, tboEditing}};
    d[tbaView] = {"Прос&мотреть",         "Просмотреть текущую запись", K(), 8, "RDBN_VIEW",
                  {tboAfterEditAssigned}, {tboEmpty, tboEditing}};
    d[tbaPost] = {"&Сохранить", "Сохранить изменения", K(), 9, "RDBN_POST", {tboEditing}, {}};
    d[tbaCancel] = {
        "&Отменить", "Отменить изменения", K(Qt::Key_Escape), 10, "RDBN_CANCEL", {tboEditing}, {}};
    // Shares everything with delete, so a change to that entry above reaches this one too.
    d[tbaConfirmDelete] = d[tbaDelete];
    d[tbaNULL] = {"О&чистить", "Очистить поле", K(Qt::Key_Delete), 11,
                  "NULL_BTN",  {tboEditing},    {tboNULL}};
    return d;
}

} // namespace

const TrDBActionDefault &DBActionDefault(TrDBAction kind)
{
    // Built once and never changed, so references stay valid and setKind can hold two at once.
    static const auto defaults = makeDefaults();
    const int i = int(kind);
    // A value outside the table, such as 15 or -1, gets the empty custom entry.
    return defaults[i >= 0 && i < TrDBActionCount ? i : 0];
}
