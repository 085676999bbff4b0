/*
 * Creates the preset number edit and value label of the movement dialogs; the parent widget owns
 * them.
 */
#include "moving/MovingControls.h"

#include "platform/controls/FigureWidth.h"
#include "platform/controls/NumberEdit.h"

#include <QLabel>

ctl::NumberEdit *NewNumberEdit(const char *name, QWidget *parent)
{
    auto *edit = new ctl::NumberEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDecimals(0);
    edit->setDisplayFormat(QStringLiteral("#"));
    edit->setMaximumWidth(90);
    return edit;
}

QLabel *NewValueText(const char *name, QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps characters such as "<" in a value from being read as markup.
    label->setTextFormat(Qt::PlainText);
    // Vertical centring is added here, so callers pass only the horizontal flag.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(90);
    // The figures at the right (stock, sums) keep the dialog's width whatever they show.
    if (alignment & Qt::AlignRight)
        ctl::FitFigure(label);
    return label;
}
