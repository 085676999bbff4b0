/*
 * Creates the button's core and informs it of new click handlers.
 */
#include "ui/TDBrBitBtn.h"

#include <QMetaMethod>

TDBrBitBtn::TDBrBitBtn(QWidget *parent) : QPushButton(parent)
{
    makeCore(this);
}

TDBrBitBtn::~TDBrBitBtn() = default;

void TDBrBitBtn::connectNotify(const QMetaMethod &signal)
{
    QPushButton::connectNotify(signal);
    // A handler connected later would otherwise run after the core's own operation.
    if (core() && signal == QMetaMethod::fromSignal(&QAbstractButton::clicked))
        core()->keepClickLast();
}
