/*
 * Finds icons through a chain of fallbacks, so a missing resource gives a plainer picture and not
 * an error. The picture strip is loaded on first use and kept, and an index it cannot serve goes
 * to the style's standard icons. A button picture is sought by name first, then through the action
 * defaults, which lead back to the strip.
 */
#include "ui/DBActionPictures.h"

#include "platform/resources/PictureStrip.h"
#include "platform/resources/ResourcePictures.h"
#include "ui/TrDBActionDefaults.h"

#include <QApplication>
#include <QStyle>
#include <optional>

namespace {

// The result points into a static object, so callers must not delete it; null means no usable
// strip.
const resources::PictureStrip *dataStrip()
{
    static std::optional<resources::PictureStrip> strip;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a failed load is not tried again on every request.
        tried = true;
        try {
            strip = resources::PictureStrip::load(QStringLiteral("RTB_DB"));
        } catch (...) {
            strip.reset();
        }
    }
    return strip && !strip->isNull() ? &*strip : nullptr;
}

QIcon standardIcon(int imageIndex)
{
    // The position in this table is the image index, so entries must not be reordered.
    static const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MediaSkipBackward,
                                                     QStyle::SP_MediaSeekBackward,
                                                     QStyle::SP_MediaSeekForward,
                                                     QStyle::SP_MediaSkipForward,
                                                     QStyle::SP_BrowserReload,
                                                     QStyle::SP_FileIcon,
                                                     QStyle::SP_TrashIcon,
                                                     QStyle::SP_FileDialogDetailedView,
                                                     QStyle::SP_FileDialogContentsView,
                                                     QStyle::SP_DialogSaveButton,
                                                     QStyle::SP_DialogCancelButton,
                                                     QStyle::SP_LineEditClearButton};
    // Without an application object there is no style to ask, and the icon stays null.
    if (imageIndex < 0 || imageIndex >= int(std::size(pixmaps)) || !qApp)
        return {};
    return QApplication::style()->standardIcon(pixmaps[imageIndex]);
}

} // namespace

QIcon DBActionStripIcon(int imageIndex)
{
    if (imageIndex < 0)
        return {};
    // An index past the strip's end also falls through: with 10 glyphs, index 11 takes the last
    // standard pixmap.
    if (const resources::PictureStrip *strip = dataStrip())
        if (imageIndex < strip->count())
            return strip->icon(imageIndex);
    return standardIcon(imageIndex);
}

QIcon DBButtonGlyph(const QString &name, resources::ResourceKind kind)
{
    if (name.isEmpty())
        return {};
    // An exception and a null pixmap are treated alike: both go on to the search by name below.
    try {
        const QPixmap pixmap = resources::LoadResourcePixmap(name, kind, {}, QSize(16, 16));
        if (!pixmap.isNull())
            return QIcon(pixmap);
    } catch (...) {
    }
    for (int k = 0; k < TrDBActionCount; ++k) {
        const TrDBActionDefault &d = DBActionDefault(TrDBAction(k));
        // Case is ignored, and the first kind with a matching picture name decides.
        if (!d.buttonPicture.isEmpty() && d.buttonPicture.compare(name, Qt::CaseInsensitive) == 0)
            return DBActionStripIcon(d.imageIndex);
    }
    return {};
}
