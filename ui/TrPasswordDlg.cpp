/*
 * Asks for a database, a user name and a password and logs in through a TrDBConnect while still
 * open. prompt builds the dialog, fills it from the connection and runs it modally; choosing an
 * alias supplies a missing user name, and the edits decide whether OK is enabled. OKBtnClick calls
 * Login: success accepts the dialog, while a failure is reported and leaves it open as long as
 * attempts remain. CBAlias and m_aliases are filled once in the same order, so one index serves
 * both.
 */
#include "ui/TrPasswordDlg.h"
#include "platform/errors/ErrorBoundary.h"
#include "platform/help/Help.h"
#include "platform/resources/ApplicationTitle.h"

#include "db/DatabaseAliases.h"
#include "db/TrDBConnect.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each control's help context is kept as a dynamic property of this name, which helpContextOf
// looks up.
const char kHelpContext[] = "helpContext";
const int kDialogContext = 10200;

// Shows the characters of a password edit as "*".
class StarPasswordStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A hint "short|long": the short part is the tool tip, the long one the status bar text.
void setHint(QWidget *w, const QString &hint)
{
    // For "|Имя пользователя" bar is 0, so the tool tip is empty and the status tip is "Имя
    // пользователя". Without a bar both get the whole text.
    const int bar = hint.indexOf(QLatin1Char('|'));
    w->setToolTip(bar < 0 ? hint : hint.left(bar));
    w->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// Hands the leaving of a control to a handler.
class FocusOutFilter : public QObject
{
public:
    FocusOutFilter(QObject *parent, std::function<void()> onExit)
        : QObject(parent), m_onExit(std::move(onExit))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The handler runs before the control handles the event itself; the base class then lets
        // the event through.
        if (event->type() == QEvent::FocusOut)
            m_onExit();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onExit;
};

} // namespace

TrPasswordDlg::TrPasswordDlg(TrDBConnect *owner, QWidget *parent) : QDialog(parent), m_owner(owner)
{
    // The controls must exist before FormCreate fills the alias list. FormCreate may open a
    // message box, so the constructor can wait for the user.
    buildControls();
    FormCreate();
}

TrPasswordDlg::~TrPasswordDlg() = default;

void TrPasswordDlg::buildControls()
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Подключение"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty(kHelpContext, kDialogContext);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    CBAlias = new QComboBox(this);
    CBAlias->setObjectName(QStringLiteral("CBAlias"));
    CBAlias->setEditable(false);
    CBAlias->setMinimumWidth(220);
    setHint(CBAlias, QStringLiteral("|Имя базы данных"));
    CBAlias->setProperty(kHelpContext, 10201);

    EditUser = new QLineEdit(this);
    EditUser->setObjectName(QStringLiteral("EditUser"));
    setHint(EditUser, QStringLiteral("|Имя пользователя"));
    EditUser->setProperty(kHelpContext, 10202);

    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    auto *stars = new StarPasswordStyle;
    // setStyle does not take ownership, so the edit is made the parent and deletes the style with
    // itself.
    stars->setParent(EditPassword);
    EditPassword->setStyle(stars);
    setHint(EditPassword, QStringLiteral("|Пароль пользователя"));
    EditPassword->setProperty(kHelpContext, 10203);

    auto *aliasLabel = new QLabel(QStringLiteral("&База данных:"), this);
    aliasLabel->setBuddy(CBAlias);
    auto *userLabel = new QLabel(QStringLiteral("&Имя:"), this);
    userLabel->setBuddy(EditUser);
    auto *passwordLabel = new QLabel(QStringLiteral("&Пароль:"), this);
    passwordLabel->setBuddy(EditPassword);

    OpenPanel = new QFrame(this);
    OpenPanel->setObjectName(QStringLiteral("OpenPanel"));
    OpenPanel->setFrameShape(QFrame::StyledPanel);
    Animate1 = new QProgressBar(OpenPanel);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setTextVisible(false);
    Animate1->setRange(0, 1);
    auto *panelLayout = new QHBoxLayout(OpenPanel);
    panelLayout->addWidget(new QLabel(QStringLiteral("Подключение к базе данных ..."), OpenPanel));
    panelLayout->addWidget(Animate1, 1);
    QSizePolicy keepPlace = OpenPanel->sizePolicy();
    // The hidden panel keeps its place in the layout, so the dialog does not change its size when
    // setBusy shows it.
    keepPlace.setRetainSizeWhenHidden(true);
    OpenPanel->setSizePolicy(keepPlace);
    OpenPanel->hide();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    OKBtn->setProperty(kHelpContext, 10204);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setProperty(kHelpContext, 10205);
    HelpBtn = new QPushButton(QStringLiteral("&Справка"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // An auto-default button with the focus would take Enter for itself; without that, Enter still
    // goes to OK.
    HelpBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(aliasLabel, 0, 0);
    fields->addWidget(CBAlias, 0, 1);
    fields->addWidget(userLabel, 1, 0);
    fields->addWidget(EditUser, 1, 1);
    fields->addWidget(passwordLabel, 2, 0);
    fields->addWidget(EditPassword, 2, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addLayout(fields, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(OpenPanel);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(CBAlias, &QComboBox::currentIndexChanged, this, &TrPasswordDlg::CBAliasChange);
    connect(EditUser, &QLineEdit::textChanged, this, &TrPasswordDlg::EditPasswordChange);
    connect(EditPassword, &QLineEdit::textChanged, this, &TrPasswordDlg::EditPasswordChange);
    EditUser->installEventFilter(new FocusOutFilter(this, [this] { EditUserExit(); }));
    connect(OKBtn, &QPushButton::clicked, this, &TrPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { emit helpRequested(helpFile(), kDialogContext); });
}

void TrPasswordDlg::FormCreate()
{
    m_aliases = DatabaseAliases::all();
    // Names that differ only in case keep the order in which DatabaseAliases::all gave them.
    std::stable_sort(m_aliases.begin(), m_aliases.end(),
                     [](const DatabaseAlias &a, const DatabaseAlias &b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });

    if (m_owner && !m_owner->drivers().isEmpty()) {
        // Semicolons at both ends make only whole names match: drivers "ab;cd" become ";AB;CD;",
        // which contains ";CD;" for the driver "cd" but not ";B;" for "b". An empty driver list
        // skips the filter and keeps all aliases.
        const QString wanted = QLatin1Char(';') + m_owner->drivers().toUpper() + QLatin1Char(';');
        // Runs backwards, so that a removal does not shift the entries still to be checked.
        for (qsizetype i = m_aliases.size() - 1; i >= 0; --i) {
            const QString driver =
                QLatin1Char(';') + m_aliases.at(i).driver.toUpper() + QLatin1Char(';');
            if (!wanted.contains(driver))
                m_aliases.removeAt(i);
        }
    }

    {
        // The first item added to an empty combo box becomes current. Unblocked, that would call
        // CBAliasChange and fill in the user of an alias nobody chose.
        const QSignalBlocker block(CBAlias);
        for (const DatabaseAlias &a : m_aliases)
            CBAlias->addItem(a.name);
        CBAlias->setCurrentIndex(-1);
    }

    // The dialog can still be shown after this message, but OK stays disabled because there is no
    // alias to select.
    if (m_aliases.isEmpty())
        QMessageBox::critical(this, ApplicationTitle(),
                              QStringLiteral("Нет зарегистрированных баз данных.\n"
                                             "Обратитесь к администратору базы данных."));
}

void TrPasswordDlg::selectAlias(const QString &alias)
{
    // The first name that matches regardless of case is taken; an unknown alias leaves -1, which
    // clears the selection.
    int index = -1;
    for (int i = 0; i < CBAlias->count(); ++i) {
        if (CBAlias->itemText(i).compare(alias, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    {
        // With the signal blocked and the handler called below, the handler runs exactly once,
        // even if the index was already the right one.
        const QSignalBlocker block(CBAlias);
        CBAlias->setCurrentIndex(index);
    }
    CBAliasChange();
}

QString TrPasswordDlg::selectedDriver() const
{
    const int index = CBAlias->currentIndex();
    if (index < 0 || index >= m_aliases.size())
        return {};
    return m_aliases.at(index).driver;
}

void TrPasswordDlg::CBAliasChange()
{
    const int index = CBAlias->currentIndex();
    if (index < 0 || index >= m_aliases.size())
        return;
    // A user name already entered survives a change of alias, together with the password. Only an
    // empty one is replaced by the alias's own, in upper case, and then the password is cleared.
    if (EditUser->text().isEmpty()) {
        m_params = m_aliases.at(index).paramLines();
        EditUser->setText(m_aliases.at(index).param(QStringLiteral("USER NAME")).toUpper());
        EditPassword->clear();
    }
    // Called directly, since another alias can change the state of OK through its driver alone,
    // without any edit sending textChanged.
    EditPasswordChange();
    focusAfterAliasChange();
}

void TrPasswordDlg::focusAfterAliasChange()
{
    // Once a name is there, the password is what remains to be typed; a disabled name edit also
    // sends the focus to the password.
    if (!EditUser->text().isEmpty())
        EditPassword->setFocus();
    else if (EditUser->isEnabled())
        EditUser->setFocus();
    else
        EditPassword->setFocus();
}

void TrPasswordDlg::EditPasswordChange()
{
    // The STANDARD driver needs neither name nor password, any other needs both: a name with an
    // empty password enables OK only for STANDARD.
    const bool selected = CBAlias->currentIndex() >= 0;
    const bool standard =
        selectedDriver().compare(QStringLiteral("STANDARD"), Qt::CaseInsensitive) == 0;
    OKBtn->setEnabled(
        selected && (standard || (!EditUser->text().isEmpty() && !EditPassword->text().isEmpty())));
}

void TrPasswordDlg::EditUserExit()
{
    const QString trimmed = EditUser->text().trimmed();
    // Set only on a difference, so that a name without outer blanks keeps its cursor and
    // selection.
    if (trimmed != EditUser->text())
        EditUser->setText(trimmed);
}

void TrPasswordDlg::FormActivate()
{
    if (CBAlias->currentIndex() < 0)
        CBAlias->setFocus();
    else
        focusAfterAliasChange();
}

void TrPasswordDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres the dialog in the part of the screen left free by task bars. With a free area of
    // 1920 by 1040 at the origin the centre is (959, 519), so a dialog of 400 by 200 moves to
    // (759, 419).
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    FormActivate();
}

void TrPasswordDlg::keyPressEvent(QKeyEvent *event)
{
    // F1 asks for help on the focused control, whereas the help button asks for the page of the
    // whole dialog.
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(helpFile(), helpContextOf(focusWidget()));
        return;
    }
    QDialog::keyPressEvent(event);
}

int TrPasswordDlg::helpContextOf(QWidget *w) const
{
    // Climbs from the control through its parents to the first one with a context: EditUser gives
    // 10202, a plain label ends at the dialog's 10200. A null widget, when nothing has the focus,
    // gets the dialog's context as well.
    for (; w; w = w->parentWidget()) {
        const QVariant c = w->property(kHelpContext);
        if (c.isValid())
            return c.toInt();
    }
    return kDialogContext;
}

void TrPasswordDlg::setBusy(bool busy)
{
    OpenPanel->setVisible(busy);
    // A range from 0 to 0 makes the progress bar show that it is busy without a percentage; 0 to 1
    // ends that.
    if (busy)
        Animate1->setRange(0, 0);
    else
        Animate1->setRange(0, 1);
    // Login is called before control returns to the event loop, so a normal update might not be
    // painted until it is over.
    if (busy)
        OpenPanel->repaint();
}

void TrPasswordDlg::OKBtnClick()
{
    if (!m_owner)
        return;
    // A name typed with blanks around it and confirmed by Enter has not left the field yet.
    EditUserExit();
    setBusy(true);
    // Login tells of a failure by throwing; a normal return counts as success and closes the
    // dialog.
    try {
        m_owner->Login(CBAlias->currentText(), EditUser->text(), EditPassword->text());
        accept();
        return;
    } catch (...) {
        // The exception is held so that the controls can be made ready for another try before the
        // message opens.
        const std::exception_ptr error = std::current_exception();
        // Only 0 ends the attempts; any other value, a negative one included, keeps the dialog
        // open.
        const bool again = m_owner->attemptsLeft() != 0;
        if (again) {
            setBusy(false);
            if (!EditUser->text().isEmpty()) {
                EditPassword->selectAll();
                EditPassword->setFocus();
            } else {
                EditUser->setFocus();
            }
        }
        // The owner is offered the error first, and the general message appears only if
        // reportError returns false.
        if (!m_owner->reportError(error))
            QMessageBox::critical(this, ApplicationTitle(), TrDBConnect::errorText(error));
        // Comes after the message, so that the user reads the last error before the dialog closes
        // and prompt returns false.
        if (!again)
            reject();
    }
}

bool TrPasswordDlg::prompt(TrDBConnect &connect)
{
    TrPasswordDlg dlg(&connect);
    // Its help button and F1 open the login's help pages.
    QObject::connect(&dlg, &TrPasswordDlg::helpRequested, &dlg,
                     [](const QString &file, int context) {
                         Guarded([&] { help::ShowHelpContext(file, context); });
                     });
    dlg.CBAlias->setEnabled(connect.aliasEnabled());
    dlg.selectAlias(connect.alias());
    dlg.EditUser->setEnabled(connect.userEnabled());
    // Must follow selectAlias: a name set earlier would keep CBAliasChange from taking over the
    // alias's parameters. A user known to the connection thus replaces the alias's one, and an
    // empty one leaves it in place.
    if (!connect.user().isEmpty())
        dlg.EditUser->setText(connect.user());
    return dlg.exec() == QDialog::Accepted;
}
