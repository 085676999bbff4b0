/*
 * Builds the error dialog in code and switches it between a short and a detailed view. The caller
 * fills in icon, title, message and details before showing it; showing then enables the details
 * button according to the text, focuses OK and centres the window. One flag holds the current
 * view, and the button's caption and help context follow it. Help numbers are kept as a property
 * on the widgets and looked up from the focused control outwards when F1 is pressed.
 */
#include "app/shell/TrFormErrorMes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The name of a dynamic property: it needs no declaration in the widget classes, and reading it
// from a widget that never got it gives an invalid QVariant, which helpContextOf() relies on.
const char kHelpContext[] = "helpContext";
const int kDialogContext = 10300;
const int kOkContext = 10301;
const int kMoreContext = 10302;
const int kLessContext = 10303;
const int kDetailsContext = 10304;

const int kIconSize = 64;
const int kMessageWidth = 340;

// Line breaks as the error texts carry them (CR LF, or CR alone) for Qt's labels.
QString plainLines(const QString &text)
{
    QString out = text;
    // The pair has to go first. If the single CR were replaced before it, "a\r\nb" would turn into
    // "a\n\nb" and show an empty line.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace

TrFormErrorMes::TrFormErrorMes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("rFormErrorMes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setProperty(kHelpContext, kDialogContext);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kIconSize, kIconSize);
    Image1->setAlignment(Qt::AlignCenter);

    LError = new QLabel(this);
    LError->setObjectName(QStringLiteral("LError"));
    QFont bold = LError->font();
    bold.setBold(true);
    LError->setFont(bold);
    LError->setWordWrap(true);

    LMessage = new QLabel(this);
    LMessage->setObjectName(QStringLiteral("LMessage"));
    LMessage->setAlignment(Qt::AlignCenter);
    LMessage->setWordWrap(true);
    LMessage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LMessage->setMargin(6);
    LMessage->setFixedWidth(kMessageWidth);
    LMessage->setMinimumHeight(kIconSize);
    LMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    BitBtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    BitBtnOk->setProperty(kHelpContext, kOkContext);

    BitBtnAll = new QPushButton(QStringLiteral("&Подробнее >>"), this);
    BitBtnAll->setObjectName(QStringLiteral("BitBtnAll"));
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
    // Enter key from OK on getting the focus.
    BitBtnAll->setAutoDefault(false);
    BitBtnAll->setProperty(kHelpContext, kMoreContext);

    ExtButton = new QPushButton(this);
    ExtButton->setObjectName(QStringLiteral("ExtButton"));
    ExtButton->setAutoDefault(false);
    // Hidden and without a click handler at this point; the field is public, so the code that
    // wants the button sets its caption, connects it and shows it.
    ExtButton->hide();

    MError = new QPlainTextEdit(this);
    MError->setObjectName(QStringLiteral("MError"));
    MError->setReadOnly(true);
    MError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines keep their shape and are scrolled sideways instead of being folded.
    MError->setLineWrapMode(QPlainTextEdit::NoWrap);
    MError->setFixedHeight(140);
    MError->setProperty(kHelpContext, kDetailsContext);
    MError->hide();

    auto *texts = new QVBoxLayout;
    texts->addWidget(LError);
    texts->addWidget(LMessage);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnAll);
    buttons->addWidget(ExtButton);

    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
    main->addWidget(MError);
    // The window keeps the size of what it shows: cut off above the details while they are
    // hidden, at full height while they show. The user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnAll, &QPushButton::clicked, this, &TrFormErrorMes::BitBtnAllClick);
}

TrFormErrorMes::~TrFormErrorMes() = default;

// A null picture empties the icon. One of exactly 64x64 is used untouched; another size is fitted
// with its proportions kept, so 128x32 becomes 64x16, centred by the label.
void TrFormErrorMes::setIcon(const QPixmap &picture)
{
    if (picture.isNull()) {
        Image1->clear();
        return;
    }
    Image1->setPixmap(
        picture.size() == QSize(kIconSize, kIconSize)
            ? picture
            : picture.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TrFormErrorMes::setTitle(const QString &text)
{
    LError->setText(plainLines(text));
}

void TrFormErrorMes::setMessage(const QString &text)
{
    LMessage->setText(plainLines(text));
}

void TrFormErrorMes::setDetails(const QString &text)
{
    MError->setPlainText(plainLines(text));
}

// The details button is usable only if there is text to show. The check is made here and not in
// setDetails(), so details set while the window is already open do not change the button until
// this runs again.
void TrFormErrorMes::FormActivate()
{
    BitBtnAll->setEnabled(!MError->toPlainText().isEmpty());
    BitBtnOk->setFocus();
}

void TrFormErrorMes::BitBtnAllClick()
{
    showDetails(!m_detailsShown);
}

void TrFormErrorMes::showDetails(bool on)
{
    m_detailsShown = on;
    MError->setVisible(on);
    BitBtnAll->setText(on ? QStringLiteral("&Кратко <<") : QStringLiteral("&Подробнее >>"));
    BitBtnAll->setProperty(kHelpContext, on ? kLessContext : kMoreContext);
    // Recomputes the layout at once for the changed visibility of the details, so that
    // adjustSize() works with the new size and not the previous one.
    layout()->activate();
    adjustSize();
}

void TrFormErrorMes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    // On an available area of 1920x1040 the centre is (959, 519), so a 420x180 window goes to
    // (749, 429). This happens on showing only: opening the details later lets the window grow
    // without centring it again.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TrFormErrorMes::keyPressEvent(QKeyEvent *event)
{
    // F1 ends here as a signal; the other keys go on to QDialog, which closes the window on Esc.
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(helpFile(), helpContextOf(focusWidget()));
        return;
    }
    QDialog::keyPressEvent(event);
}

// Climbs from the control through its parents to the first one with a help number. The details
// field gives 10304, while ExtButton has none and gets the dialog's 10300.
int TrFormErrorMes::helpContextOf(QWidget *w) const
{
    for (; w; w = w->parentWidget()) {
        const QVariant c = w->property(kHelpContext);
        if (c.isValid())
            return c.toInt();
    }
    // Reached when no control has the focus (a null pointer skips the loop) or when no parent
    // carries a number.
    return kDialogContext;
}
