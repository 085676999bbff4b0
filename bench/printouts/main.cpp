// mercat-bench-printouts: the printouts on the reference database as the user makes them.
// Times, from the click on "Печать", the first page shown in the preview and the whole report
// prepared, for the stock list of the whole shop by consignors and by departments (beside the
// bare fetch of AmountReport's rows) and for the sold register of the heaviest day; with
// --shots DIR it also shows the receipt and the invoice from the consignor window, and saves a
// screenshot of the screen (import -window root) and the PDF of every preview there. Not part
// of the test run; it changes nothing in the database.

#include "app/AppServices.h"
#include "data/TDM1.h"
#include "data/WorkDate.h"
#include "goods/TFormClientList.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DateEdit.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceModule.h"
#include "platform/sql/Statement.h"
#include "reports/IncomeKind.h"
#include "reports/PreviewReport.h"
#include "reports/TFormAmountRep.h"
#include "reports/TFormIncomeRep.h"
#include "reports/TQRGAmount.h"
#include "reports/TrNewQRPreview.h"
#include "ui/TDBrBitBtn.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

sql::ConnectParams paramsOf(const QString &path)
{
    sql::ConnectParams p;
    p.serverName = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Run
{
    double firstPage = -1;
    double whole = -1;
    int pages = 0;
};

// Watches the preview from the click: the first page shown, the report finished; then
// (with a folder) the screen and the PDF are saved, and the preview is closed.
class PreviewWatch
{
public:
    PreviewWatch(QString shotsDir, QString name)
        : m_dir(std::move(shotsDir)), m_name(std::move(name))
    {}

    void start()
    {
        m_clock.start();
        poll();
    }
    Run run;

private:
    void poll()
    {
        QTimer::singleShot(0, qApp, [this] {
            TrNewQRPreview *w = TrNewQRPreview::existing();
            PreviewReport *r = w && w->isVisible() ? w->currentReport() : nullptr;
            if (r && run.firstPage < 0 && r->pageCount() > 0)
                run.firstPage = msSince(m_clock);
            if (r && r->isFinished()) {
                run.whole = msSince(m_clock);
                run.pages = r->pageCount();
                if (!m_dir.isEmpty()) {
                    QApplication::processEvents();
                    w->repaint();
                    QApplication::processEvents();
                    QProcess::execute(QStringLiteral("import"),
                                      {QStringLiteral("-window"), QStringLiteral("root"),
                                       QDir(m_dir).filePath(m_name + QStringLiteral(".png"))});
                    w->saveTo(QDir(m_dir).filePath(m_name + QStringLiteral(".pdf")), QString());
                    w->saveTo(QDir(m_dir).filePath(m_name + QStringLiteral(".xlsx")), QString());
                }
                w->close();
                return;
            }
            poll();
        });
    }

    QString m_dir;
    QString m_name;
    QElapsedTimer m_clock;
};

// Answers the next message box with the button.
void answerNextBox(QMessageBox::StandardButton button)
{
    QTimer::singleShot(20, qApp, [button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box)
            box->button(button)->click();
        else
            answerNextBox(button);
    });
}

QString ms(double v)
{
    return v < 0 ? QStringLiteral("—") : QString::number(v, 'f', 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mercat-bench-printouts"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the stock list and the sold register on the reference database from the click on "
        "\"Печать\" to the first page and to the whole report."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("The reference database file (or a copy)."));
    const QCommandLineOption dateOption(QStringLiteral("date"),
                                        QStringLiteral("Working date (default 2026-12-20)."),
                                        QStringLiteral("yyyy-mm-dd"), QStringLiteral("2026-12-20"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Repetitions (default 3)."),
                                          QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption shotsOption(
        QStringLiteral("shots"),
        QStringLiteral("Save a screenshot and the PDF of every preview in this folder."),
        QStringLiteral("dir"));
    parser.addOptions({dateOption, repeatOption, shotsOption});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1 || !QFileInfo::exists(args.first())) {
        std::fprintf(stderr, "mercat-bench-printouts: give the reference database file\n");
        return 2;
    }
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    WorkDate = QDate::fromString(parser.value(dateOption), Qt::ISODate);
    const int repeat = std::max(1, parser.value(repeatOption).toInt());
    const QString shots = parser.value(shotsOption);
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    try {
        resources::LoadResLibrary(resources::ResLibraryName(),
                                  resources::ResourceModule::program());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mercat-bench-printouts: %s\n", e.what());
    }

    try {
        AppServices services;
        TDM1 dm;
        dm.setServices(&services);
        dm.Tarn.attach(paramsOf(path));
        dm.TarnAfterConnect(dm.Tarn);
        dm.OpenTables();

        // The day with the most sales.
        QDate heaviest;
        {
            sql::Statement st(dm.Tarn);
            st.prepare(QStringLiteral(
                "select first 1 M.OPDATE, count(*) from MOVING M join OPERATION O on O.OPID = "
                "M.OPERATION where O.DECREASE = 'S' group by M.OPDATE order by 2 desc"));
            st.execute(dm.Tarn.readTransaction());
            if (st.next())
                heaviest = st.value(0).toDate();
            st.closeCursor();
        }

        std::printf("| printout | rows | pages | bare fetch ms | first page ms | whole ms |\n"
                    "|---|---:|---:|---:|---:|---:|\n");
        for (const AmountGrouping how : {AmountGrouping::ByClient, AmountGrouping::ByDepart}) {
            const bool byClient = how == AmountGrouping::ByClient;
            std::vector<double> fetch, first, whole;
            int rows = 0;
            int pages = 0;
            for (int r = 0; r < repeat; ++r) {
                {
                    // The bare fetch: the query opened and every row read.
                    TQRGAmount bare(dm, how);
                    bare.setParams(QVariant(), WorkDate);
                    QElapsedTimer t;
                    t.start();
                    bare.AmountQuery.open();
                    rows = 0;
                    for (bare.AmountQuery.first(); !bare.AmountQuery.eof(); bare.AmountQuery.next())
                        ++rows;
                    fetch.push_back(msSince(t));
                }
                TFormAmountRep dialog(nullptr, dm);
                (byClient ? dialog.Radio1 : dialog.Radio2)->setChecked(true);
                (byClient ? dialog.ClientNull : dialog.DepartNull)->click();
                dialog.DateEdit1->setDate(WorkDate.addDays(1));
                dialog.show();
                PreviewWatch watch(r == 0 ? shots : QString(),
                                   byClient ? QStringLiteral("stocklist-by-consignors")
                                            : QStringLiteral("stocklist-by-departments"));
                watch.start();
                dialog.BitBtn1->click();
                first.push_back(watch.run.firstPage);
                whole.push_back(watch.run.whole);
                pages = watch.run.pages;
            }
            std::printf("| stock list of the whole shop, %s | %d | %d | %s | %s | %s |\n",
                        byClient ? "by consignors" : "by departments", rows, pages,
                        qPrintable(ms(median(fetch))), qPrintable(ms(median(first))),
                        qPrintable(ms(median(whole))));
        }
        {
            std::vector<double> first, whole;
            int pages = 0;
            for (int r = 0; r < repeat; ++r) {
                TFormIncomeRep dialog(nullptr, dm);
                dialog.setKind(IncomeKind::Sold);
                dialog.DateEdit1->setDate(heaviest);
                dialog.ShowClient->setChecked(true);
                dialog.show();
                PreviewWatch watch(r == 0 ? shots : QString(), QStringLiteral("register-sold"));
                watch.start();
                dialog.BitBtn1->click();
                first.push_back(watch.run.firstPage);
                whole.push_back(watch.run.whole);
                pages = watch.run.pages;
            }
            std::printf("| sold register of %s, the heaviest day | — | %d | — | %s | %s |\n",
                        qPrintable(heaviest.toString(QStringLiteral("dd.MM.yyyy"))), pages,
                        qPrintable(ms(median(first))), qPrintable(ms(median(whole))));
        }
        if (!shots.isEmpty()) {
            // The receipt and the invoice of a private consignor's receipt, from his window.
            sql::Statement st(dm.Tarn);
            st.prepare(QStringLiteral(
                "select first 1 I.CLIENT, I.INVNUMBER from INVOICE I join CLIENT C on C.ID = "
                "I.CLIENT where C.TYPE = '1' and (select count(*) from GOOD G where G.INVOICE = "
                "I.INVID) between 6 and 12 order by I.INVDATE desc"));
            st.execute(dm.Tarn.readTransaction());
            QVariant client, number;
            if (st.next()) {
                client = st.value(0);
                number = st.value(1);
            }
            st.closeCursor();
            dm.Client.locate(QStringLiteral("ID"), client);
            dm.Invoice.locate(QStringLiteral("INVNUMBER"), number);
            TFormClientList window(nullptr, dm);
            window.resize(1000, 700);
            window.show();
            dm.ClientAfterScroll();
            PreviewWatch receipt(shots, QStringLiteral("receipt"));
            receipt.start();
            window.findChild<TDBrBitBtn *>(QStringLiteral("DBrBitBtn3"))->click();
            PreviewWatch invoice(shots, QStringLiteral("invoice"));
            answerNextBox(QMessageBox::Yes);
            invoice.start();
            window.findChild<TDBrBitBtn *>(QStringLiteral("DBrBitBtn2"))->click();
            std::printf("receipt %d-%d: %d page(s); invoice: %d page(s)\n", client.toInt(),
                        number.toInt(), receipt.run.pages, invoice.run.pages);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mercat-bench-printouts: %s\n", e.what());
        return 1;
    }
    return 0;
}
