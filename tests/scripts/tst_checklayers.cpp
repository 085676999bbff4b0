// The layering check on a small tree with the project's own docs/architecture.md: an include
// of a header from a layer above, or from a folder beside it that the architecture does not
// name, fails the check with a line naming the file, the line and the header; the libraries
// below the windows fail it by including Qt Widgets, directly or through another folder's
// header; what the layers allow passes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// path -> contents
using Tree = QMap<QString, QString>;

bool write(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The headers every case may include; the one under test is added to them.
Tree baseTree()
{
    return {
        {"ui/Grid.h", "#pragma once\n#include \"data/Rules.h\"\n"},
        {"data/Rules.h", "#pragma once\n#include \"platform/dataset/Set.h\"\n"},
        {"platform/dataset/Set.h", "#pragma once\n#include <QObject>\n"},
        {"platform/controls/Edit.h", "#pragma once\n#include <QLineEdit>\n"},
        {"platform/resources/Icons.h", "#pragma once\n"},
        {"goods/List.h", "#pragma once\n"},
        {"moving/Journal.h", "#pragma once\n"},
        {"app/Main.h", "#pragma once\n#include \"ui/Grid.h\"\n"},
    };
}

} // namespace

class TestCheckLayers : public QObject
{
    Q_OBJECT

private slots:
    void shouldJudgeAnIncludeByTheLayers_data();
    void shouldJudgeAnIncludeByTheLayers();
};

void TestCheckLayers::shouldJudgeAnIncludeByTheLayers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("report");

    QTest::newRow("data includes a grid of ui, above it")
        << "data/Import.cpp"
        << "#include \"data/Rules.h\"\n#include \"ui/Grid.h\"\n"
        << false << "data/Import.cpp:2: data/ includes ui/Grid.h of ui/, a layer above it";
    QTest::newRow("the SQL layer includes the datasets above it")
        << "platform/sql/Query.cpp"
        << "#include \"platform/dataset/Set.h\"\n"
        << false
        << "platform/sql/Query.cpp:1: platform/sql/ includes platform/dataset/Set.h of "
           "platform/dataset/, a layer above it";
    QTest::newRow("goods includes moving beside it")
        << "goods/Dialog.cpp"
        << "// the journal\n\n#include \"moving/Journal.h\"\n"
        << false
        << "goods/Dialog.cpp:3: goods/ includes moving/Journal.h of moving/, a layer beside it";
    QTest::newRow("data includes Qt Widgets")
        << "data/Ask.cpp"
        << "#include <QObject>\n#include <QDialog>\n"
        << false << "data/Ask.cpp:2: data/ includes <QDialog> of Qt Widgets";
    QTest::newRow("data includes a control that brings Qt Widgets in")
        << "data/Edit.cpp"
        << "#include \"platform/controls/Edit.h\"\n"
        << false
        << "data/Edit.cpp:1: data/ includes platform/controls/Edit.h, which brings in Qt "
           "Widgets (<QLineEdit>)";
    QTest::newRow("a folder the layers do not name")
        << "extras/Tool.cpp"
        << "#include \"data/Rules.h\"\n"
        << false << "extras/: a folder with sources that the Layers block does not name";
    QTest::newRow("moving uses goods, as the architecture allows") << "moving/Find.cpp"
                                                                   << "#include \"goods/List.h\"\n"
                                                                   << true << "";
    QTest::newRow("ui includes data below it")
        << "ui/Model.cpp"
        << "#include \"data/Rules.h\"\n#include \"ui/Grid.h\"\n"
        << true << "";
    QTest::newRow("platform folders without an order of their own")
        << "platform/controls/Button.cpp"
        << "#include \"platform/resources/Icons.h\"\n#include <QPushButton>\n"
        << true << "";
    QTest::newRow("a header beside the including file") << "reports/Form.cpp"
                                                        << "#include \"Form.h\"\n"
                                                        << true << "";
    QTest::newRow("tests include anything") << "tests/app/tst_main.cpp"
                                            << "#include \"app/Main.h\"\n"
                                            << true << "";
}

void TestCheckLayers::shouldJudgeAnIncludeByTheLayers()
{
    QFETCH(QString, file);
    QFETCH(QString, contents);
    QFETCH(bool, passes);
    QFETCH(QString, report);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QFile doc(QStringLiteral(MERCAT_ARCHITECTURE_DOC));
    QVERIFY(doc.open(QIODevice::ReadOnly));
    QVERIFY(write(root.filePath("docs/architecture.md"), doc.readAll()));
    Tree tree = baseTree();
    tree.insert("reports/Form.h", "#pragma once\n");
    tree.insert(file, contents);
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        QVERIFY(write(root.filePath(it.key()), it.value().toUtf8()));
    // A Qt of the tree's own, so that the case does not depend on the installed one.
    for (const char *header : {"QDialog", "QLineEdit", "QPushButton"})
        QVERIFY(write(root.filePath(QStringLiteral("qt/QtWidgets/") + QLatin1String(header)),
                      "#pragma once\n"));

    QProcess check;
    check.start(QStringLiteral("python3"),
                {QStringLiteral(MERCAT_CHECK_LAYERS_SCRIPT), QStringLiteral("--root"), root.path(),
                 QStringLiteral("--qt-include"), root.filePath(QStringLiteral("qt"))});
    QVERIFY2(check.waitForFinished(30000), "the check did not finish");
    QCOMPARE(check.exitStatus(), QProcess::NormalExit);
    const QStringList lines =
        QString::fromUtf8(check.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString errors = QString::fromUtf8(check.readAllStandardError());
    QVERIFY2(!errors.contains(QLatin1String("Traceback")), qPrintable(errors));
    QCOMPARE(check.exitCode(), passes ? 0 : 1);
    // Known offences of the real tree are files this tree does not have: only their notes
    // may come beside the case's own line.
    QStringList offences;
    for (const QString &line : lines)
        if (!line.startsWith(QLatin1String("check-layers:")))
            offences << line;
    if (passes) {
        QCOMPARE(offences, QStringList());
    } else {
        QCOMPARE(offences.size(), 1);
        QVERIFY2(offences.constFirst().startsWith(report), qPrintable(offences.constFirst()));
    }
}

QTEST_GUILESS_MAIN(TestCheckLayers)
#include "tst_checklayers.moc"
