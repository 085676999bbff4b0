/*
 * Shows one prepared page as a fixed-size widget inside a scroll area. setPage() hands the report,
 * page index and sheet size to the widget, whose paint event draws from them. Mouse events land on
 * that widget, so the view watches it through an event filter and turns a left-button drag into
 * scroll bar movement.
 */
#include "reports/PreviewPageView.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The sheet stands this far inside its frame on every side.
const int kBorder = 4;

// The sheet with its frame; it paints the part of the page that is exposed.
class PageSheet : public QWidget
{
public:
    explicit PageSheet(QWidget *parent = nullptr) : QWidget(parent) {}

    std::shared_ptr<const report::PreparedReport> report;
    int index = -1;
    QSize sheet;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setClipRect(event->rect());
        const QRect target(QPoint(kBorder, kBorder), sheet);
        painter.fillRect(target, Qt::white);
        // The page may not be prepared yet; the sheet then stays white.
        if (report && index >= 0 && index < report->pageCount()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            report::PageRenderer(*report).drawPage(painter, index, QRectF(target));
        }
    }
};

// Brings a value into 0 to range, going round at both ends: with range 99, -5 becomes 95 and 103
// becomes 3. Range 0, a page that fits the view, gives 0. The second modulo is needed because %
// keeps the sign of a negative value.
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
    m_page = new PageSheet;
    m_page->setObjectName(QStringLiteral("PageImage"));
    m_page->installEventFilter(this);
    setWidget(m_page);
}

void PreviewPageView::setPage(std::shared_ptr<const report::PreparedReport> report, int index,
                              const QSize &sheetPixels)
{
    auto *sheet = static_cast<PageSheet *>(m_page);
    sheet->report = std::move(report);
    sheet->index = index;
    // Keeps at least one pixel each way, so the target rectangle is never empty.
    sheet->sheet = sheetPixels.expandedTo(QSize(1, 1));
    m_page->setFixedSize(sheet->sheet + QSize(2 * kBorder, 2 * kBorder));
    // A new page at the same size causes no resize, so the repaint has to be asked for.
    m_page->update();
}

void PreviewPageView::resizeEvent(QResizeEvent *event)
{
    // The base class settles the scroll bars first, so listeners to resized() find them up to
    // date.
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
                // Scrolling moves the page under the pointer, which is why m_pressPoint is not
                // updated: pressed at x = 100 and moved to 90, the bar advances by 10 and the
                // pointer is over 100 again.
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
    // QScrollArea follows its widget's resizes through this same filter, so unhandled events must
    // reach it.
    return QScrollArea::eventFilter(watched, event);
}
