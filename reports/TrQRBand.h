#pragma once
// The settings of one band of a grid printout: its lines of text (or engine expressions such
// as REPORTTITLE), their alignment, the band's font (the report's unless set), colour and
// frame.

#include "platform/report/FontSpec.h"
#include "platform/report/FrameLines.h"

#include <QColor>
#include <QStringList>
#include <Qt>

struct TrQRBand
{
    QStringList Value;
    bool ValueAsExpr = false;
    Qt::Alignment Alignment = Qt::AlignHCenter;
    QColor Color = Qt::white;
    report::FrameLines Frame;

    const report::FontSpec &font() const { return m_font; }
    bool parentFont() const { return m_parentFont; }
    // Setting the font stops following the report's font.
    void setFont(const report::FontSpec &font)
    {
        m_font = font;
        m_parentFont = false;
    }
    // Switching it back on takes the report's font again.
    void setParentFont(bool on, const report::FontSpec &reportFont)
    {
        m_parentFont = on;
        if (on)
            m_font = reportFont;
    }
    // The report's font changed: followed while ParentFont is on.
    void reportFontChanged(const report::FontSpec &reportFont)
    {
        if (m_parentFont)
            m_font = reportFont;
    }

private:
    report::FontSpec m_font = report::FontSpec::sans(10);
    bool m_parentFont = true;
};
