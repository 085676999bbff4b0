/*
 * Builds the result of an encoding and measures it in modules. The two factories fill separate
 * fields: a refusal leaves the runs empty, an encoding leaves the default refusal, which is what
 * isValid() reads.
 */
#include "platform/barcode/EncodedSymbol.h"

namespace barcode {

EncodedSymbol EncodedSymbol::refused(Symbology symbology, const QString &code, const Refusal &why)
{
    EncodedSymbol s;
    s.m_symbology = symbology;
    s.m_code = code;
    s.m_refusal = why;
    return s;
}

EncodedSymbol EncodedSymbol::encoded(Symbology symbology, const QString &code, QList<int> runs,
                                     const QString &humanText, int quietLeft, int quietRight)
{
    EncodedSymbol s;
    s.m_symbology = symbology;
    s.m_code = code;
    s.m_runs = std::move(runs);
    s.m_humanText = humanText;
    s.m_quietLeft = quietLeft;
    s.m_quietRight = quietRight;
    return s;
}

// A refused symbol has no runs and so measures 0.
int EncodedSymbol::moduleCount() const
{
    int n = 0;
    for (int w : m_runs)
        n += w;
    return n;
}

QString EncodedSymbol::modulePattern() const
{
    QString pattern;
    pattern.reserve(moduleCount());
    // Colours come from position alone, so the first run must be a bar: runs 2, 1, 3 give
    // "110111".
    bool bar = true;
    for (int w : m_runs) {
        pattern += QString(w, bar ? QLatin1Char('1') : QLatin1Char('0'));
        bar = !bar;
    }
    return pattern;
}

} // namespace barcode
