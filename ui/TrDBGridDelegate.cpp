/*
 * Paints one data cell of the grid in two stages. The first gathers colours, font and record into
 * a TrCellCanvas, from the model, then the fixed-column colours or the owner's handler, and works
 * out the highlight from selection and focus. The second either hands the result to the platform
 * style or, when the grid draws itself and the column has a field, paints the cell by field type.
 * The handler must run before the highlight is chosen, since both drawing paths use the canvas it
 * may have changed.
 */
#include "ui/TrDBGridDelegate.h"

#include "platform/dataset/Dataset.h"
#include "platform/dataset/DatasetModel.h"
#include "platform/dataset/Field.h"
#include "ui/TrDBGrid.h"
#include "ui/TrDBGridModel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

TrDBGridDelegate::TrDBGridDelegate(TrDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// Whole pixels, rounded toward zero: a 13 by 13 box in a 60 by 17 cell at (100, 40) lands at (123,
// 42). A box larger than the cell sticks out of it.
QRect TrDBGridDelegate::checkBoxRect(const QRect &cell, const QWidget *widget)
{
    QStyle *style = widget ? widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
    return QRect(cell.x() + (cell.width() - w) / 2, cell.y() + (cell.height() - h) / 2, w, h);
}

void TrDBGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The option arrives const, so a copy is filled with the model's text and font for this index
    // and adjusted below.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    ds::Field *field = m_grid->gridModel()->fieldAt(index.column());
    ds::Dataset *dataset = m_grid->dataset();

    TrGridDrawState state;
    if (opt.state & QStyle::State_Selected)
        state |= TrGridDrawFlag::Selected;
    if (opt.state & QStyle::State_HasFocus)
        state |= TrGridDrawFlag::Focused;
    if (index.column() < m_grid->fixedCols())
        state |= TrGridDrawFlag::Fixed;

    TrCellCanvas canvas;
    // A model that gives no colour yields an invalid QColor, and the palette's normal colour takes
    // its place; the text colour works the same way.
    canvas.background = index.data(Qt::BackgroundRole).value<QColor>();
    if (!canvas.background.isValid())
        canvas.background = opt.palette.color(QPalette::Base);
    canvas.textColor = index.data(Qt::ForegroundRole).value<QColor>();
    if (!canvas.textColor.isValid())
        canvas.textColor = opt.palette.color(QPalette::Text);
    canvas.font = opt.font;
    canvas.dataset = dataset;
    canvas.rowIndex = index.row();
    // The row number can lie beyond the buffered records; canvas.row then keeps its default.
    if (dataset && index.row() < dataset->bufferCount())
        canvas.row = dataset->bufferRow(index.row());
    // Fixed cells take button colours over the column's own, and the handler is not called for
    // them. A selected fixed cell still gets the highlight below.
    if (state & TrGridDrawFlag::Fixed) {
        canvas.background = opt.palette.color(QPalette::Button);
        canvas.textColor = opt.palette.color(QPalette::ButtonText);
    } else if (!(state & TrGridDrawFlag::Selected) && m_grid->onApplyCellAttribute()) {
        m_grid->onApplyCellAttribute()(m_grid, field, canvas, state);
    }

    const bool selected = state & TrGridDrawFlag::Selected;
    // Of the several grids of a window, the one that has the focus (the one the record
    // commands act on) shows its current row in the highlight colour; the others show it
    // in a pale tint of it with the normal text.
    const bool focused = m_grid->hasFocus() || (widget && widget->hasFocus());
    // A focused grid uses the active colours even when the option lacks State_Active.
    const QPalette::ColorGroup group =
        focused || (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    QColor background = canvas.background;
    QColor ink = canvas.textColor;
    if (selected && focused) {
        background = opt.palette.color(group, QPalette::Highlight);
        ink = opt.palette.color(group, QPalette::HighlightedText);
    } else if (selected) {
        const QColor h = opt.palette.color(group, QPalette::Highlight);
        const QColor b = opt.palette.color(group, QPalette::Base);
        // One part highlight to three parts base: a red of 0 over a base of 255 gives (0 + 765) /
        // 4 = 191.
        background = QColor((h.red() + 3 * b.red()) / 4, (h.green() + 3 * b.green()) / 4,
                            (h.blue() + 3 * b.blue()) / 4);
    }

    // A column without a field goes this way too, so the code after this block can use field
    // without testing it.
    if (m_grid->defaultDrawing() || !field) {
        opt.font = canvas.font;
        opt.backgroundBrush = canvas.background;
        if (selected && !focused) {
            // With the flag left on, the style would paint its own full highlight instead of the
            // pale tint set as the background brush.
            opt.state &= ~QStyle::State_Selected;
            opt.backgroundBrush = background;
        }
        opt.palette.setColor(QPalette::Text, canvas.textColor);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    // The view uses the same painter for other cells, so font, pen and render hint must be put
    // back by the restore at the end.
    painter->save();
    painter->fillRect(opt.rect, background);
    painter->setFont(canvas.font);
    painter->setPen(ink);
    const QRect r = opt.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    // The field's own value, as opposed to the display text: pictures, full memos and check boxes
    // are drawn from it.
    const QVariant value = index.data(ds::DatasetModel::FieldValueRole);
    switch (field->type()) {
    case ds::FieldType::Blob:
        if (m_grid->displayImages()) {
            QImage image = QImage::fromData(value.toByteArray());
            if (!image.isNull()) {
                // Fits the picture to the cell, enlarging small ones as well: 200 by 100 in a 64
                // by 17 cell becomes 34 by 17, drawn 15 pixels from the left. Bytes that do not
                // decode leave only the background.
                const QSize size = image.size().scaled(r.size(), Qt::KeepAspectRatio);
                const QRect target(r.x() + (r.width() - size.width()) / 2,
                                   r.y() + (r.height() - size.height()) / 2, size.width(),
                                   size.height());
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
                painter->drawImage(target, image);
            }
        } else {
            painter->drawText(r, Qt::AlignCenter, text);
        }
        break;
    case ds::FieldType::Memo:
        if (m_grid->displayMemo())
            painter->drawText(r.adjusted(2, 2, 0, 0),
                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, value.toString());
        else
            painter->drawText(r, Qt::AlignCenter, text);
        break;
    case ds::FieldType::Boolean:
        if (m_grid->displayBoolean()) {
            QStyleOptionButton box;
            box.rect = checkBoxRect(r, widget);
            // A null value is drawn unchecked, just like false.
            box.state = QStyle::State_Enabled |
                        (value.isValid() && !value.isNull() && value.toBool() ? QStyle::State_On
                                                                              : QStyle::State_Off);
            box.palette = opt.palette;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
            break;
        }
        // With check boxes off, a boolean is drawn as text like the other types.
        [[fallthrough]];
    default: {
        const Qt::Alignment align =
            Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        const int rightInset = field->type() == ds::FieldType::Boolean ? 2 : 3;
        // The side insets apply to left and right alignment; centred text uses the full width, or
        // the unequal insets would push it off centre.
        QRect t = r.adjusted(2, 2, -rightInset, 0);
        if (align & Qt::AlignHCenter)
            t = r.adjusted(0, 2, 0, 0);
        // Without a horizontal alignment from the model, the text goes to the left.
        painter->drawText(t, int(align ? align : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
                          text);
        break;
    }
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the base part shared by all style options, hence the rectangle and
        // background are set separately.
        focus.QStyleOption::operator=(opt);
        focus.rect = r;
        // Some styles draw the focus frame only when this flag is set.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = background;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
