#pragma once
// The names of the fields the data module defines (data/TDM1Fields.cpp), one namespace a
// dataset, named as its TDM1 member: code names a field as fields::Good::CODE, never by a
// string of its own, and the data module's tests check that every name here is a field of its
// dataset.

#include <QLatin1StringView>
#include <QString>
#include <initializer_list>

// clang-format off

// The fields of each dataset, in the order of its field table: a field added there is added here.
#define MERCAT_FIELDS_CONFIG(F) F(MEASURE) F(OPERATION) F(QOPINCOME) F(QOPRETURN) F(QOPSALE) \
    F(DEPART) F(OWNER) F(INTEREST) F(PURPOSE) F(AMOUNTREPTODAY) F(CODEDELIM) F(USEGOODCODE) \
    F(NUMCALCMETHOD) F(DISCOUNT) F(ROUND) F(MeasureLookup) F(OperLookup) F(QOILookup) F(QORLookup) \
    F(QOSLookup) F(DepartLookup)
#define MERCAT_FIELDS_OPERATION(F) F(OPID) F(NAME) F(TYPE) F(DECREASE)
#define MERCAT_FIELDS_DEPART(F) F(DEPID) F(NAME)
#define MERCAT_FIELDS_MEASURE(F) F(MEAID) F(NAME)
#define MERCAT_FIELDS_PRODUCER(F) F(PRODUCERID) F(NAME)
#define MERCAT_FIELDS_CLIENT(F) F(ID) F(NAME) F(NumName) F(TYPE) F(ADDRESS) F(DOCSERIA) \
    F(DOCNUMBER) F(DOCPLACE) F(DOCDATE) F(BANKACCOUNT) F(DESCRIPT)
#define MERCAT_FIELDS_CLIENTCLONE(F) F(ID) F(NAME) F(NumName)
#define MERCAT_FIELDS_INVOICE(F) F(INVID) F(INVNUMBER) F(INVDATE) F(CLIENT) F(PURPOSE)
#define MERCAT_FIELDS_GOOD(F) F(GOODID) F(CLIENTNUMBER) F(CLIENT) F(NUMININV) F(INVOICE) F(NAME) \
    F(NumName) F(MEASURE) F(MeasureLookup) F(INTEREST) F(CODE) F(ARTICLE) F(PRODUCER) F(InAmount) \
    F(FirstDate) F(FirstDepart) F(FirstPrice) F(InSum) F(SumNeedPay) F(AmountSaled) F(SumSaled) \
    F(SumPayed) F(AmountMayPayed) F(SumMayPayed) F(AmountReturned) F(SumReturned) F(Amount) \
    F(Price) F(Sum)
#define MERCAT_FIELDS_GOODCLONE(F) F(GOODID) F(CLIENTNUMBER) F(CLIENT) F(NAME) F(NumName) \
    F(MEASURE) F(INTEREST) F(CODE) F(ARTICLE) F(PRODUCER)
#define MERCAT_FIELDS_TCALCNUM(F) F(CLIENTNUMBER)
#define MERCAT_FIELDS_MOVING(F) F(MOVID) F(OPERATION) F(OperLookup) F(OPDATE) F(GOOD) \
    F(GoodLookup) F(DEPART) F(DepartLookup) F(AMOUNT) F(AbsAmount) F(PRICE) F(PAYDATE) F(PAYSUM)
#define MERCAT_FIELDS_PRICE(F) F(GOOD) F(GoodLookup) F(SETDATE) F(PRICE) F(FIRSTPRICE)
#define MERCAT_FIELDS_TEXTSTYLE(F) F(FONTID) F(NAME) F(COLOR) F(NAMEFONT) F(CHARSET) F(SIZEFONT) \
    F(ISBOLD) F(ISITALIC) F(ISUNDERLINE) F(ISSTRIKEOUT) F(ALIGNMENT)
#define MERCAT_FIELDS_BARSTYLE(F) F(BARID) F(NAME) F(ORIENTATION) F(STRING1) F(FONT1) F(STRING2) \
    F(FONT2) F(LEFTMARGIN) F(TOPMARGIN) F(RIGHTMARGIN) F(BOTTOMMARGIN) F(NUMCOLS) F(HEIGHT) \
    F(COLSPACE) F(ROWSPACE) F(BARTYPE) F(BARWIDTHCOEF) F(BARHEIGHT) F(BARCOLOR) F(SHOWCODE) \
    F(CODEFONT)
#define MERCAT_FIELDS_INVOICEREP(F) F(CLIENTNUMBER) F(NAME) F(MEASURE) F(INTEREST) F(AMOUNT) \
    F(PRICE) F(NumName) F(NeedPay) F(Sum_)

// Every dataset above: D(its TDM1 member, its field list).
#define MERCAT_FIELD_DATASETS(D) \
    D(Config, MERCAT_FIELDS_CONFIG) \
    D(Operation, MERCAT_FIELDS_OPERATION) \
    D(Depart, MERCAT_FIELDS_DEPART) \
    D(Measure, MERCAT_FIELDS_MEASURE) \
    D(Producer, MERCAT_FIELDS_PRODUCER) \
    D(Client, MERCAT_FIELDS_CLIENT) \
    D(ClientClone, MERCAT_FIELDS_CLIENTCLONE) \
    D(Invoice, MERCAT_FIELDS_INVOICE) \
    D(Good, MERCAT_FIELDS_GOOD) \
    D(GoodClone, MERCAT_FIELDS_GOODCLONE) \
    D(TCalcNum, MERCAT_FIELDS_TCALCNUM) \
    D(Moving, MERCAT_FIELDS_MOVING) \
    D(Price, MERCAT_FIELDS_PRICE) \
    D(TextStyle, MERCAT_FIELDS_TEXTSTYLE) \
    D(BarStyle, MERCAT_FIELDS_BARSTYLE) \
    D(InvoiceRep, MERCAT_FIELDS_INVOICEREP)

// clang-format on

#define MERCAT_FIELD_NAME(name) inline constexpr QLatin1StringView name{#name};
#define MERCAT_FIELD_ENTRY(name) name,

// fields::Good::CODE, ...; fields::Good::all, every name of the dataset.
namespace fields {

namespace Config {
MERCAT_FIELDS_CONFIG(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_CONFIG(MERCAT_FIELD_ENTRY)};
} // namespace Config

namespace Operation {
MERCAT_FIELDS_OPERATION(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_OPERATION(MERCAT_FIELD_ENTRY)};
} // namespace Operation

namespace Depart {
MERCAT_FIELDS_DEPART(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_DEPART(MERCAT_FIELD_ENTRY)};
} // namespace Depart

namespace Measure {
MERCAT_FIELDS_MEASURE(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_MEASURE(MERCAT_FIELD_ENTRY)};
} // namespace Measure

namespace Producer {
MERCAT_FIELDS_PRODUCER(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_PRODUCER(MERCAT_FIELD_ENTRY)};
} // namespace Producer

namespace Client {
MERCAT_FIELDS_CLIENT(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_CLIENT(MERCAT_FIELD_ENTRY)};
} // namespace Client

namespace ClientClone {
MERCAT_FIELDS_CLIENTCLONE(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_CLIENTCLONE(MERCAT_FIELD_ENTRY)};
} // namespace ClientClone

namespace Invoice {
MERCAT_FIELDS_INVOICE(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_INVOICE(MERCAT_FIELD_ENTRY)};
} // namespace Invoice

namespace Good {
MERCAT_FIELDS_GOOD(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_GOOD(MERCAT_FIELD_ENTRY)};
} // namespace Good

namespace GoodClone {
MERCAT_FIELDS_GOODCLONE(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_GOODCLONE(MERCAT_FIELD_ENTRY)};
} // namespace GoodClone

namespace TCalcNum {
MERCAT_FIELDS_TCALCNUM(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_TCALCNUM(MERCAT_FIELD_ENTRY)};
} // namespace TCalcNum

namespace Moving {
MERCAT_FIELDS_MOVING(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_MOVING(MERCAT_FIELD_ENTRY)};
} // namespace Moving

namespace Price {
MERCAT_FIELDS_PRICE(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_PRICE(MERCAT_FIELD_ENTRY)};
} // namespace Price

namespace TextStyle {
MERCAT_FIELDS_TEXTSTYLE(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_TEXTSTYLE(MERCAT_FIELD_ENTRY)};
} // namespace TextStyle

namespace BarStyle {
MERCAT_FIELDS_BARSTYLE(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_BARSTYLE(MERCAT_FIELD_ENTRY)};
} // namespace BarStyle

namespace InvoiceRep {
MERCAT_FIELDS_INVOICEREP(MERCAT_FIELD_NAME)
inline constexpr QLatin1StringView all[] = {MERCAT_FIELDS_INVOICEREP(MERCAT_FIELD_ENTRY)};
} // namespace InvoiceRep

// Several fields as the dataset layer takes them: {CLIENT, CLIENTNUMBER} gives
// "CLIENT;CLIENTNUMBER".
inline QString list(std::initializer_list<QLatin1StringView> names)
{
    QString text;
    for (QLatin1StringView name : names) {
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += name;
    }
    return text;
}

} // namespace fields

#undef MERCAT_FIELD_NAME
#undef MERCAT_FIELD_ENTRY
