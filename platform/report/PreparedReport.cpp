/*
 * Stores the pages in order, with fonts and pictures in lists that are only appended to, so an
 * index written into an item keeps its meaning. Adding something already held returns the index it
 * has.
 */
#include "platform/report/PreparedReport.h"

namespace report {

std::shared_ptr<const PreparedPage> PreparedReport::page(int index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    return m_pages[size_t(index)];
}

void PreparedReport::appendPage(std::shared_ptr<const PreparedPage> page)
{
    m_pages.push_back(std::move(page));
}

void PreparedReport::clearPages()
{
    // Fonts and pictures stay, so indices handed out earlier remain valid for pages laid out
    // again.
    m_pages.clear();
    m_finished = false;
}

int PreparedReport::fontIndex(const FontSpec &font)
{
    // A report has a handful of fonts: comparing them is cheaper than making a key per text.
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == font)
            return int(i);
    const QString key = font.key();
    const auto it = m_fontIndex.constFind(key);
    if (it != m_fontIndex.constEnd())
        return it.value();
    m_fonts.append(font);
    m_fontIndex.insert(key, int(m_fonts.size()) - 1);
    return int(m_fonts.size()) - 1;
}

FontSpec PreparedReport::font(int index) const
{
    if (index < 0 || index >= m_fonts.size())
        return FontSpec::sans(10);
    return m_fonts[index];
}

int PreparedReport::addPicture(const QImage &picture)
{
    // Copies of one QImage share a cache key and so one entry; the same picture loaded twice has
    // two keys and is stored twice.
    const auto it = m_pictureIndex.constFind(picture.cacheKey());
    if (it != m_pictureIndex.constEnd())
        return it.value();
    m_pictures.append(picture);
    m_pictureIndex.insert(picture.cacheKey(), int(m_pictures.size()) - 1);
    return int(m_pictures.size()) - 1;
}

QImage PreparedReport::picture(int index) const
{
    // value() gives a null image for an index out of range.
    return m_pictures.value(index);
}

} // namespace report
