#pragma once
// The about box: the program's mark, description, version, product name and legal notice
// from its version resource, and two links, the home page and the e-mail address.

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

namespace resources {
class VersionInfo;
}

class TFormAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAbout(QWidget *parent = nullptr);
    TFormAbout(const resources::VersionInfo &version, QWidget *parent = nullptr);

    // Opens an address with the desktop's program for it; the result is the code the shell
    // reports, below 33 on failure.
    using UrlOpener = std::function<int(const QUrl &url)>;
    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }

    // A click on the home page: the web browser; a click on the e-mail address: the mail
    // client with "mailto:" + the address. A failure goes to the error handler.
    void HomePageClick();
    void EMailClick();

    QLabel *Image1 = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Description = nullptr;
    QLabel *Version = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *HomePage = nullptr;
    QLabel *EMail = nullptr;
    QPushButton *OKButton = nullptr;

private:
    void build(const resources::VersionInfo &version);

    UrlOpener m_opener;
    QString m_homePage;
    QString m_email;
};
