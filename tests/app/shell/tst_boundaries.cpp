// Every handler that can fail ends its error at its own boundary: a command of the frame, a
// data action, a child window's activation, a dialog's help button and the frame's window
// list, each run from Qt's event dispatch, show the error in the error window, and none of
// these errors reaches QApplication::notify.

#include "app/shell/TErrorHandler.h"
#include "app/shell/TFormAction.h"
#include "app/shell/TFormMDI.h"
#include "app/shell/TMainFormMDI.h"
#include "app/shell/TrApplication.h"
#include "platform/errors/EAnyError.h"
#include "ui/TrDBActions.h"

#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

[[noreturn]] void fail(const char *where)
{
    throw EAnyError(QStringLiteral("Отказ:"), QString(), QString::fromUtf8(where));
}

// A child window whose activation fails.
class FailingWindow : public TFormMDI
{
public:
    FailingWindow() { setObjectName(QStringLiteral("FormFailing")); }
    void FormActivate() override
    {
        TFormMDI::FormActivate();
        fail("Окно не открылось");
    }
};

} // namespace

Q_DECLARE_METATYPE(std::function<void(TMainFormMDI &)>)

class TestBoundaries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldShowHandlersErrorsAtTheirOwnBoundary_data();
    void shouldShowHandlersErrorsAtTheirOwnBoundary();

private:
    QTemporaryDir m_help;
};

void TestBoundaries::initTestCase()
{
    // A help folder without books: every help request fails.
    QVERIFY(m_help.isValid());
    qputenv("MERCAT_HELP_DIR", m_help.path().toLocal8Bit());
}

void TestBoundaries::shouldShowHandlersErrorsAtTheirOwnBoundary_data()
{
    using Step = std::function<void(TMainFormMDI &)>;
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    QTest::newRow("frame command") << Step([](TMainFormMDI &frame) {
        frame.formPropertiesHandler = [] { fail("Свойства не открылись"); };
        frame.APropForm->trigger();
    }) << QStringLiteral("Отказ:") << QStringLiteral("Свойства не открылись");
    QTest::newRow("data action") << Step([](TMainFormMDI &frame) {
        frame.AFirst->setBeforeAction([](QObject *) { fail("Переход не удался"); });
        frame.AFirst->setEnabled(true);
        frame.AFirst->trigger();
    }) << QStringLiteral("Отказ:")
                                 << QStringLiteral("Переход не удался");
    QTest::newRow("child window activation")
        << Step([](TMainFormMDI &frame) { frame.AddChild(new FailingWindow); })
        << QStringLiteral("Отказ:") << QStringLiteral("Окно не открылось");
    QTest::newRow("help button of a dialog") << Step([](TMainFormMDI &frame) {
        auto *dialog = new TFormAction(&frame, QStringLiteral("Параметры"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        dialog->BitBtn3->click();
        dialog->close();
    }) << QStringLiteral("Ошибка справки:") << QString();
    QTest::newRow("help contents of the frame")
        << Step([](TMainFormMDI &frame) { frame.Contents1->trigger(); })
        << QStringLiteral("Ошибка справки:") << QString();
}

void TestBoundaries::shouldShowHandlersErrorsAtTheirOwnBoundary()
{
    using Step = std::function<void(TMainFormMDI &)>;
    QFETCH(Step, step);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QVERIFY(qobject_cast<TrApplication *>(QCoreApplication::instance()));

    TMainFormMDI frame;
    frame.ErrorHandler1->setShowForm(false);
    frame.ErrorHandler1->setLogFile(QString());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const int escapedBefore = TrApplication::escapedErrors();

    // Run from the event dispatch, as a click or a key would run it.
    bool ran = false;
    QMetaObject::invokeMethod(
        &frame,
        [&] {
            ran = true;
            step(frame);
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(ran);
    QCoreApplication::processEvents();

    QCOMPARE(frame.ErrorHandler1->titleMessage(), title);
    if (!message.isEmpty())
        QCOMPARE(frame.ErrorHandler1->message(), message);
    QCOMPARE(TrApplication::escapedErrors(), escapedBefore);
}

int main(int argc, char *argv[])
{
    TrApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestBoundaries tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_boundaries.moc"
