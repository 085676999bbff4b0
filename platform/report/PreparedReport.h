#pragma once
// A prepared report: its title, page settings and pages (each an immutable display list in
// millimetres), with the fonts and pictures the pages use held once. A Preparer appends pages
// as it lays them out; a report loaded from a QRP file has all of them from the start. The
// preview, the printer and the exporters only read it.

#include "platform/report/FontSpec.h"
#include "platform/report/PageSettings.h"
#include "platform/report/PreparedPage.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace report {

class PreparedReport
{
public:
    PreparedReport() = default;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    const PageSettings &pageSettings() const { return m_page; }
    void setPageSettings(const PageSettings &page) { m_page = page; }

    // Pages laid out so far (all of them once finished).
    int pageCount() const { return int(m_pages.size()); }
    std::shared_ptr<const PreparedPage> page(int index) const; // from 0; null outside
    const std::vector<std::shared_ptr<const PreparedPage>> &pages() const { return m_pages; }
    void appendPage(std::shared_ptr<const PreparedPage> page);
    void clearPages();

    // Whether every page is there (preparation ended or the report was loaded).
    bool isFinished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    // Whether the report came from a saved file (it cannot be made again).
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }

    // The fonts the text items name by index; adding a font held already gives its index.
    const QList<FontSpec> &fonts() const { return m_fonts; }
    int fontIndex(const FontSpec &font);
    FontSpec font(int index) const; // the base sans font for an index out of range
    const QList<QImage> &pictures() const { return m_pictures; }
    int addPicture(const QImage &picture);
    QImage picture(int index) const;

private:
    QString m_title;
    PageSettings m_page;
    std::vector<std::shared_ptr<const PreparedPage>> m_pages;
    bool m_finished = false;
    bool m_loaded = false;
    QList<FontSpec> m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QImage> m_pictures;
    QHash<qint64, int> m_pictureIndex; // by QImage::cacheKey
};

} // namespace report
