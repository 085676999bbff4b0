#pragma once
// One code encoded for one symbology: the widths of its bars and spaces in modules and the
// human-readable text, or the refusal that says why the code cannot be carried.

#include "platform/barcode/Refusal.h"
#include "platform/barcode/Symbology.h"

#include <QList>
#include <QString>

namespace barcode {

class EncodedSymbol
{
public:
    static EncodedSymbol refused(Symbology symbology, const QString &code, const Refusal &why);
    // runs: widths in modules, a bar first and bars and spaces alternating, ending on a bar.
    // quietLeft/quietRight: the light margins the standard asks for, in modules.
    static EncodedSymbol encoded(Symbology symbology, const QString &code, QList<int> runs,
                                 const QString &humanText, int quietLeft, int quietRight);

    Symbology symbology() const { return m_symbology; }
    // The code as it was given.
    QString code() const { return m_code; }
    bool isValid() const { return !m_refusal.isRefused(); }
    Refusal refusal() const { return m_refusal; }

    const QList<int> &runs() const { return m_runs; }
    // Width of the bars and spaces without the quiet zones, in modules.
    int moduleCount() const;
    // The modules as 1 (bar) and 0 (space), left to right.
    QString modulePattern() const;
    // The text printed under the bars: the digits with the check digit for EAN and UPC, the
    // data with any check character otherwise, without Code 39's asterisks.
    QString humanText() const { return m_humanText; }
    int quietLeft() const { return m_quietLeft; }
    int quietRight() const { return m_quietRight; }

private:
    Symbology m_symbology = Symbology::Code39;
    QString m_code;
    Refusal m_refusal;
    QList<int> m_runs;
    QString m_humanText;
    int m_quietLeft = 0;
    int m_quietRight = 0;
};

} // namespace barcode
