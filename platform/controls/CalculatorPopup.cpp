/*
 * Puts a display and a grid of buttons in front of a CalculatorEngine, which holds the whole state
 * of the calculation. Buttons and typed keys both end in the engine's press(), and refresh() then
 * copies the engine's text to the label. OK and Enter go through accept(), which finishes the
 * pending operation and closes the popup unless the engine reports an error.
 */
#include "platform/controls/CalculatorPopup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace ctl {

CalculatorPopup::CalculatorPopup(QWidget *anchor, double value)
    : PopupFrame(anchor), m_engine(anchor->locale())
{
    setObjectName(QStringLiteral("CalculatorPopup"));
    setFocusPolicy(Qt::StrongFocus);
    // The label does not exist yet; the refresh() that ends the constructor makes this value
    // visible.
    m_engine.setValue(value);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("CalculatorDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setMinimumWidth(150);
    grid->addWidget(m_display, 0, 0, 1, 4);

    // The label of the point follows the anchor's locale, while its key is a comma everywhere,
    // since the engine takes "," and "." alike.
    const QString point = anchor->locale().decimalPoint();
    // Rows of keys: the text shown and the key it stands for.
    const QList<QList<QPair<QString, QChar>>> rows = {
        {{QStringLiteral("C"), u'C'},
         {QStringLiteral("←"), QChar(0x2190)},
         {QStringLiteral("±"), QChar(0x00b1)},
         {QStringLiteral("÷"), u'/'}},
        {{QStringLiteral("7"), u'7'},
         {QStringLiteral("8"), u'8'},
         {QStringLiteral("9"), u'9'},
         {QStringLiteral("×"), u'*'}},
        {{QStringLiteral("4"), u'4'},
         {QStringLiteral("5"), u'5'},
         {QStringLiteral("6"), u'6'},
         {QStringLiteral("−"), u'-'}},
        {{QStringLiteral("1"), u'1'},
         {QStringLiteral("2"), u'2'},
         {QStringLiteral("3"), u'3'},
         {QStringLiteral("+"), u'+'}},
        {{QStringLiteral("0"), u'0'},
         {point, u','},
         {QStringLiteral("%"), u'%'},
         {QStringLiteral("="), u'='}},
    };
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *b = new QToolButton(this);
            b->setText(rows[r][c].first);
            // Without focus of their own the buttons leave the keyboard with the popup, so typing
            // still reaches keyPressEvent after a click.
            b->setFocusPolicy(Qt::NoFocus);
            b->setMinimumSize(32, 24);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            const QChar key = rows[r][c].second;
            connect(b, &QToolButton::clicked, this, [this, key] { press(key); });
            // Grid row 0 is the display, so the five rows of keys take grid rows 1 to 5 and OK
            // takes row 6.
            grid->addWidget(b, r + 1, c);
        }
    }
    auto *ok = new QToolButton(this);
    ok->setObjectName(QStringLiteral("CalculatorOK"));
    ok->setText(QStringLiteral("OK"));
    ok->setFocusPolicy(Qt::NoFocus);
    ok->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(ok, &QToolButton::clicked, this, &CalculatorPopup::accept);
    grid->addWidget(ok, int(rows.size()) + 1, 0, 1, 4);
    refresh();
}

QString CalculatorPopup::displayText() const
{
    return m_display->text();
}

void CalculatorPopup::press(QChar key)
{
    m_engine.press(key);
    refresh();
}

void CalculatorPopup::refresh()
{
    m_display->setText(m_engine.displayText());
}

void CalculatorPopup::accept()
{
    // With 2 + 3 typed, equals() makes 5 the value handed over; no = key is needed first.
    m_engine.equals();
    refresh();
    // An error stays on the display and the popup stays open, with nothing emitted.
    if (m_engine.hasError())
        return;
    const double value = m_engine.value();
    close();
    emit accepted(value);
}

void CalculatorPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        event->accept();
        return;
    case Qt::Key_Backspace:
        press(QChar(0x2190));
        event->accept();
        return;
    case Qt::Key_Delete:
        press(u'C');
        event->accept();
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1 && m_engine.press(text[0])) {
        refresh();
        event->accept();
        return;
    }
    // Keys the engine does not know, Esc among them, are left to PopupFrame.
    PopupFrame::keyPressEvent(event);
}

} // namespace ctl
