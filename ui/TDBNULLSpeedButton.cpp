/*
 * Adds only the kind and an empty caption; the base constructor sets the size.
 */
#include "ui/TDBNULLSpeedButton.h"

TDBNULLSpeedButton::TDBNULLSpeedButton(QWidget *parent) : TDBrSpeedButton(parent)
{
    setKindAction(tbaNULL);
    setText(QString());
}
