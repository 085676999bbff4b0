#pragma once
// What the data module needs of the windows, registered by the program: the record dialog of
// each table, the question and message boxes, the movement dialog, and what it tells the
// consignor window and asks of the movement journal. Nothing registered means nothing shown:
// a table without a dialog opens none, a delete question without a box is answered No.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace ds {
class Dataset;
}

enum class MessageIcon
{
    Error,
    Warning,
    Information,
    Question
};

// The word that ends a record dialog's caption while a new record is entered.
enum class Gender
{
    Neuter = 0,    // "Новое"
    Masculine = 1, // "Новый"
    Feminine = 2,  // "Новая"
    Plural = 3     // "Новые"
};
QString GenderWord(Gender gender);

// One record dialog to open over a dataset that is in insert or edit state (or browsing, for
// a view).
struct RecordDialogRequest
{
    QString table; // "GOOD", "CLIENT", ...
    ds::Dataset *dataset = nullptr;
    Gender gender = Gender::Masculine;
    QList<ds::Dataset *> tables; // further tables the dialog works with (TextStyle for BARSTYLE)
};

// Shows the dialog modally; true when it closed with OK (the dialog posts on OK and cancels
// otherwise).
using RecordDialogOpener = std::function<bool(const RecordDialogRequest &request)>;

// The consignor window (FormClientList) as the data module sees it.
struct ClientWindowHooks
{
    std::function<bool()> isOpen;
    std::function<QString()> caption;
    std::function<void(const QString &caption)> setCaption;
    // The receipts heading (Panel9).
    std::function<void(const QString &text)> setReceiptsHeading;
    // The receipt printing button (DBrBitBtn3).
    std::function<void(bool visible)> setReceiptPrintVisible;
    // Empties the two totals texts (StaticText1, StaticText2) and clears TotalsShown.
    std::function<void()> clearTotals;
    std::function<bool()> totalsShown;
    // Computes the receipt totals again (the window's totals button).
    std::function<void()> recomputeTotals;
};

struct DataModuleHooks
{
    // Record dialogs by table name.
    QHash<QString, RecordDialogOpener> recordDialogs;
    // A question with the buttons Yes and No, No the default, the warning icon, captioned
    // with the application title; true for Yes.
    std::function<bool(const QString &text)> confirm;
    // A message with one OK button, captioned with the application title.
    std::function<void(const QString &text, MessageIcon icon)> message;
    // ShowMovingDialog (kind, view only); true when the dialog closed with OK.
    std::function<bool(int kind, bool viewOnly)> showMovingDialog;
    ClientWindowHooks clientWindow;
    // Whether the movement journal window (FormMoveList) is open.
    std::function<bool()> moveListOpen;
};
