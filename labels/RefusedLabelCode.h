#pragma once
// A good's code that the label style's symbology cannot carry, with the reason in words: the
// label shows it as a marked text, and the dialog lists it before the labels are shown.

#include <QString>

struct RefusedLabelCode
{
    QString code;
    QString reason;

    bool operator==(const RefusedLabelCode &other) const = default;
};
