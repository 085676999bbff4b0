/*
 * Sets the kind first, then empties the caption and fixes the size.
 */
#include "ui/TDBNULLButton.h"

TDBNULLButton::TDBNULLButton(QWidget *parent) : TDBrBitBtn(parent)
{
    setKindAction(tbaNULL);
    setText(QString());
    setIconSize(QSize(16, 16));
    resize(21, 21);
}
