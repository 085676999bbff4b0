// TDM1: the fields of every dataset, one table of entries each: display label, width,
// visibility, alignment, required flag, tag 1 for the columns the column setup never offers,
// lookups and calculated fields.
#include "data/TDM1.h"

#include "platform/dataset/Field.h"

namespace {

using ds::FieldDef;
using Kind = ds::FieldKind;
using Type = ds::FieldType;
// Only the horizontal flag is set. It goes on short numeric columns such as the good number and
// the interest percentage.
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
// The tag is separate from visibility. A hidden column without it, such as ADDRESS of Client,
// starts out of sight but is not barred from the column setup, so such columns carry labels.
constexpr int kNoSetup = 1;

// "Первая цена" for a first price, "Переоценка" for a repricing; the stored code for editing.
QString firstPriceText(const ds::Field &field, bool displayText)
{
    const QString code = field.asString();
    // An editor gets the code exactly as stored, padding included, so the caption can never end up
    // being edited or written back in place of the code.
    if (!displayText)
        return code;
    // Trimming makes a padded "1 " count as "1". Any other content, an empty string included,
    // reads as a repricing.
    return code.trimmed() == QLatin1String("1") ? QStringLiteral("Первая цена")
                                                : QStringLiteral("Переоценка");
}

// A calculated figure of a good: hidden, never offered in the column setup.
FieldDef goodFigure(const char *name, Type type, bool money, const QString &label = {},
                    int width = 0)
{
    // QLatin1String only points at the characters, so callers pass string literals. The money flag
    // sets nothing but the currency display and does not choose the type. The value itself comes
    // from calcGood, which finds the field by this name.
    return {.name = QLatin1String(name),
            .kind = Kind::Calculated,
            .type = type,
            .label = label,
            .width = width,
            .visible = false,
            .tag = kNoSetup,
            .currency = money};
}

} // namespace

// Fills the field tables of the member datasets. A lookup entry gives the source dataset, the key
// field in this dataset, the matching key there and the field whose value is returned. Config
// names Measure, Operation and Depart before their own fields are added, so a lookup can rely on
// the address of its source here but not yet on its fields. Calculated entries get their values
// from the onCalcFields handlers attached in bindRules, which look fields up by name, so a rename
// here must be matched there.
void TDM1::defineFields()
{
    // Four lookups draw on Operation, each through its own key: OPERATION, QOPINCOME, QOPRETURN
    // and QOPSALE, so one operation may serve several roles. Both the keys and the lookups are
    // hidden. Posting this dataset triggers UpdateGoodCodeVisibility.
    Config.addFields({
        {.name = "MEASURE", .visible = false},
        {.name = "OPERATION", .visible = false},
        {.name = "QOPINCOME", .visible = false},
        {.name = "QOPRETURN", .visible = false},
        {.name = "QOPSALE", .visible = false},
        {.name = "DEPART", .visible = false},
        {.name = "OWNER", .visible = false},
        {.name = "INTEREST", .visible = false},
        {.name = "PURPOSE"},
        {.name = "AMOUNTREPTODAY", .required = true},
        {.name = "CODEDELIM", .required = true},
        {.name = "USEGOODCODE", .required = true},
        {.name = "NUMCALCMETHOD"},
        {.name = "DISCOUNT"},
        {.name = "ROUND", .required = true},
        {.name = "MeasureLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 10,
         .visible = false,
         .lookup = {&Measure, "MEASURE", "MEAID", "NAME"}},
        {.name = "OperLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .visible = false,
         .lookup = {&Operation, "OPERATION", "OPID", "NAME"}},
        {.name = "QOILookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 20,
         .visible = false,
         .lookup = {&Operation, "QOPINCOME", "OPID", "NAME"}},
        {.name = "QORLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 20,
         .visible = false,
         .lookup = {&Operation, "QOPRETURN", "OPID", "NAME"}},
        {.name = "QOSLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 20,
         .visible = false,
         .lookup = {&Operation, "QOPSALE", "OPID", "NAME"}},
        {.name = "DepartLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .visible = false,
         .lookup = {&Depart, "DEPART", "DEPID", "NAME"}},
    });

    // TYPE is required yet neither shown nor offered, so a new row must get it from newOperation
    // or from the record dialog. OPID and NAME are what the operation lookups of Config and Moving
    // match and return, so they cannot be renamed here alone.
    Operation.addFields({
        {.name = "OPID", .visible = false, .tag = kNoSetup},
        {.name = "NAME", .label = "Наименование", .required = true},
        {.name = "TYPE", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "DECREASE", .visible = false, .tag = kNoSetup},
    });

    // DepartLookup in Config and in Moving matches on DEPID and returns NAME.
    Depart.addFields({
        {.name = "DEPID", .visible = false},
        {.name = "NAME", .label = "Наименование", .required = true},
    });

    // NAME is what MeasureLookup returns in Config and Good, where it is declared with 10
    // characters, the same size as MEASURE in InvoiceRep.
    Measure.addFields({
        {.name = "MEAID", .visible = false, .tag = kNoSetup},
        {.name = "NAME", .label = "Обозначение", .required = true},
    });

    // No lookup in this function reads from this dataset: Good carries PRODUCER as a bare hidden
    // value, without a companion field for the name.
    Producer.addFields({
        {.name = "PRODUCERID", .visible = false, .tag = kNoSetup},
        {.name = "NAME", .label = "Наименование", .width = 40, .required = true},
    });

    // NumName joins ID and NAME, so number 7 named "Shop" gives "7. Shop". TYPE is hidden but
    // drives the program: ClientAfterScroll trims it and takes "1" for a person, which decides
    // between receipts and invoices. The address, document and bank columns are hidden but
    // untagged, and their labels are there for when they are switched on.
    Client.addFields({
        {.name = "ID", .label = "Номер", .width = 5, .alignment = kCentre},
        {.name = "NAME", .label = "Наименование / ФИО", .width = 50, .required = true},
        {.name = "NumName",
         .kind = Kind::Calculated,
         .type = Type::String,
         .size = 80,
         .visible = false,
         .tag = kNoSetup},
        {.name = "TYPE", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "ADDRESS", .label = "Адрес", .visible = false},
        {.name = "DOCSERIA", .label = "Серия документа", .visible = false},
        {.name = "DOCNUMBER", .label = "Номер документа", .visible = false},
        {.name = "DOCPLACE", .label = "Место выдачи док-та", .visible = false},
        {.name = "DOCDATE", .label = "Дата выдачи док-та", .visible = false},
        {.name = "BANKACCOUNT", .label = "Банковский счет", .visible = false},
        {.name = "DESCRIPT", .visible = false, .tag = kNoSetup},
    });

    // A second cursor over the consignors, opened as soon as Client opens and re-read after a save
    // or delete there. It shares the NumName handler with Client, so ID, NAME and NumName must
    // exist here under the same names. Unlike in Client, NumName is not hidden.
    ClientClone.addFields({
        {.name = "ID", .label = "Номер", .width = 5},
        {.name = "NAME", .label = "Наименование / ФИО", .width = 50, .required = true},
        {.name = "NumName", .kind = Kind::Calculated, .type = Type::String, .size = 80},
    });

    // CLIENT is required but out of the user's reach in the grid, so it has to be set before the
    // post, while the date and PURPOSE may stay empty.
    Invoice.addFields({
        {.name = "INVID", .visible = false, .tag = kNoSetup},
        {.name = "INVNUMBER", .label = "Номер", .required = true},
        {.name = "INVDATE", .label = "Дата", .width = 12},
        {.name = "CLIENT", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "PURPOSE", .label = "Основание", .visible = false},
    });

    // The goodFigure entries are filled by calcGood, which runs two server procedures for a good,
    // so recalculating many rows is costly. NumName is set first and is present even when the
    // figures are switched off or GOODID is still null; the figures are then not set. With INSUM
    // 1000 and INTEREST 20, SumNeedPay is 1000 × 80 / 100 = 800; with Amount 3 and Price 150, Sum
    // is 450. A null operand gives null, not zero.
    Good.addFields({
        {.name = "GOODID", .visible = false, .tag = kNoSetup},
        {.name = "CLIENTNUMBER",
         .label = "Номер",
         .width = 7,
         .required = true,
         .alignment = kCentre},
        {.name = "CLIENT", .visible = false, .required = true, .tag = kNoSetup},
        // Given by the server; never written by the client.
        {.name = "NUMININV",
         .label = "№ строки",
         .width = 7,
         .visible = false,
         .alignment = kCentre,
         .readOnly = true},
        {.name = "INVOICE", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "NAME", .label = "Наименование", .width = 30, .required = true},
        {.name = "NumName",
         .kind = Kind::Calculated,
         .type = Type::String,
         .size = 80,
         .visible = false,
         .tag = kNoSetup},
        {.name = "MEASURE", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "MeasureLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 10,
         .label = "Ед. изм.",
         .width = 8,
         .lookup = {&Measure, "MEASURE", "MEAID", "NAME", true}},
        {.name = "INTEREST", .label = "%", .width = 4, .required = true, .alignment = kCentre},
        {.name = "CODE", .label = "Код", .width = 15, .required = true},
        {.name = "ARTICLE", .label = "Артикул", .visible = false},
        {.name = "PRODUCER", .visible = false, .tag = kNoSetup},
        goodFigure("InAmount", Type::Float, false),
        goodFigure("FirstDate", Type::Date, false),
        goodFigure("FirstDepart", Type::Integer, false),
        goodFigure("FirstPrice", Type::Float, true, {}, 15),
        goodFigure("InSum", Type::Float, true, {}, 15),
        goodFigure("SumNeedPay", Type::Float, true, {}, 15),
        goodFigure("AmountSaled", Type::Float, false, QStringLiteral("Количество")),
        goodFigure("SumSaled", Type::Float, true, QStringLiteral("Сумма"), 15),
        goodFigure("SumPayed", Type::Float, true, {}, 15),
        goodFigure("AmountMayPayed", Type::Float, false, {}, 15),
        goodFigure("SumMayPayed", Type::Float, true, {}, 15),
        goodFigure("AmountReturned", Type::Float, false),
        goodFigure("SumReturned", Type::Float, true, {}, 15),
        goodFigure("Amount", Type::Float, false),
        goodFigure("Price", Type::Float, true),
        goodFigure("Sum", Type::Float, true),
    });

    // Source of GoodLookup in Moving and Price. It has none of the figures of Good, and its
    // handler only joins two strings, for example "5. Coat", so reading goods for a lookup runs no
    // server procedure. The lookups match on GOODID, so two goods may share the same NumName
    // without being confused. It is re-read after Good is saved or deleted, otherwise new goods
    // would be absent from the lookups.
    GoodClone.addFields({
        {.name = "GOODID", .visible = false, .tag = kNoSetup},
        {.name = "CLIENTNUMBER",
         .label = "Номер",
         .width = 7,
         .required = true,
         .alignment = kCentre},
        {.name = "CLIENT", .visible = false, .required = true},
        {.name = "NAME", .label = "Наименование", .width = 30, .required = true},
        {.name = "NumName",
         .kind = Kind::Calculated,
         .type = Type::String,
         .size = 80,
         .visible = false,
         .tag = kNoSetup},
        {.name = "MEASURE", .visible = false, .required = true},
        {.name = "INTEREST", .label = "%", .width = 4, .required = true, .alignment = kCentre},
        {.name = "CODE", .label = "Код", .width = 10, .required = true},
        {.name = "ARTICLE", .visible = false},
        {.name = "PRODUCER", .visible = false},
    });

    // Numbering reads the consignor's good numbers only.
    TCalcNum.addFields({
        {.name = "CLIENTNUMBER"},
    });

    // AMOUNT may be negative and stays hidden; the grid shows AbsAmount under the same label, so
    // -3 appears as 3 and null stays empty. The sign must therefore be read from AMOUNT.
    // OPERATION, GOOD and DEPART are the stored, required keys, and the lookups beside them only
    // supply readable text. OPDATE is the name written into MovingDateFilter, so a rename has to
    // reach that text too. The payment date and sum may be empty.
    Moving.addFields({
        {.name = "MOVID", .visible = false, .tag = kNoSetup},
        {.name = "OPERATION",
         .label = "Операция",
         .visible = false,
         .required = true,
         .tag = kNoSetup},
        {.name = "OperLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .label = "Операция",
         .width = 15,
         .lookup = {&Operation, "OPERATION", "OPID", "NAME", true}},
        {.name = "OPDATE", .label = "Дата", .width = 12, .required = true},
        {.name = "GOOD", .label = "Товар", .visible = false, .required = true, .tag = kNoSetup},
        // Every good, whichever consignor it belongs to.
        {.name = "GoodLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .label = "Товар",
         .width = 20,
         .lookup = {&GoodClone, "GOOD", "GOODID", "NumName"}},
        {.name = "DEPART", .label = "Отдел", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "DepartLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .label = "Отдел",
         .width = 15,
         .lookup = {&Depart, "DEPART", "DEPID", "NAME", true}},
        {.name = "AMOUNT",
         .label = "Количество",
         .visible = false,
         .required = true,
         .tag = kNoSetup},
        {.name = "AbsAmount", .kind = Kind::Calculated, .type = Type::Float, .label = "Количество"},
        {.name = "PRICE", .label = "Цена", .width = 15, .required = true, .currency = true},
        {.name = "PAYDATE", .label = "Дата выпл.", .width = 12},
        {.name = "PAYSUM", .label = "Сумма выпл.", .width = 15, .currency = true},
    });

    // FIRSTPRICE holds a code and shows a caption through firstPriceText. PRICE may be empty here,
    // while in Moving it is required. SETDATE is the name used in PriceDateFilter.
    Price.addFields({
        {.name = "GOOD", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "GoodLookup",
         .kind = Kind::Lookup,
         .type = Type::String,
         .size = 80,
         .label = "Товар",
         .width = 40,
         .lookup = {&GoodClone, "GOOD", "GOODID", "NumName"}},
        {.name = "SETDATE", .label = "Дата", .width = 12, .required = true},
        {.name = "PRICE", .label = "Цена", .width = 15, .currency = true},
        {.name = "FIRSTPRICE",
         .label = "Тип",
         .width = 20,
         .required = true,
         .getText = firstPriceText},
    });

    // Only NAME is shown at first; NAMEFONT and SIZEFONT can be added through the column setup.
    // Apart from the key, ALIGNMENT is the only field that may stay empty, so a new style needs
    // values for the colour, character set and all four style flags before it can be posted.
    TextStyle.addFields({
        {.name = "FONTID", .visible = false, .tag = kNoSetup},
        {.name = "NAME", .label = "Наименование", .width = 40, .required = true},
        {.name = "COLOR", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "NAMEFONT", .label = "Фонт", .width = 20, .visible = false, .required = true},
        {.name = "CHARSET", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "SIZEFONT", .label = "Размер", .width = 6, .visible = false, .required = true},
        {.name = "ISBOLD", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "ISITALIC", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "ISUNDERLINE", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "ISSTRIKEOUT", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "ALIGNMENT", .visible = false, .tag = kNoSetup},
    });

    // Columns with a label are left to the column setup, and those without one are tagged out of
    // it. STRING1 and STRING2 may be empty, but FONT1 and FONT2 are required even then. The record
    // dialog of this dataset is also handed TextStyle.
    BarStyle.addFields({
        {.name = "BARID", .visible = false, .tag = kNoSetup},
        {.name = "NAME", .label = "Наименование", .required = true},
        {.name = "ORIENTATION", .visible = false, .tag = kNoSetup},
        {.name = "STRING1", .label = "Заголовок", .visible = false},
        {.name = "FONT1", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "STRING2", .label = "Окончание", .visible = false},
        {.name = "FONT2", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "LEFTMARGIN", .label = "Отступ слева", .visible = false, .required = true},
        {.name = "TOPMARGIN", .label = "Отступ сверху", .visible = false, .required = true},
        {.name = "RIGHTMARGIN", .label = "Отступ справа", .visible = false, .required = true},
        {.name = "BOTTOMMARGIN", .label = "Отступ снизу", .visible = false, .required = true},
        {.name = "NUMCOLS", .label = "Кол-во колонок", .visible = false, .required = true},
        {.name = "HEIGHT", .label = "Высота ярлыка", .visible = false, .required = true},
        {.name = "COLSPACE",
         .label = "Интервал между колонками",
         .visible = false,
         .required = true},
        {.name = "ROWSPACE",
         .label = "Интервал между строками",
         .visible = false,
         .required = true},
        {.name = "BARTYPE", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "BARWIDTHCOEF",
         .label = "Коэф. увеличения штрих-кода",
         .visible = false,
         .required = true},
        {.name = "BARHEIGHT", .label = "Высота штрих-кода", .visible = false, .required = true},
        {.name = "BARCOLOR", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "SHOWCODE", .visible = false, .required = true, .tag = kNoSetup},
        {.name = "CODEFONT", .visible = false, .required = true, .tag = kNoSetup},
    });

    // Here the stored columns state their types too, which the other datasets leave out.
    // calcInvoiceRep fills the last three fields: AMOUNT 2 at PRICE 500 gives Sum_ 1000, and
    // INTEREST 20 leaves NeedPay 800. Nothing is rounded, and a null amount or price makes both
    // sums null, while a null interest affects NeedPay alone.
    InvoiceRep.addFields({
        {.name = "CLIENTNUMBER", .type = Type::Integer},
        {.name = "NAME", .type = Type::String, .size = 80},
        {.name = "MEASURE", .type = Type::String, .size = 10},
        {.name = "INTEREST", .type = Type::Integer},
        {.name = "AMOUNT", .type = Type::Float},
        {.name = "PRICE", .type = Type::Float, .currency = true},
        {.name = "NumName", .kind = Kind::Calculated, .type = Type::String, .size = 80},
        {.name = "NeedPay", .kind = Kind::Calculated, .type = Type::Float, .currency = true},
        {.name = "Sum_", .kind = Kind::Calculated, .type = Type::Float, .currency = true},
    });
}
