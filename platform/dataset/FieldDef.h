#pragma once
// One entry of a table of field definitions: everything a field can be told before its
// dataset opens. Data fields bind to the column of the same name at open (type and size come
// from the column when left Unknown/0); calculated and lookup fields exist by definition.
//
//   table.addFields({
//       {.name = "ID", .label = "Номер", .width = 5, .alignment = Qt::AlignHCenter},
//       {.name = "NAME", .label = "Наименование / ФИО", .width = 50, .required = true},
//       {.name = "NumName", .kind = ds::FieldKind::Calculated, .type = ds::FieldType::String,
//        .size = 80, .visible = false, .tag = 1},
//   });

#include "platform/dataset/DatasetTypes.h"

#include <QString>
#include <Qt>
#include <functional>

namespace ds {

class Dataset;
class Field;

// Where a lookup field takes its value: the row of lookupDataset whose lookupKeyFields equal
// this dataset's keyFields gives resultField. Field lists are separated by ";".
struct LookupDef
{
    Dataset *dataset = nullptr;
    QString keyFields{};
    QString lookupKeyFields{};
    QString resultField{};
    bool cached = false; // read the lookup rows once into a table until their data changes
};

// Display text of a field: displayText true for showing, false for editing.
using GetTextHook = std::function<QString(const Field &field, bool displayText)>;

struct FieldDef
{
    QString name{};
    FieldKind kind = FieldKind::Data;
    FieldType type = FieldType::Unknown;
    int size = 0;
    QString label{}; // display label; the name when empty
    int width = 0;   // display width in characters; from the type and size when 0
    bool visible = true;
    bool required = false;
    int tag = 0;
    Qt::Alignment alignment = {}; // from the type when not given
    QString displayFormat{};
    QString editFormat{};
    bool readOnly = false;
    bool currency = false; // a money value shown in the currency format
    LookupDef lookup{};
    GetTextHook getText{};
};

} // namespace ds
