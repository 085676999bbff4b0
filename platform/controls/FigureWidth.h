#pragma once
// The width at which a text control shows the widest figure it can hold whole, so that the
// window around it keeps its width as its figures change: money up to 999 999 999,99 ₽ by
// default.

#include <QString>

class QFrame;
class QWidget;

namespace ctl {

// The widest sum a window shows: 999 999 999,99 in the locale's currency format.
QString WidestMoneyText();
// The width the control needs for the text in its font, with its frame and margins.
int FigureWidth(const QWidget *control, const QString &widest = WidestMoneyText());
// Makes the control at least that wide.
void FitFigure(QWidget *control, const QString &widest = WidestMoneyText());

} // namespace ctl
