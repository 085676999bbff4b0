#pragma once
// What each kind of record operation brings with it: caption (with its accelerator), hint,
// shortcut key, the index of its picture in the data picture strip "RTB_DB", the name of the
// button picture, and the default Positive and Negative conditions.

#include "ui/TrDBAction.h"
#include "ui/TrDBOptionSet.h"

#include <QKeySequence>
#include <QString>

struct TrDBActionDefault
{
    QString caption;
    QString hint;
    QKeySequence key;
    int imageIndex = -1; // -1: no picture
    QString buttonPicture;
    TrDBOptionSet positive;
    TrDBOptionSet negative;
};

// The defaults of a kind (tbaCustom: all empty).
const TrDBActionDefault &DBActionDefault(TrDBAction kind);
