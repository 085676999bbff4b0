#pragma once
// The page view of the report preview: one page at a zoom, centred while it is smaller than
// the view and at the top left otherwise, scrolled by its bars or dragged with the left
// button. Only the part of the sheet in view is drawn, so a page at 2000 % costs no more than
// one at 100 %. The preview decides the page and the zoom.

#include <QPoint>
#include <QScrollArea>
#include <memory>

namespace report {
class PreparedReport;
}

class PreviewPageView : public QScrollArea
{
    Q_OBJECT
public:
    explicit PreviewPageView(QWidget *parent = nullptr);

    // Shows page index (from 0) of the report on a sheet of that size; an empty sheet when the
    // report has no such page (yet).
    void setPage(std::shared_ptr<const report::PreparedReport> report, int index,
                 const QSize &sheetPixels);
    QWidget *pageWidget() const { return m_page; }
    bool isDragging() const { return m_dragging; }

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_page = nullptr;
    bool m_dragging = false;
    QPoint m_pressPoint;
};
