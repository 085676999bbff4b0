/*
 * Creates and owns the core that the forwarding accessors dereference, so makeCore must run first.
 */
#include "ui/TrDBButtonBinding.h"

TrDBButtonBinding::TrDBButtonBinding() = default;

TrDBButtonBinding::~TrDBButtonBinding() = default;

void TrDBButtonBinding::makeCore(QAbstractButton *button)
{
    m_core = std::make_unique<TrDBButtonCore>(button);
}
