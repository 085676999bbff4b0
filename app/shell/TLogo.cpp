/*
 * Shows one splash window during start-up and removes it on request. ShowLogo creates the window
 * if none exists, and showAndRepaint then forces it onto the screen without waiting for the main
 * event loop. The constructor stacks the labels over a background picked by the screen's colour
 * depth and centres the window. The single instance is held in a QPointer shared by ShowLogo,
 * FreeLogo and Logo, which empties itself when the window is destroyed, so a later ShowLogo can
 * create a new one.
 */
#include "app/shell/TLogo.h"

#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourcePictures.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {

constexpr int LogoWidth = 400;
constexpr int LogoHeight = 255;
constexpr int Image2Side = 64;

QPointer<TLogo> &theLogo()
{
    static QPointer<TLogo> logo;
    return logo;
}

// A label of light text with a soft shadow, so that it stands out on the picture.
QLabel *raisedLabel(QWidget *parent, const QString &name, const QString &text,
                    Qt::Alignment alignment, int pointSize, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: #ffffff; background: transparent;"));
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    // The label owns the effect, so it goes when the label does.
    auto *shadow = new QGraphicsDropShadowEffect(label);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(3);
    shadow->setColor(QColor(0, 0, 0, 200));
    label->setGraphicsEffect(shadow);
    return label;
}

int screenDepth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, 32 bits are assumed, which selects "MAINLOGO".
    return screen ? screen->depth() : 32;
}

} // namespace

TLogo::TLogo(const resources::VersionInfo &version, bool showPicture, const QString &pictureName,
             QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    using resources::ResourceKind;
    setObjectName(QStringLiteral("Logo"));
    setFixedSize(LogoWidth, LogoHeight);
    setWindowTitle(version.productName());

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, LogoWidth, LogoHeight);
    // Loading may throw. The labels made so far are children of this widget, so they are destroyed
    // as the constructor unwinds.
    m_image1->setPixmap(resources::LoadResourcePixmap(
        backgroundName(screenDepth()), ResourceKind::Gif, {}, QSize(LogoWidth, LogoHeight)));

    m_image2 = new QLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    // The left edge is 400 - 64 - 8 = 328, leaving 8 pixels free at the right.
    m_image2->setGeometry(LogoWidth - Image2Side - 8, 44, Image2Side, Image2Side);
    m_image2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_image2->setVisible(showPicture);
    if (showPicture) {
        const QString name = pictureName.isEmpty() ? QStringLiteral("TARNLOGO") : pictureName;
        QPixmap picture = resources::LoadResourcePixmap(name, ResourceKind::Bitmap);
        // Only a picture that is too large is scaled, keeping its proportions: 128 by 96 becomes
        // 64 by 48, while 32 by 32 stays as it is.
        if (picture.width() > Image2Side || picture.height() > Image2Side)
            picture = picture.scaled(Image2Side, Image2Side, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
        m_image2->setPixmap(picture);
    }

    m_rxLabel1 = raisedLabel(this, QStringLiteral("RxLabel1"), version.fileDescription(),
                             Qt::AlignCenter, 10, true);
    m_rxLabel1->setWordWrap(true);
    m_rxLabel1->setGeometry(30, 122, LogoWidth - 60, 62);

    m_rxLabel2 =
        raisedLabel(this, QStringLiteral("RxLabel2"),
                    QStringLiteral("Версия ") + resources::ShortVersion(version.fileVersion()),
                    Qt::AlignRight | Qt::AlignVCenter, 9, true);
    // The version runs from x = 200 to 390 and the home page below from 10 to 200, so the two
    // share the bottom row without overlapping.
    m_rxLabel2->setGeometry(LogoWidth / 2, LogoHeight - 25, LogoWidth / 2 - 10, 22);

    m_rLabel2 = raisedLabel(this, QStringLiteral("rLabel2"), version.homePage(),
                            Qt::AlignLeft | Qt::AlignVCenter, 9, false);
    m_rLabel2->setGeometry(10, LogoHeight - 25, LogoWidth / 2 - 10, 22);

    centreOnScreen();
}

QString TLogo::backgroundName(int screenDepth)
{
    return screenDepth > 8 ? QStringLiteral("MAINLOGO") : QStringLiteral("MAINLOGO256");
}

void TLogo::showAndRepaint()
{
    show();
    raise();
    // Unlike update(), repaint() draws immediately, which matters while no event loop is running
    // yet.
    repaint();
    // Let the window system map and paint the window before start-up goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TLogo::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out task bars. For one of 1920 by 1040 at the origin, the window
    // lands at 760, 392.
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void ShowLogo(bool showPicture, const QString &pictureName)
{
    QPointer<TLogo> &logo = theLogo();
    // The arguments count only when the window is created; an existing one is shown again with its
    // old picture. If the constructor throws, the pointer stays empty.
    if (!logo)
        logo = new TLogo(resources::VersionInfo::program(), showPicture, pictureName);
    logo->showAndRepaint();
}

void FreeLogo()
{
    // Deleting a null pointer does nothing, so this may be called when no splash exists, or twice.
    delete theLogo().data();
}

TLogo *Logo()
{
    return theLogo().data();
}
