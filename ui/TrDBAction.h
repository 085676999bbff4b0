#pragma once
// The vocabulary of record operations shared by the data actions and the data-aware buttons:
// the kind of operation (kept as a small integer in this order) and the conditions on a
// dataset (and an optional field) that enable or disable them.

#include <QMetaType>

enum TrDBAction
{
    tbaCustom,
    tbaFirst,
    tbaPrior,
    tbaNext,
    tbaLast,
    tbaRefresh,
    tbaInsert,
    tbaAppend,
    tbaDelete,
    tbaEdit,
    tbaView,
    tbaPost,
    tbaCancel,
    tbaConfirmDelete,
    tbaNULL
};

// A condition on a dataset and an optional field; bit i of an option set is option i.
enum TrDBOption
{
    tboFirst,             // at the beginning
    tboLast,              // at the end
    tboEmpty,             // closed, or at the beginning and the end at once
    tboCanModify,         // the dataset (or the field, when one is given) can be modified
    tboInserting,         // insert state
    tboModifying,         // edit state
    tboEditing,           // edit or insert state
    tboAfterEditAssigned, // the dataset has an after-edit handler (a record dialog to open)
    tboNULL               // the field is given and is null
};

constexpr int TrDBActionCount = tbaNULL + 1;
constexpr int TrDBOptionCount = tboNULL + 1;

Q_DECLARE_METATYPE(TrDBAction)
