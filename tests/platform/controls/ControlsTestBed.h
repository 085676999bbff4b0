#pragma once
// What the control tests share: a memory table of goods with a lookup of departments, a
// dialog with an OK button (the default, posting) and a plain edit to move the focus to, the
// controls made by kind and bound to a field, their shown state as one text, and the
// messages the controls give the user.

#include "platform/dataset/DataSource.h"
#include "platform/dataset/MemTable.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The goods: ID, NAME (required), PRICE, QTY, DT, FLAG, TYPE, DEPART, NOTE and DepartLookup
// (the department's NAME by DEPART); two rows. The departments: DEPID, NAME; four rows.
struct ControlsBed
{
    ControlsBed();
    ~ControlsBed();

    // Makes a control of a kind (edit, number, calc, spin, date, memo, check, combo, radio,
    // lookup, lookupfield, text) bound to a field of the goods and puts it into the dialog.
    QWidget *add(const QString &kind, const QString &field);
    // Shows the dialog and waits until it is active.
    bool show();
    // Moves the focus into a control (its first focusable part).
    static void focus(QWidget *control);

    std::unique_ptr<ds::MemTable> departs;
    std::unique_ptr<ds::MemTable> goods;
    std::unique_ptr<ds::DataSource> source;
    std::unique_ptr<QDialog> dialog;
    QVBoxLayout *layout = nullptr;
    QLineEdit *after = nullptr;
    QPushButton *ok = nullptr;
    QStringList postErrors; // errors of posts made by the OK button
};

// The state a control shows, as text: an edit's or label's text, a memo's text, a lookup's
// display text, a list's item text, "[x]"/"[ ]" for a check box, the checked value of a radio
// group.
QString shownState(QWidget *control);
// Types a text key by key into a widget, Cyrillic letters included.
void typeText(QWidget *widget, const QString &text);
// Whether the user may change the control now.
bool acceptsInput(QWidget *control);

// A Russian number text with blanks for the locale's group separator (a no-break space).
QString ru(const char *text);
// Empties a control's text as the user would (select all, Backspace).
void clearText(QWidget *control);
// Focuses a control, empties it and types a text.
void retype(QWidget *control, const QString &text);
// Tab to the next control, then what was queued (a refusal's message) runs.
void leave(QWidget *control);
ds::Field *fieldOf(ControlsBed &bed, const char *name);
// Compares a field value: doubles fuzzily, an invalid expected value means null.
void compareValue(const QVariant &actual, const QVariant &expected);
// The control among the list that holds a widget (a radio button of a group).
QWidget *ownerAmong(QWidget *w, const QList<QWidget *> &controls);

// The messages the controls gave the user since the last clear.
QStringList &userMessages();
void catchUserMessages();
