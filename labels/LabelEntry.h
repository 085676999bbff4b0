#pragma once
// One label to print: the expanded header and footer texts and the good's code. The three
// parts stay apart, so that a header or footer holding "//" cannot shift the code.

#include <QString>

struct LabelEntry
{
    QString header;
    QString footer;
    QString code;

    bool operator==(const LabelEntry &other) const = default;
};
