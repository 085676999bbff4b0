#pragma once
// The record dialog of a department or a producer (one dialog for both tables): its name; the
// caption tells which table it edits.

#include "app/shell/TFormDBBlank.h"

namespace ctl {
class DBEdit;
}

class TFormDepart : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormDepart(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Masculine);

    // The caption's "XXX" becomes "Отдел" over DEPART, "Производитель" otherwise.
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::DBEdit *DBEdit1 = nullptr; // NAME
};
