#include "ui/TDBrBitBtn.h"

#include <QMetaMethod>

TDBrBitBtn::TDBrBitBtn(QWidget *parent)
    : QPushButton(parent), m_core(std::make_unique<TrDBButtonCore>(this))
{}

TDBrBitBtn::~TDBrBitBtn() = default;

void TDBrBitBtn::connectNotify(const QMetaMethod &signal)
{
    QPushButton::connectNotify(signal);
    if (m_core && signal == QMetaMethod::fromSignal(&QAbstractButton::clicked))
        m_core->keepClickLast();
}
