/*
 * Shows the program's version data in a dialog of fixed size and opens its two links. The
 * constructor takes the version data, has build create the labels and the layout, and then freezes
 * the size. A click on a link goes to HomePageClick or EMailClick, which turn the stored text into
 * a URL and hand it to m_opener. The opener answers with a number, and anything below 33 becomes
 * an EAnyError passed to ShowError.
 */
#include "app/shell/TFormAbout.h"

#include "app/shell/OpenDocument.h"
#include "app/shell/ShowError.h"
#include "platform/errors/EAnyError.h"
#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourcePictures.h"
#include "platform/resources/VersionInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fits a yes-or-no result to the code the click handlers test: 33 is the lowest value they take as
// success, 0 is a failure.
int desktopOpen(const QUrl &url)
{
    return OpenDocument(url) ? 33 : 0;
}

QLabel *linkLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // The "#" target only makes the label emit linkActivated; the address itself comes from
    // m_homePage or m_email. The text is escaped so that "&" or "<" in it shows as typed instead
    // of being read as markup.
    label->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A version resource with a blank address gives no link, so its click handler cannot be
    // reached from the window.
    label->setVisible(!text.trimmed().isEmpty());
    return label;
}

// The home page as the browser takes it: an address without scheme gets "http://".
QUrl webAddress(const QString &text)
{
    const QUrl url(text.trimmed());
    if (!url.scheme().isEmpty())
        return url;
    return QUrl(QStringLiteral("http://") + text.trimmed());
}

} // namespace

TFormAbout::TFormAbout(QWidget *parent) : TFormAbout(resources::VersionInfo::program(), parent) {}

// The size is fixed last, because sizeHint depends on the layout that build fills. Starting with
// desktopOpen lets the links work without a call to setUrlOpener.
TFormAbout::TFormAbout(const resources::VersionInfo &version, QWidget *parent)
    : QDialog(parent), m_opener(desktopOpen)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    build(version);
    setFixedSize(sizeHint());
}

void TFormAbout::build(const resources::VersionInfo &version)
{
    // Kept as members because the clicks come long after version may be gone.
    m_homePage = version.homePage();
    m_email = version.email();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(64, 64);
    // A picture that cannot be loaded must not keep the box from opening: the failure is logged
    // and the 64 by 64 space stays empty.
    try {
        Image1->setPixmap(resources::LoadResourcePixmap(
            QStringLiteral("COMPANY"), resources::ResourceKind::Bitmap, {}, QSize(64, 64)));
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }

    ProductName = new QLabel(version.productName(), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    ProductName->setFont(bold);
    Description = new QLabel(version.fileDescription(), this);
    Description->setObjectName(QStringLiteral("Description"));
    Description->setWordWrap(true);
    // With the width held at 300, a long description wraps and adds height instead of widening the
    // dialog.
    Description->setFixedWidth(300);
    Version = new QLabel(QStringLiteral("Версия ") + version.fileVersion(), this);
    Version->setObjectName(QStringLiteral("Version"));
    Copyright = new QLabel(version.legalCopyright(), this);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setWordWrap(true);
    HomePage = linkLabel(this, "HomePage", m_homePage);
    EMail = linkLabel(this, "EMail", m_email);
    connect(HomePage, &QLabel::linkActivated, this, [this] { HomePageClick(); });
    connect(EMail, &QLabel::linkActivated, this, [this] { EMailClick(); });

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(ProductName);
    texts->addWidget(Description);
    texts->addWidget(Version);
    texts->addWidget(Copyright);
    texts->addWidget(HomePage);
    texts->addWidget(EMail);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addSpacing(8);
    all->addLayout(buttons);
}

void TFormAbout::HomePageClick()
{
    // An empty opener counts as code 0, so the user sees "Web browser error #0." with the address
    // on the next line.
    const int code = m_opener ? m_opener(webAddress(m_homePage)) : 0;
    if (code < 33)
        ShowError(std::make_exception_ptr(
            EAnyError(QStringLiteral("Ошибка показа веб-страницы:"),
                      QStringLiteral("Web browser error #%1.\n%2").arg(code).arg(m_homePage),
                      QStringLiteral("Не могу запустить веб-броузер."))));
}

void TFormAbout::EMailClick()
{
    // The address is trimmed for the URL, while the error text shows it as stored. The limit of 33
    // is the same as for the home page.
    const int code = m_opener ? m_opener(QUrl(QStringLiteral("mailto:") + m_email.trimmed())) : 0;
    if (code < 33)
        ShowError(std::make_exception_ptr(
            EAnyError(QStringLiteral("Ошибка отправки письма:"),
                      QStringLiteral("E-mail client error #%1.\n%2").arg(code).arg(m_email),
                      QStringLiteral("Не могу запустить почтового клиента."))));
}
