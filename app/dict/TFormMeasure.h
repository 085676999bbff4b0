#pragma once
// The record dialog of a unit of measure: its short name.

#include "app/shell/TFormDBBlank.h"

namespace ctl {
class DBEdit;
}

class TFormMeasure : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormMeasure(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Feminine);

private:
    // The parts, named as the window names them (tests find them by those names).
    ctl::DBEdit *DBEdit1 = nullptr; // NAME, at most 10 characters
};
