#pragma once
// The record dialog of a text style "Стиль текста": its name, its alignment and its font
// (family, size, style) chosen in the font dialog, with a sample drawn in the style as it is
// now, before saving.

#include "app/shell/TFormDBBlank.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ctl {
class DBEdit;
}

class TFormTextStyle : public TFormDBBlank
{
    Q_OBJECT

public:
    TFormTextStyle(QWidget *owner, ds::Dataset *dataset, Gender gender = Gender::Masculine);

    ctl::DBEdit *rDBEdit1 = nullptr; // NAME
    QComboBox *Alignment = nullptr;  // ALIGNMENT "0", "1", "2"
    QPushButton *BitBtn4 = nullptr;  // "&Шрифт..."
    QLabel *Example = nullptr;       // the sample in the style

    // Draws the sample in the row's style (ApplyTextStyle).
    void ApplyExample();
    void AlignmentChange(int index);
    // The font dialog's choice written into the row; a cancelled dialog changes nothing.
    void TakeFont(const QFont &font);
    void BitBtn4Click();

protected:
    void FormShow() override;
};
