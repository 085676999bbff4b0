#pragma once
// The controls the movement dialogs share: the edit of a consignor's or good's number and the
// framed read-only text of a figure ("Имеется", "Стоимость:").

#include <Qt>

class QLabel;
class QWidget;
namespace ctl {
class NumberEdit;
}

// A whole-number edit without decimals, shown with the display format "#".
ctl::NumberEdit *NewNumberEdit(const char *name, QWidget *parent);
// A framed plain-text label of a figure.
QLabel *NewValueText(const char *name, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft);
