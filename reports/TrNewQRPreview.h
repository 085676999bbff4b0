#pragma once
// The program's one report preview window ("Просмотр отчета"): holds the prepared reports
// handed to it (switched by tabs and a menu), pages, zooms and scrolls the current one, prints
// it, saves or exports it, loads a saved report and makes a live report again. The engine lays
// out the pages; the window only asks PageRenderer for their images.
//
//   PreviewReport report(form, query);
//   TrNewQRPreview::previewModal(&report);   // returns when the window closes

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>

class PreviewPageView;
class PreviewReport;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPrinter;
class QProgressBar;
class QSpinBox;
class QTabBar;
class QToolButton;

class TrNewQRPreview : public QMainWindow
{
    Q_OBJECT
public:
    enum class ZoomMode
    {
        Fixed,
        FitPage,
        FitWidth
    };

    // The window, made on the first request (owned by the main window when there is one).
    static TrNewQRPreview *instance();
    // The window when it exists, else null.
    static TrNewQRPreview *existing();
    // Adds the report and shows the window modally; returns when the window closes.
    static void previewModal(PreviewReport *report);
    // Adds the report and shows the window in its state, brought to the front.
    static void previewModeless(PreviewReport *report);

    ~TrNewQRPreview() override;

    void addReport(PreviewReport *report);
    void removeReport(PreviewReport *report);
    QList<PreviewReport *> reports() const;
    PreviewReport *currentReport() const { return m_current; }
    void showReport(PreviewReport *report);

    int pageNumber() const { return m_page; }
    // Moves to the page and its top left corner; a page outside the report is ignored.
    void setPageNumber(int page);
    int zoom() const { return m_zoom; }
    void setZoom(int percent); // makes the zoom mode fixed
    ZoomMode zoomMode() const { return m_zoomMode; }
    bool isBusy() const { return m_busy; }

    // The caption of a report's menu entry and tab; the cleaned title of a text.
    QString entryCaption(PreviewReport *report) const;
    static QString cleanTitle(const QString &title);
    static QString tabCaption(const QString &entryCaption);

    // The save dialog's list of kinds and saving in the kind chosen (a file name whose
    // extension names a kind saves in that kind); throws the engine's errors.
    static QStringList saveFilters();
    void saveTo(const QString &fileName, const QString &selectedFilter);
    // Loads a saved report in place of the current one's pages; "Файл не создан" when the
    // file does not exist.
    void loadFrom(const QString &fileName);

    // Prints to PDF files of this name instead of the system's printer (numbered from the
    // second print on: name-2.pdf ...); for a machine without printers and for checks.
    void setPrintToFile(const QString &fileName) { m_printFile = fileName; }
    int printsMade() const { return m_printsMade; }

    // Re-evaluates every action's availability and the window state.
    void updateState();

    // The actions, named as the preview knows them.
    QAction *AVFirst, *AVPrior, *AVNext, *AVLast;
    QAction *AVSUp, *AVSDown, *AVSLeft, *AVSRight, *AVSHome, *AVSEnd, *AVSFirstLine, *AVSLastLine;
    QAction *AVZPlus10, *AVZMinus10, *AVZ100, *AVZWidth, *AVZFit;
    QAction *AVPrinterSetUp, *AVPrint, *AVRepreview, *AVPageSetup, *AVSave, *AVLoad;
    QAction *AVMMain, *AVMLeft, *AVMRight, *AVMShowTab, *AWClose, *AWWindowClose;

    QSpinBox *SpinEdit1 = nullptr;
    QTabBar *TabControl1 = nullptr;
    PreviewPageView *QRPreview1 = nullptr;
    QLabel *TitleLabel = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *PagePanel = nullptr;
    QLabel *ZoomPanel = nullptr;
    QMenu *ReportsMenu = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    explicit TrNewQRPreview(QWidget *parent = nullptr);

    struct Entry
    {
        PreviewReport *report;
        QString caption;
        QAction *menuAction;
    };

    void buildActions();
    void buildLayout();
    QAction *makeAction(const char *name, const QString &caption, const QKeySequence &key,
                        const QString &hint = QString());
    int indexOf(PreviewReport *report) const;
    void detach(PreviewReport *report, bool tellOwner);
    // The first report is shown when the current one went; the window closes when none is left.
    void afterRemoval();
    void onProgress(PreviewReport *report, int percent);
    void onPageAvailable(PreviewReport *report, int page);
    void onRemade(PreviewReport *report);
    void goToPage(int page, bool keepScroll);
    void renderPage();
    QSize paperPixels() const;
    void applyFit();
    void zoomTo(int percent, QAction *checked);
    void scrollDown();
    void scrollUp();
    void printCurrent();
    void printSetup();
    void pageSetup();
    void save();
    void load();
    void closeCurrent();
    void stepReport(int delta);
    void printReport(PreviewReport *report, QPrinter &printer, bool dialogShown = false);
    void configurePrinter(QPrinter &printer, PreviewReport *report);

    QList<Entry> m_entries;
    PreviewReport *m_current = nullptr;
    int m_page = 1;
    int m_zoom = 100;
    ZoomMode m_zoomMode = ZoomMode::Fixed;
    bool m_busy = false;
    bool m_tabsVisible = false;
    bool m_updating = false;
    QString m_printFile;
    int m_printsMade = 0;
};
