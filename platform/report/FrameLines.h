#pragma once
// Which sides of a band or element are ruled, in what colour and how thick (millimetres).

#include <QColor>

namespace report {

struct FrameLines
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    QColor colour = Qt::black;
    double widthMm = 0.2;

    static FrameLines all(double widthMm = 0.2)
    {
        return {true, true, true, true, Qt::black, widthMm};
    }
    static FrameLines below(double widthMm = 0.2)
    {
        return {false, true, false, false, Qt::black, widthMm};
    }
    bool any() const { return top || bottom || left || right; }
};

} // namespace report
