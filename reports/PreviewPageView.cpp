#include "reports/PreviewPageView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

namespace {

// The image stands this far inside its frame on every side.
const int kBorder = 4;

int wrapped(int value, int range)
{
    const int span = range + 1;
    return ((value % span) + span) % span;
}

} // namespace

PreviewPageView::PreviewPageView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("QRPreview1"));
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
    m_page = new QLabel;
    m_page->setObjectName(QStringLiteral("PageImage"));
    m_page->setAlignment(Qt::AlignCenter);
    m_page->installEventFilter(this);
    setWidget(m_page);
}

void PreviewPageView::setPageImage(const QImage &image, const QSize &sheetPixels)
{
    const QSize inner = image.isNull() ? sheetPixels : image.size();
    if (image.isNull()) {
        QImage blank(inner.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        blank.fill(Qt::white);
        m_page->setPixmap(QPixmap::fromImage(blank));
    } else {
        m_page->setPixmap(QPixmap::fromImage(image));
    }
    m_page->setFixedSize(inner + QSize(2 * kBorder, 2 * kBorder));
}

void PreviewPageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    emit resized();
}

bool PreviewPageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier) {
                m_dragging = true;
                m_pressPoint = e->position().toPoint();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                // Positions on the page image: the point grabbed stays under the pointer.
                const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
                QScrollBar *h = horizontalScrollBar();
                QScrollBar *v = verticalScrollBar();
                h->setValue(wrapped(h->value() + m_pressPoint.x() - p.x(), h->maximum()));
                v->setValue(wrapped(v->value() + m_pressPoint.y() - p.y(), v->maximum()));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                m_dragging = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}
