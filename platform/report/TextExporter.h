#pragma once
// Plain text: each row of cells on a line, every cell at the character position its place on
// the page gives, right-aligned cells ending where they end on the page; a form feed between pages.

#include "platform/report/Exporter.h"

namespace report {

class TextExporter : public Exporter
{
public:
    QString description() const override { return QStringLiteral("Текстовый файл"); }
    QString extension() const override { return QStringLiteral("TXT"); }
    void write(const PreparedReport &report, const QString &path) const override;
};

} // namespace report
