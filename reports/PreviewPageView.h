#pragma once
// The page view of the report preview: one page image at a zoom, centred while it is smaller
// than the view and at the top left otherwise, scrolled by its bars or dragged with the left
// button. It draws what it is given; the preview decides the page and the zoom.

#include <QImage>
#include <QPoint>
#include <QScrollArea>

#include <QLabel>

class PreviewPageView : public QScrollArea
{
    Q_OBJECT
public:
    explicit PreviewPageView(QWidget *parent = nullptr);

    // The page image (a null image shows an empty sheet of sizeHint's size).
    void setPageImage(const QImage &image, const QSize &sheetPixels);
    QWidget *pageWidget() const { return m_page; }
    bool isDragging() const { return m_dragging; }

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_page = nullptr;
    bool m_dragging = false;
    QPoint m_pressPoint;
};
