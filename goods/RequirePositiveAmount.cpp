/*
 * Lets a quantity above zero pass and otherwise throws, so that the caller never gets to its
 * posting step.
 */
#include "goods/RequirePositiveAmount.h"

#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"

#include <QWidget>

void RequirePositiveAmount(const QVariant &amount, QWidget *control)
{
    // A value that does not convert to a number gives 0.0 and is refused too.
    if (!ds::Field::isNullValue(amount) && amount.toDouble() > 0)
        return;
    if (control)
        control->setFocus(Qt::OtherFocusReason);
    throw EAnyError(QStringLiteral("Ошибка ввода:"), QString(),
                    QStringLiteral("Количество должно быть больше нуля."));
}
