#pragma once
// Shows a dialog that was made for one use modally and destroys it when it closes, also when
// showing it raised.

class QDialog;

// Takes the dialog over (it must have been created with new); returns its result
// (QDialog::Accepted for OK).
int ShowModalAndFree(QDialog *dialog);
