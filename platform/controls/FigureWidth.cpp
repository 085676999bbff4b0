/*
 * Measures a sample text in the control's own font and adds the room taken by frame, margins and
 * blanks; the fitting function turns that into a minimum width.
 */
#include "platform/controls/FigureWidth.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QWidget>

namespace ctl {

QString WidestMoneyText()
{
    return QLocale().toCurrencyString(999999999.99);
}

int FigureWidth(const QWidget *control, const QString &widest)
{
    if (!control)
        return 0;
    const QFontMetrics fm(control->font());
    int frame = 0;
    // A line edit is no QFrame, so its frame comes from the style: a width of 1 gives 2 * 1 + 8 =
    // 10.
    if (const auto *f = qobject_cast<const QFrame *>(control))
        frame = 2 * f->frameWidth();
    else if (qobject_cast<const QLineEdit *>(control))
        frame = 2 * control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    const QMargins margins = control->contentsMargins();
    // A blank's width either side, as the program's figures carry one.
    return fm.horizontalAdvance(widest) + 2 * fm.horizontalAdvance(QLatin1Char(' ')) + frame +
           margins.left() + margins.right() + 4;
}

void FitFigure(QWidget *control, const QString &widest)
{
    // Only ever raises the minimum, so a larger one set earlier stays.
    if (control)
        control->setMinimumWidth(qMax(control->minimumWidth(), FigureWidth(control, widest)));
}

} // namespace ctl
