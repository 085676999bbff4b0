/*
 * Cuts the old tail off a caption and appends the new one, so repeated calls replace it.
 */
#include "data/SetCaptionSuffix.h"

QString SetCaptionSuffix(const QString &caption, const QString &separator, const QString &suffix)
{
    // An empty separator would match at position 0 and wipe the whole caption.
    const qsizetype at = separator.isEmpty() ? -1 : caption.indexOf(separator);
    QString out = at < 0 ? caption : caption.left(at);
    if (!suffix.isEmpty())
        out += separator + suffix;
    return out;
}
