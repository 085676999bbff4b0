#include "ui/TDBrBitBtn.h"

#include <QMetaMethod>

TDBrBitBtn::TDBrBitBtn(QWidget *parent) : QPushButton(parent)
{
    // Made in the body: the core connects to clicked, and connectNotify looks at m_core.
    m_core = std::make_unique<TrDBButtonCore>(this);
}

TDBrBitBtn::~TDBrBitBtn() = default;

void TDBrBitBtn::connectNotify(const QMetaMethod &signal)
{
    QPushButton::connectNotify(signal);
    if (m_core && signal == QMetaMethod::fromSignal(&QAbstractButton::clicked))
        m_core->keepClickLast();
}
