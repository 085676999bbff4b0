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

// The messages the controls gave the user since the last clear.
QStringList &userMessages();
void catchUserMessages();
