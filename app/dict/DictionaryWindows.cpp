/*
 * Creates the dictionaries window behind its base type, so callers need not include TFormDict.
 */
#include "app/dict/DictionaryWindows.h"

#include "app/dict/TFormDict.h"

TFormMDI *CreateFormDict(QWidget *owner, TDM1 &dm)
{
    return new TFormDict(owner, dm);
}
