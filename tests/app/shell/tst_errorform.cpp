// The error window driven offscreen: what it shows for an error, its icon by style, the
// details shown and hidden with the window's height, the extra button, help contexts, and
// the OK button.

#include "app/shell/TErrorHandler.h"
#include "app/shell/TrFormErrorMes.h"
#include "platform/resources/ApplicationTitle.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <stdexcept>

namespace {

// What the error window showed when it came up.
struct Seen
{
    // Stays false when no window came up, so the tests check it first; the other fields mean
    // nothing without it.
    bool shown = false;
    QString caption;
    QString title;
    QString message;
    QString details;
    // Starts as true, the opposite of what a fresh window must show, so a value that was never
    // read cannot pass for hidden details.
    bool detailsVisible = true;
    QString okText;
    bool okDefault = false;
    QString allText;
    bool allEnabled = false;
    bool extVisible = false;
    QString extText;
    QImage icon;
    bool fixedSize = false;
    QPoint centreOffset;
};

// Runs inspect on the error window once it is up (modal), then presses OK.
void whenErrorWindowShows(const std::function<void(TrFormErrorMes *)> &inspect)
{
    // ShowErrorForm holds its caller until the window closes, so the window can only be reached
    // from inside its event loop. The timer is therefore armed first and polls from there. It has
    // no parent and deletes itself after the first window it finds.
    auto *timer = new QTimer;
    // inspect is captured by copy because this function returns before the first tick. Whatever
    // inspect itself refers to must live until the window has closed.
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        auto *form = qobject_cast<TrFormErrorMes *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        // Stopped before inspect runs: a click or a wait inside inspect may process events, and
        // another tick would then inspect the same window again.
        timer->stop();
        timer->deleteLater();
        inspect(form);
        // inspect may have closed the window itself. Otherwise OK is pressed here, which ends the
        // modal loop and lets the blocked caller go on.
        if (form->isVisible())
            form->BitBtnOk->click();
    });
    timer->start(10);
}

// Opens the handler's window and returns a copy of its state, taken while it was up. The values
// must be read inside the callback, since by the time ShowErrorForm returns the window has been
// closed.
Seen showAndLook(TErrorHandler &handler)
{
    Seen seen;
    whenErrorWindowShows([&seen](TrFormErrorMes *f) {
        seen.shown = true;
        seen.caption = f->windowTitle();
        seen.title = f->LError->text();
        seen.message = f->LMessage->text();
        seen.details = f->MError->toPlainText();
        seen.detailsVisible = f->MError->isVisible();
        seen.okText = f->BitBtnOk->text();
        seen.okDefault = f->BitBtnOk->isDefault();
        seen.allText = f->BitBtnAll->text();
        seen.allEnabled = f->BitBtnAll->isEnabled();
        seen.extVisible = f->ExtButton->isVisible();
        seen.extText = f->ExtButton->text();
        seen.icon = f->Image1->pixmap().toImage();
        // A window the user cannot resize has equal minimum and maximum sizes; the current size
        // must match them too.
        seen.fixedSize = f->minimumSize() == f->maximumSize() && f->size() == f->minimumSize();
        // Measured from the centre of the available area, which leaves out task bars and the like,
        // on the screen the window is on.
        seen.centreOffset = f->geometry().center() - f->screen()->availableGeometry().center();
    });
    handler.ShowErrorForm();
    return seen;
}

// The style's icon at 64 x 64 (a smaller one is scaled up to fill the place).
QImage standardIcon(QStyle::StandardPixmap which)
{
    // QIcon never enlarges a pixmap, so a style with only small icons returns less than the 64 x
    // 64 asked for.
    const QPixmap p = QApplication::style()->standardIcon(which).pixmap(64, 64);
    if (p.size() == QSize(64, 64))
        return p.toImage();
    // A 32 x 32 icon becomes 64 x 64 here. The images are later compared pixel by pixel, so the
    // window has to scale in the same smooth way for the test to pass.
    return p.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
}

} // namespace

// Each slot whose name ends in _data fills the table for the slot of the same name without the
// ending, which Qt Test then runs once per row.
class TestErrorForm : public QObject
{
    Q_OBJECT

private slots:
    void shouldShowErrorInWindow_data();
    void shouldShowErrorInWindow();
    void shouldShowIconByStyle_data();
    void shouldShowIconByStyle();
    void shouldToggleDetailsAndHeight();
    void shouldShowExtraButtonWhenAsked_data();
    void shouldShowExtraButtonWhenAsked();
    void shouldCallExtraButtonHandlerAndStayOpen();
    void shouldAskHelpOfFocusedControl_data();
    void shouldAskHelpOfFocusedControl();
    void shouldCloseWithOkOrEnter_data();
    void shouldCloseWithOkOrEnter();
};

void TestErrorForm::shouldShowErrorInWindow_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");
    QTest::addColumn<bool>("detailsEnabled");

    QTest::newRow("unregistered error with its advice")
        << "runtime" << QStringLiteral("Ошибка в программе:")
        << QStringLiteral("сбой\n\nЕсли это сообщение будет появляться еще,\nобратитесь к "
                          "программисту.")
        << QStringLiteral("Ошибка std::runtime_error: сбой") << true;
    QTest::newRow("message without details")
        << "plain" << QStringLiteral("Внимание:") << QStringLiteral("Строка 1\nСтрока 2")
        << QString() << false;
}

// Covers two ways to fill the handler: from a caught exception, where title, advice and details
// are made by HandleException, and by plain setters, where no details are given and the details
// button must be disabled.
void TestErrorForm::shouldShowErrorInWindow()
{
    QFETCH(QString, what);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, details);
    QFETCH(bool, detailsEnabled);

    // The runtime row sets no caption on the handler, yet expects this title on the window.
    SetApplicationTitle(QStringLiteral("Комиссионный магазин"));
    TErrorHandler handler;
    if (what == QLatin1String("runtime")) {
        // HandleException must only fill in the texts here: a window opened at this point would
        // wait for an OK that no timer is armed to press. The later ShowErrorForm is expected to
        // open the window although this flag is still off.
        handler.setShowForm(false);
        handler.HandleException(nullptr, std::make_exception_ptr(std::runtime_error("сбой")));
    } else {
        handler.setCaption(QStringLiteral("Комиссионный магазин"));
        handler.setTitleMessage(QStringLiteral("Внимание:"));
        // The carriage return must be gone from the label: the expected text has a bare line feed.
        handler.setMessage(QStringLiteral("Строка 1\r\nСтрока 2"));
    }
    const Seen seen = showAndLook(handler);
    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, QStringLiteral("Комиссионный магазин"));
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.message, message);
    QCOMPARE(seen.details, details);
    QVERIFY(!seen.detailsVisible);
    QCOMPARE(seen.okText, QStringLiteral("&OK"));
    QVERIFY(seen.okDefault);
    QCOMPARE(seen.allText, QStringLiteral("&Подробнее >>"));
    QCOMPARE(seen.allEnabled, detailsEnabled);
    QVERIFY(!seen.extVisible);
    QVERIFY(seen.fixedSize);
    // QRect::center rounds to whole pixels, so a centred window may be off by one in either
    // direction.
    QVERIFY2(
        qAbs(seen.centreOffset.x()) <= 1 && qAbs(seen.centreOffset.y()) <= 1,
        qPrintable(QStringLiteral("%1,%2").arg(seen.centreOffset.x()).arg(seen.centreOffset.y())));
}

void TestErrorForm::shouldShowIconByStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QImage>("icon");

    QTest::newRow("error") << int(TErrorHandler::ehError)
                           << standardIcon(QStyle::SP_MessageBoxCritical);
    QTest::newRow("warning") << int(TErrorHandler::ehWarning)
                             << standardIcon(QStyle::SP_MessageBoxWarning);
    QTest::newRow("information") << int(TErrorHandler::ehInformation)
                                 << standardIcon(QStyle::SP_MessageBoxInformation);
    QTest::newRow("question") << int(TErrorHandler::ehQuestion)
                              << standardIcon(QStyle::SP_MessageBoxQuestion);
    // One solid colour, so halving the 128 x 128 picture gives exactly this image whatever the
    // scaling method.
    QImage custom(64, 64, QImage::Format_ARGB32_Premultiplied);
    custom.fill(Qt::darkGreen);
    QTest::newRow("custom picture") << int(TErrorHandler::ehCustom) << custom;
}

void TestErrorForm::shouldShowIconByStyle()
{
    QFETCH(int, style);
    QFETCH(QImage, icon);

    TErrorHandler handler;
    handler.setStyle(TErrorHandler::ErrorStyle(style));
    QImage big(128, 128, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::darkGreen);
    // Set for every row, so a standard style that took the picture by mistake would fail the
    // comparison.
    handler.setPicture(QPixmap::fromImage(big)); // shown at 64 x 64, used only by ehCustom
    const Seen seen = showAndLook(handler);
    QVERIFY(seen.shown);
    QCOMPARE(seen.icon.size(), QSize(64, 64));
    // QImage compares as unequal when the formats differ, even with the same pixels, so both sides
    // are brought to one format first.
    QCOMPARE(seen.icon.convertToFormat(QImage::Format_ARGB32),
             icon.convertToFormat(QImage::Format_ARGB32));
}

// Drives the form directly, without a handler and not modally, so the test can click and check
// step by step. A full round trip is made: short, long, then back to exactly the first height.
void TestErrorForm::shouldToggleDetailsAndHeight()
{
    TrFormErrorMes form;
    form.setMessage(QStringLiteral("Сообщение"));
    form.setDetails(QStringLiteral("Ошибка сервера 335544665: violation\r\nстрока 2"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.BitBtnAll->isEnabled());
    QVERIFY(!form.MError->isVisible());
    const int shortHeight = form.height();
    QVERIFY(form.MError->isReadOnly());
    QCOMPARE(form.MError->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    QTest::mouseClick(form.BitBtnAll, Qt::LeftButton);
    QVERIFY(form.MError->isVisible());
    QVERIFY(form.detailsShown());
    QCOMPARE(form.BitBtnAll->text(), QStringLiteral("&Кратко <<"));
    // The button's help context follows its state, 10303 while it offers to hide the details and
    // 10302 while it offers to show them.
    QCOMPARE(form.helpContextOf(form.BitBtnAll), 10303);
    QCOMPARE(form.MError->toPlainText(),
             QStringLiteral("Ошибка сервера 335544665: violation\nстрока 2"));
    // A loose bound: the window must grow by more than half the height of the details field, which
    // leaves room for layout differences between styles.
    QVERIFY2(form.height() > shortHeight + form.MError->height() / 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(shortHeight).arg(form.height())));
    // The window must have grown enough to hold the whole details field, not just part of it.
    QVERIFY(form.rect().contains(form.MError->geometry()));

    QTest::mouseClick(form.BitBtnAll, Qt::LeftButton);
    QVERIFY(!form.MError->isVisible());
    QCOMPARE(form.BitBtnAll->text(), QStringLiteral("&Подробнее >>"));
    QCOMPARE(form.helpContextOf(form.BitBtnAll), 10302);
    QCOMPARE(form.height(), shortHeight);
}

void TestErrorForm::shouldShowExtraButtonWhenAsked_data()
{
    QTest::addColumn<bool>("clickSet");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saveLog");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("lastWord"); // -1 none, 0 hide, 1 show
    QTest::addColumn<bool>("visible");

    const int none = TErrorHandler::ebNone, always = TErrorHandler::ebAlways,
              asLog = TErrorHandler::ebAsSaveLog, desc = TErrorHandler::ebDescNotEmpty;
    // Every other setting asks for the button, mode always and a last word of show, and it still
    // stays hidden: a button without a click handler is never offered.
    QTest::newRow("never without a click handler") << false << always << true << "d" << 1 << false;
    QTest::newRow("none") << true << none << true << "d" << -1 << false;
    QTest::newRow("always") << true << always << false << "" << -1 << true;
    QTest::newRow("as save log, logged") << true << asLog << true << "" << -1 << true;
    QTest::newRow("as save log, not logged") << true << asLog << false << "d" << -1 << false;
    QTest::newRow("description not empty") << true << desc << false << "d" << -1 << true;
    // Two spaces count as an empty description. Saving the log is on here, to show that this mode
    // does not look at it.
    QTest::newRow("description blank") << true << desc << true << "  " << -1 << false;
    QTest::newRow("last word hides") << true << always << true << "d" << 0 << false;
    // The visibility handler overrides the mode: none gives hidden, then the handler sets on to
    // true because lastWord is 1.
    QTest::newRow("last word shows") << true << none << false << "" << 1 << true;
}

void TestErrorForm::shouldShowExtraButtonWhenAsked()
{
    QFETCH(bool, clickSet);
    QFETCH(int, mode);
    QFETCH(bool, saveLog);
    QFETCH(QString, description);
    QFETCH(int, lastWord);
    QFETCH(bool, visible);

    TErrorHandler handler;
    handler.setExtBtnCaption(QStringLiteral("&Отправить"));
    handler.setExtBtnVisible(TErrorHandler::ExtButtonShow(mode));
    handler.setSaveLog(saveLog);
    // An empty string becomes an empty list, not a list holding one blank line; the blank row
    // covers that other case.
    handler.setDescription(description.isEmpty() ? QStringList() : QStringList{description});
    if (clickSet)
        handler.setOnExtButtonClick([](QObject *) {});
    QObject *asked = nullptr;
    if (lastWord >= 0) {
        handler.setOnExtButtonSetVisible([&asked, lastWord](QObject *sender, bool &on) {
            asked = sender;
            on = lastWord == 1;
        });
    }
    const Seen seen = showAndLook(handler);
    QVERIFY(seen.shown);
    QCOMPARE(seen.extVisible, visible);
    // The caption must be set even when the button is hidden.
    QCOMPARE(seen.extText, QStringLiteral("&Отправить"));
    // The visibility handler must be given the error handler itself as sender. Without a click
    // handler the test leaves open whether it is asked at all.
    if (lastWord >= 0 && clickSet)
        QCOMPARE(asked, &handler);
}

void TestErrorForm::shouldCallExtraButtonHandlerAndStayOpen()
{
    TErrorHandler handler;
    handler.setExtBtnCaption(QStringLiteral("&Отправить"));
    handler.setExtBtnVisible(TErrorHandler::ebAlways);
    QList<QObject *> senders;
    handler.setOnExtButtonClick([&senders](QObject *sender) { senders << sender; });
    // Stays false if the click closes the window, in which case the OK press that follows is
    // skipped as well.
    bool openAfterClick = false;
    whenErrorWindowShows([&openAfterClick](TrFormErrorMes *f) {
        QTest::mouseClick(f->ExtButton, Qt::LeftButton);
        openAfterClick = f->isVisible();
    });
    handler.ShowErrorForm();
    // Exactly one call per click, with the error handler as sender and not the button or the
    // window.
    QCOMPARE(senders, QList<QObject *>({&handler}));
    QVERIFY(openAfterClick);
}

void TestErrorForm::shouldAskHelpOfFocusedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("detailsShown");
    QTest::addColumn<int>("context");

    QTest::newRow("OK") << "BitBtnOk" << false << 10301;
    QTest::newRow("more") << "BitBtnAll" << false << 10302;
    QTest::newRow("less") << "BitBtnAll" << true << 10303;
    // The details must be shown first, because a hidden field cannot take the focus.
    QTest::newRow("details") << "MError" << true << 10304;
    QTest::newRow("extra button: the window's own") << "ExtButton" << false << 10300;
}

void TestErrorForm::shouldAskHelpOfFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(bool, detailsShown);
    QFETCH(int, context);

    TErrorHandler handler;
    handler.setDescription({QStringLiteral("подробности")});
    handler.setExtBtnVisible(TErrorHandler::ebAlways);
    // Needed for the extra button to appear at all, even with the mode set to always.
    handler.setOnExtButtonClick([](QObject *) {});
    QSignalSpy spy(&handler, &TErrorHandler::helpRequested);
    whenErrorWindowShows([&](TrFormErrorMes *f) {
        if (detailsShown)
            f->BitBtnAllClick();
        auto *w = f->findChild<QWidget *>(control);
        // A failure here leaves only the callback. OK is still pressed afterwards, so the window
        // closes and the test ends.
        QVERIFY(w);
        w->setFocus();
        // Sent to the window and not to the control, so the context can only come from which
        // control has the focus.
        QTest::keyClick(f, Qt::Key_F1);
    });
    handler.ShowErrorForm();
    QCOMPARE(spy.count(), 1);
    // The test sets no help file, so this is the name the handler uses by default.
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("DERIVO.HLP"));
    QCOMPARE(spy.at(0).at(1).toInt(), context);
}

void TestErrorForm::shouldCloseWithOkOrEnter_data()
{
    QTest::addColumn<bool>("byKey");

    QTest::newRow("OK pressed") << false;
    QTest::newRow("Enter") << true;
}

void TestErrorForm::shouldCloseWithOkOrEnter()
{
    QFETCH(bool, byKey);

    TrFormErrorMes form;
    form.setDetails(QStringLiteral("подробности"));
    // Queued before exec, which blocks, and run once its event loop starts.
    QTimer::singleShot(0, &form, [&form, byKey] {
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Return goes to the dialog itself and must reach OK as the default button; both ways have
        // to end exec with Accepted.
        if (byKey)
            QTest::keyClick(&form, Qt::Key_Return);
        else
            QTest::mouseClick(form.BitBtnOk, Qt::LeftButton);
    });
    QCOMPARE(form.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(TestErrorForm)

#include "tst_errorform.moc"
