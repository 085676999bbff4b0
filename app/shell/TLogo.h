#pragma once
// The splash window shown while the program starts: the splash picture of the resource
// library with the program's description, version and home page from its version resource.

#include "platform/resources/VersionInfo.h"

#include <QString>
#include <QWidget>

class QLabel;

class TLogo : public QWidget
{
    Q_OBJECT

public:
    // A borderless, always-on-top window of 400 by 255 pixels, centred on the screen. The
    // picture Image2 (top right) is shown only when asked for: the bitmap `pictureName`, or
    // "TARNLOGO" when no name is given. Throws resources::ResourceError when a picture is
    // found in no resource module.
    TLogo(const resources::VersionInfo &version, bool showPicture,
          const QString &pictureName = QString(), QWidget *parent = nullptr);

    // The background picture for a screen of that many bits per pixel: "MAINLOGO" above 8
    // bits, "MAINLOGO256" otherwise.
    static QString backgroundName(int screenDepth);

    // Shows the window and paints it at once, also when it was shown already.
    void showAndRepaint();

private:
    void centreOnScreen();

    QLabel *m_image1;   // Image1: the background picture, filling the window
    QLabel *m_image2;   // Image2: the optional picture at the top right
    QLabel *m_rxLabel1; // RxLabel1: FileDescription, centred, word-wrapped
    QLabel *m_rxLabel2; // RxLabel2: "Версия " + FileVersion up to its second "."
    QLabel *m_rLabel2;  // rLabel2: HomePage
};

// Creates the splash window when there is none (with the program's version resource), shows
// it and repaints it at once. Throws resources::ResourceError as TLogo does; no window is
// left behind then.
void ShowLogo(bool showPicture = false, const QString &pictureName = QString());

// Destroys the splash window when it exists.
void FreeLogo();

// The splash window, or none.
TLogo *Logo();
