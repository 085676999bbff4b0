#pragma once
// What the data module and the business windows need of the program: the record dialog of a
// table, a question, a message, and the windows of the other business parts. The program
// implements it (app/AppServices); a data module without one shows nothing: no dialog opens,
// every question is answered No, messages go to the log.

#include "data/JournalKind.h"
#include "data/MessageIcon.h"
#include "data/MovementKind.h"
#include "data/RecordDialogRequest.h"

#include <QString>

// A window of the program that another part asks about or opens.
enum class ProgramWindow
{
    ClientList,   // the consignor window
    MoveList,     // the movement journal
    PriceList,    // the price journal
    Payment,      // the payout dialog
    Labels,       // label printing
    InvoicePrint, // the receipt and invoice printouts in the preview
};

// A receipt document's printout to show in the preview; the data module's InvoiceRep is open
// over its lines when it is asked for.
struct InvoicePrintout
{
    bool receipt = true; // the receipt (private person), else the invoice (legal entity)
    QString numberText;  // "НАКЛАДНАЯ  №  7-0103"
    QString dateText;
    QString reportTitle;
};

class ProgramServices
{
public:
    virtual ~ProgramServices();

    // Whether a record dialog exists for the table.
    virtual bool hasRecordDialog(const QString &table) const = 0;
    // Shows the table's record dialog modally; true when it closed with OK (the dialog posts
    // on OK and cancels otherwise).
    virtual bool openRecordDialog(const RecordDialogRequest &request) = 0;
    // A question with Yes and No, No the default, the warning icon, captioned with the
    // application title; true for Yes.
    virtual bool confirm(const QString &text) = 0;
    // A message with one OK button, captioned with the application title.
    virtual void message(const QString &text, MessageIcon icon) = 0;

    // Whether the window is open now (ClientList, MoveList, PriceList).
    virtual bool isOpen(ProgramWindow window) const = 0;
    // Whether the program has the window at all: a command leading to one it lacks is
    // disabled, never silently dead.
    virtual bool isAvailable(ProgramWindow window) const = 0;

    // The movement dialog (ShowMovingDialog); true when it closed with OK.
    virtual bool showMovingDialog(MovementKind kind, bool viewOnly) = 0;
    // The movement journal (ShowMoveList).
    virtual void showMoveList(JournalKind kind, bool thisGoodOnly) = 0;
    // The price journal (ShowPriceList).
    virtual void showPriceList(bool thisGoodOnly) = 0;
    // The payout dialog, as the main window's command opens it.
    virtual void showPayment() = 0;
    // Label printing, as the main window's command opens it.
    virtual void showLabels() = 0;
    // The receipt document's printout in the preview.
    virtual void previewInvoice(const InvoicePrintout &printout) = 0;
};
