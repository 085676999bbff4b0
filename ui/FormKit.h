#pragma once
// The pieces the dialogs build again and again: the whole-number edit of a consignor's, receipt's
// or good's number, the framed text of a name or figure, the heading of a panel, and the
// consignor / good row of the movement dialogs (the caption whose accelerator moves to the
// number, the number, the name beside it and the find button).

#include <Qt>

class QGridLayout;
class QLabel;
class QPushButton;
class QString;
class QWidget;
namespace ctl {
class DBText;
class NumberEdit;
} // namespace ctl
namespace ds {
class DataSource;
}

// A whole-number edit without decimals, shown with the display format "#".
ctl::NumberEdit *NewNumberEdit(const char *name, QWidget *parent, int maximumWidth = 90);
// A framed, sunken plain-text label of a name or figure (never read as markup).
QLabel *NewValueText(const char *name, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft,
                     int minimumWidth = 90);
// A framed, sunken text of a field of a data source (its display text, following the record).
ctl::DBText *NewFieldText(const QString &name, ds::DataSource *source, const QString &field,
                          QWidget *parent);
// The raised heading over a panel ("Квитанции", "Товары на ...").
QLabel *NewHeading(const QString &text, QWidget *parent);
// The "..." button beside a good's number that opens the goods lookup ("FindButton"); it never
// takes Enter from the dialog's default button.
QPushButton *NewFindButton(QWidget *parent);
// One row of a dialog's grid: the caption in column 0 (its accelerator focuses the edit), the
// number in column 1 and the text beside it up to column 4, or up to column 3 with the find
// button in column 4.
void AddNumberRow(QGridLayout *grid, int row, const QString &caption, ctl::NumberEdit *edit,
                  QWidget *text, QWidget *find = nullptr);
