/*
 * Makes a caption label owned by its parent and linked to buddy.
 */
#include "app/shell/LabelFor.h"

#include <QLabel>

QLabel *LabelFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
