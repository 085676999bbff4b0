/*
 * Runs the single preview window, which holds prepared reports as tabs and menu entries and shows
 * one page of one of them. A report enters through addReport(), its signals announce pages and
 * progress, and it leaves through detach(), whether it is closed here or destroyed outside.
 * m_entries and the tab bar keep the same order, so one index serves both. m_current, m_page
 * (counted from 1) and m_zoom decide what renderPage() draws. updateState() copies this state into
 * widgets and actions, while m_updating keeps the signals this sets off from changing it again.
 */
#include "reports/TrNewQRPreview.h"

#include "app/shell/AppMessageBox.h"
#include "app/shell/ShowError.h"
#include "app/shell/TMainFormMDI.h"
#include "platform/report/ExportFilters.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PageSettings.h"
#include "platform/report/PaperSizes.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPrinter.h"
#include "reports/PreviewPageView.h"
#include "reports/PreviewReport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The window deletes itself on closing. The QPointer then turns null by itself, and the next
// instance() creates a new window.
QPointer<TrNewQRPreview> g_preview;

// Zoom limits in percent. setZoom() and zoomTo() clamp to them, and updateState() disables the
// zoom actions once a limit is reached.
const int kMinZoom = 2;
const int kMaxZoom = 2000;
const int kScrollStep = 20;

QString qrpDescription()
{
    return QStringLiteral("QuickReport файл");
}

// Runs an action's work; the engine's errors go to the error handler.
template<typename F> void guarded(F &&work)
{
    // HandleException() is called inside the catch block, while the exception is still the current
    // one. Only exceptions derived from std::exception stop here, others pass through to the
    // caller.
    try {
        work();
    } catch (const std::exception &) {
        HandleException();
    }
}

} // namespace

// The main frame becomes the parent, so the window is destroyed with it at the latest.
TrNewQRPreview *TrNewQRPreview::instance()
{
    if (!g_preview) {
        QWidget *owner = TMainFormMDI::mainFrame();
        g_preview = new TrNewQRPreview(owner);
    }
    return g_preview;
}

// Unlike instance(), this creates nothing and returns null when no window is open.
TrNewQRPreview *TrNewQRPreview::existing()
{
    return g_preview;
}

// Blocks until the window is destroyed, not merely hidden, so the caller can free its report right
// after the return. A window already open is used again, and the reports in it stay.
void TrNewQRPreview::previewModal(PreviewReport *report)
{
    QPointer<TrNewQRPreview> w = instance();
    w->addReport(report);
    // Qt applies a changed modality only when a window is shown, so a visible window has to be
    // hidden first.
    if (w->isVisible())
        w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    w->showMaximized();
    QEventLoop loop;
    // The window is deleted on closing, so destroyed is the signal that ends the wait.
    connect(w.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window already gone would never send the signal, and the loop would not end.
    if (w)
        loop.exec();
}

// Returns at once, so the report has to live on after the call. If its owner destroys it while it
// is on show, the handler connected in addReport() takes it out of the window.
void TrNewQRPreview::previewModeless(PreviewReport *report)
{
    TrNewQRPreview *w = instance();
    w->addReport(report);
    // A minimised window is restored and a hidden one maximised, while a visible one keeps the
    // size the user gave it.
    if (w->isMinimized())
        w->showNormal();
    else if (!w->isVisible())
        w->showMaximized();
    w->raise();
    w->activateWindow();
}

// The actions must exist before the layout, which puts them on toolbars and menus, and
// updateState() needs the widgets of both.
TrNewQRPreview::TrNewQRPreview(QWidget *parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TrNewQRPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Просмотр отчета"));
    buildActions();
    buildLayout();
    updateState();
}

// Covers a window destroyed without being closed, for example with its parent. After a normal
// close the list is already empty. Each detach() removes one entry, so the loop ends.
TrNewQRPreview::~TrNewQRPreview()
{
    while (!m_entries.isEmpty())
        detach(m_entries.first().report, true);
}

// Creates an action owned by the window. An empty hint falls back to the caption for both the tool
// tip and the status tip.
QAction *TrNewQRPreview::makeAction(const char *name, const QString &caption,
                                    const QKeySequence &key, const QString &hint)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setStatusTip(hint.isEmpty() ? caption : hint);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // Adding the action to the window itself makes its shortcut work even if no toolbar or menu
    // shows it, as with the arrow keys.
    addAction(a);
    return a;
}

// The handlers use widgets that buildLayout() creates later. That works because they run only when
// an action is triggered, after the constructor has finished.
void TrNewQRPreview::buildActions()
{
    AVFirst = makeAction("AVFirst", QStringLiteral("Первая страница"),
                         QKeySequence(Qt::CTRL | Qt::Key_Home));
    AVPrior =
        makeAction("AVPrior", QStringLiteral("Предыдущая страница"), QKeySequence(Qt::Key_PageUp));
    AVNext =
        makeAction("AVNext", QStringLiteral("Следующая страница"), QKeySequence(Qt::Key_PageDown));
    AVLast = makeAction("AVLast", QStringLiteral("Последняя страница"),
                        QKeySequence(Qt::CTRL | Qt::Key_End));
    AVSUp = makeAction("AVSUp", QStringLiteral("Переместить вверх"), QKeySequence(Qt::Key_Up));
    AVSDown = makeAction("AVSDown", QStringLiteral("Переместить вниз"), QKeySequence(Qt::Key_Down));
    AVSLeft =
        makeAction("AVSLeft", QStringLiteral("Переместить влево"), QKeySequence(Qt::Key_Left));
    AVSRight =
        makeAction("AVSRight", QStringLiteral("Переместить вправо"), QKeySequence(Qt::Key_Right));
    AVSHome = makeAction("AVSHome", QStringLiteral("Переместить вначало строки"),
                         QKeySequence(Qt::Key_Home));
    AVSEnd = makeAction("AVSEnd", QStringLiteral("Переместить вконец"), QKeySequence(Qt::Key_End));
    AVSFirstLine = makeAction("AVSFirstLine", QStringLiteral("В начало листа"),
                              QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    AVSLastLine = makeAction("AVSLastLine", QStringLiteral("В конец листа"),
                             QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    AVZPlus10 = makeAction("AVZPlus10", QStringLiteral("Увеличить на 10%"),
                           QKeySequence(Qt::CTRL | Qt::Key_I));
    AVZMinus10 = makeAction("AVZMinus10", QStringLiteral("Уменьшить на 10%"),
                            QKeySequence(Qt::CTRL | Qt::Key_O));
    AVZ100 =
        makeAction("AVZ100", QStringLiteral("Показать 100%"), QKeySequence(Qt::CTRL | Qt::Key_1));
    AVZWidth = makeAction("AVZWidth", QStringLiteral("Показать по ширине"),
                          QKeySequence(Qt::CTRL | Qt::Key_2));
    AVZFit = makeAction("AVZFit", QStringLiteral("Показать весь лист"),
                        QKeySequence(Qt::CTRL | Qt::Key_0));
    // A click toggles the check mark by itself, and zoomTo() then sets all three marks to match
    // the zoom really in force.
    for (QAction *a : {AVZ100, AVZWidth, AVZFit})
        a->setCheckable(true);
    AVPrinterSetUp = makeAction("AVPrinterSetUp", QStringLiteral("Настройка и печать"),
                                QKeySequence(Qt::ALT | Qt::Key_P));
    AVPrint = makeAction("AVPrint", QStringLiteral("Печать"), QKeySequence(Qt::CTRL | Qt::Key_P));
    AVRepreview = makeAction("AVRepreview", QStringLiteral("Обновить"), QKeySequence(Qt::Key_F5),
                             QStringLiteral("Обновить отчет"));
    AVPageSetup =
        makeAction("AVPageSetup", QStringLiteral("Настройка полей"),
                   QKeySequence(Qt::CTRL | Qt::Key_F5), QStringLiteral("Настройка полей отчета"));
    AVSave = makeAction("AVSave", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S),
                        QStringLiteral("Сохранить отчет"));
    AVLoad = makeAction("AVLoad", QStringLiteral("Загрузить"), QKeySequence(Qt::CTRL | Qt::Key_L),
                        QStringLiteral("Загрузить отчет"));
    AVMMain = makeAction("AVMMain", QStringLiteral("Отчеты"), {});
    AVMLeft = makeAction("AVMLeft", QStringLiteral("Предыдущий отчет"),
                         QKeySequence(Qt::CTRL | Qt::Key_Left));
    AVMRight = makeAction("AVMRight", QStringLiteral("Следующий отчет"),
                          QKeySequence(Qt::CTRL | Qt::Key_Right));
    AVMShowTab = makeAction("AVMShowTab", QStringLiteral("Показать закладки"), {});
    AWClose =
        makeAction("AWClose", QStringLiteral("Закрыть отчет"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                   QStringLiteral("Закрыть текущий отчет"));
    AWWindowClose =
        makeAction("AWWindowClose", QStringLiteral("Закрыть"), QKeySequence(Qt::Key_Escape));

    // One menu serves both the toolbar button and the context menu, so an entry added for a report
    // appears in both.
    ReportsMenu = new QMenu(QStringLiteral("Отчеты"), this);
    ReportsMenu->setObjectName(QStringLiteral("ReportsMenu"));
    AVMMain->setMenu(ReportsMenu);

    // These page moves keep both scroll positions.
    connect(AVFirst, &QAction::triggered, this, [this] { goToPage(1, true); });
    connect(AVPrior, &QAction::triggered, this, [this] { goToPage(m_page - 1, true); });
    connect(AVNext, &QAction::triggered, this, [this] { goToPage(m_page + 1, true); });
    // The last page is read at the moment of the click, since pageCount() grows while a report is
    // being prepared.
    connect(AVLast, &QAction::triggered, this, [this] {
        if (m_current)
            goToPage(m_current->pageCount(), true);
    });
    connect(AVSUp, &QAction::triggered, this, &TrNewQRPreview::scrollUp);
    connect(AVSDown, &QAction::triggered, this, &TrNewQRPreview::scrollDown);
    connect(AVSLeft, &QAction::triggered, this, [this] {
        QScrollBar *h = QRPreview1->horizontalScrollBar();
        h->setValue(std::max(0, h->value() - h->singleStep()));
    });
    connect(AVSRight, &QAction::triggered, this, [this] {
        QScrollBar *h = QRPreview1->horizontalScrollBar();
        h->setValue(h->value() + h->singleStep());
    });
    connect(AVSHome, &QAction::triggered, this,
            [this] { QRPreview1->horizontalScrollBar()->setValue(0); });
    connect(AVSEnd, &QAction::triggered, this, [this] {
        QScrollBar *h = QRPreview1->horizontalScrollBar();
        h->setValue(h->maximum());
    });
    connect(AVSFirstLine, &QAction::triggered, this,
            [this] { QRPreview1->verticalScrollBar()->setValue(0); });
    connect(AVSLastLine, &QAction::triggered, this, [this] {
        QScrollBar *v = QRPreview1->verticalScrollBar();
        v->setValue(v->maximum());
    });
    // Going through zoomTo() without an action leaves the fit modes, so a later resize keeps the
    // chosen zoom. At 8% the smaller step asks for -2 and is clamped to 2.
    connect(AVZPlus10, &QAction::triggered, this, [this] { zoomTo(m_zoom + 10, nullptr); });
    connect(AVZMinus10, &QAction::triggered, this, [this] { zoomTo(m_zoom - 10, nullptr); });
    connect(AVZ100, &QAction::triggered, this, [this] { zoomTo(100, nullptr); });
    // The mode is set first because applyFit() chooses its calculation by it. It then stays in
    // force for later resizes and changes of report.
    connect(AVZWidth, &QAction::triggered, this, [this] {
        m_zoomMode = ZoomMode::FitWidth;
        applyFit();
    });
    connect(AVZFit, &QAction::triggered, this, [this] {
        m_zoomMode = ZoomMode::FitPage;
        applyFit();
    });
    // Printing, page setup and file work can throw, so these actions run inside guarded() and
    // report the error instead of letting it reach Qt's event loop.
    connect(AVPrint, &QAction::triggered, this, [this] { guarded([this] { printCurrent(); }); });
    connect(AVPrinterSetUp, &QAction::triggered, this,
            [this] { guarded([this] { printSetup(); }); });
    connect(AVRepreview, &QAction::triggered, this, [this] {
        if (m_current)
            m_current->remake();
    });
    connect(AVPageSetup, &QAction::triggered, this, [this] { guarded([this] { pageSetup(); }); });
    connect(AVSave, &QAction::triggered, this, [this] { guarded([this] { save(); }); });
    connect(AVLoad, &QAction::triggered, this, [this] { guarded([this] { load(); }); });
    // A click on the button steps to the next report, and its arrow opens the list of reports.
    connect(AVMMain, &QAction::triggered, this, [this] { stepReport(1); });
    connect(AVMLeft, &QAction::triggered, this, [this] { stepReport(-1); });
    connect(AVMRight, &QAction::triggered, this, [this] { stepReport(1); });
    // Only the wish is stored. Whether the tabs appear also depends on there being more than one
    // report, which updateState() checks.
    connect(AVMShowTab, &QAction::triggered, this, [this] {
        m_tabsVisible = !m_tabsVisible;
        updateState();
    });
    connect(AWClose, &QAction::triggered, this, &TrNewQRPreview::closeCurrent);
    connect(AWWindowClose, &QAction::triggered, this, &QWidget::close);
}

void TrNewQRPreview::buildLayout()
{
    auto *pages = addToolBar(QStringLiteral("Страницы"));
    pages->setObjectName(QStringLiteral("PagesToolBar"));
    pages->addActions({AVFirst, AVPrior});
    SpinEdit1 = new QSpinBox(pages);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // A placeholder range until updateState() knows the page count of the current report.
    SpinEdit1->setRange(1, 1);
    SpinEdit1->setKeyboardTracking(true);
    pages->addWidget(SpinEdit1);
    pages->addActions({AVNext, AVLast});
    // Keyboard tracking reports each typed digit, so typing 12 asks for page 1 and then page 12.
    // The empty text between two entries is not a page, and changes made by updateState() are
    // skipped through m_updating.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_updating && !SpinEdit1->text().isEmpty())
            setPageNumber(value);
    });

    auto *view = addToolBar(QStringLiteral("Просмотр"));
    view->setObjectName(QStringLiteral("ViewToolBar"));
    view->addActions({AVZPlus10, AVZMinus10, AVZFit, AVZ100, AVZWidth});

    auto *print = addToolBar(QStringLiteral("Печать"));
    print->setObjectName(QStringLiteral("PrintToolBar"));
    print->addActions({AVPrinterSetUp, AVPrint, AVRepreview, AVPageSetup, AVSave, AVLoad});
    print->addAction(AVMMain);
    // With this mode the main part of the button triggers the action and only the arrow opens the
    // menu.
    if (auto *button = qobject_cast<QToolButton *>(print->widgetForAction(AVMMain)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    auto *closeBar = addToolBar(QStringLiteral("Закрыть"));
    closeBar->setObjectName(QStringLiteral("CloseToolBar"));
    closeBar->addAction(AWWindowClose);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *titleLine = new QWidget(central);
    titleLine->setObjectName(QStringLiteral("TitleLine"));
    titleLine->setToolTip(QStringLiteral("Название отчета"));
    auto *titleLayout = new QHBoxLayout(titleLine);
    titleLayout->setContentsMargins(2, 2, 2, 2);
    auto *showTabs = new QToolButton(titleLine);
    showTabs->setDefaultAction(AVMShowTab);
    titleLayout->addWidget(showTabs);
    TitleLabel = new QLabel(titleLine);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    titleLayout->addWidget(TitleLabel, 1);
    auto *closeReport = new QToolButton(titleLine);
    closeReport->setDefaultAction(AWClose);
    titleLayout->addWidget(closeReport);
    layout->addWidget(titleLine);

    TabControl1 = new QTabBar(central);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setVisible(false);
    layout->addWidget(TabControl1);
    // The tab index is used directly as an index into m_entries. Adding, removing or selecting a
    // tab in code sends this signal as well, which m_updating filters out, and index is -1 when no
    // tab is left.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_updating && index >= 0 && index < m_entries.size())
            showReport(m_entries[index].report);
    });

    QRPreview1 = new PreviewPageView(central);
    // The same step is used by the bars themselves and by the arrow key actions, which read
    // singleStep().
    QRPreview1->horizontalScrollBar()->setSingleStep(kScrollStep);
    QRPreview1->verticalScrollBar()->setSingleStep(kScrollStep);
    layout->addWidget(QRPreview1, 1);
    // A fit mode depends on the size of the view and is computed again on each resize. A fixed
    // zoom is left alone.
    connect(QRPreview1, &PreviewPageView::resized, this, [this] {
        if (m_zoomMode != ZoomMode::Fixed)
            applyFit();
    });
    // The scroll actions are enabled by the position of the bars, so each move of a bar has to
    // refresh them.
    for (QScrollBar *bar : {QRPreview1->horizontalScrollBar(), QRPreview1->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { updateState(); });

    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu"));
    popup->addAction(AVMShowTab);
    popup->addMenu(ReportsMenu);
    popup->addActions({AVMLeft, AVMRight, AWClose});
    popup->addSeparator();
    popup->addActions({AVFirst, AVPrior, AVNext, AVLast});
    popup->addSeparator();
    popup->addActions({AVZPlus10, AVZMinus10});
    popup->addSeparator();
    popup->addActions({AVZFit, AVZ100, AVZWidth});
    popup->addSeparator();
    popup->addActions({AVPrinterSetUp, AVPrint});
    popup->addSeparator();
    popup->addActions({AVRepreview, AVPageSetup});
    popup->addSeparator();
    popup->addActions({AVSave, AVLoad});
    QRPreview1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the view's own coordinates, while a menu opens at screen coordinates.
    connect(QRPreview1, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &pos) { popup->exec(QRPreview1->mapToGlobal(pos)); });

    setCentralWidget(central);

    PagePanel = new QLabel(this);
    PagePanel->setObjectName(QStringLiteral("PagePanel"));
    ZoomPanel = new QLabel(this);
    ZoomPanel->setObjectName(QStringLiteral("ZoomPanel"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setVisible(false);
    statusBar()->addWidget(PagePanel);
    statusBar()->addWidget(ZoomPanel);
    statusBar()->addWidget(ProgressBar, 1);
}

// ---- reports

QString TrNewQRPreview::cleanTitle(const QString &title)
{
    // Control characters such as line breaks and tabs become spaces, and a run of spaces shrinks
    // to one, so "A", a line break, two spaces and "B" give "A B". A leading or trailing space
    // stays, reduced to one.
    QString out;
    out.reserve(title.size());
    for (QChar c : title) {
        if (c < QLatin1Char(' '))
            c = QLatin1Char(' ');
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out += c;
    }
    return out;
}

// A caption of up to 30 characters stays whole. One of 31 is cut to 27 plus three dots, which is
// 30 again. addReport() puts the full text into the tab's tool tip.
QString TrNewQRPreview::tabCaption(const QString &entryCaption)
{
    if (entryCaption.size() > 30)
        return entryCaption.left(27) + QStringLiteral("...");
    return entryCaption;
}

// Empty for a report that is not in the window.
QString TrNewQRPreview::entryCaption(PreviewReport *report) const
{
    const int i = indexOf(report);
    return i < 0 ? QString() : m_entries[i].caption;
}

// Compares addresses only and never looks into the report, so it also works for one that is being
// destroyed. The result is -1 when the report is not listed, null included.
int TrNewQRPreview::indexOf(PreviewReport *report) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].report == report)
            return i;
    return -1;
}

// Returns a copy, which stays unchanged when reports are added or removed while the caller walks
// through it.
QList<PreviewReport *> TrNewQRPreview::reports() const
{
    QList<PreviewReport *> out;
    for (const Entry &e : m_entries)
        out << e.report;
    return out;
}

// The window does not take ownership. Null and a report already listed change nothing. The new
// report becomes current only if there was none, otherwise it waits behind its tab.
void TrNewQRPreview::addReport(PreviewReport *report)
{
    if (!report || indexOf(report) >= 0) {
        updateState();
        return;
    }
    const QString title = cleanTitle(report->title());
    QString caption;
    // Looks for the lowest free number in front of the title. Two reports titled "Накладная"
    // become "1 Накладная" and "2 Накладная", and a report with another title starts at 1. A
    // number freed by closing is given out again.
    for (int n = 1;; ++n) {
        caption = QStringLiteral("%1 %2").arg(n).arg(title);
        bool taken = false;
        for (const Entry &e : m_entries)
            taken = taken || e.caption == caption;
        if (!taken)
            break;
    }
    // The size is taken before the append, so this is the step from one report to two. The tabs
    // then appear even if the user had hidden them earlier.
    if (m_entries.size() == 1)
        m_tabsVisible = true;
    auto *menuAction = ReportsMenu->addAction(caption);
    menuAction->setCheckable(true);
    connect(menuAction, &QAction::triggered, this, [this, report] { showReport(report); });
    // The first tab added becomes current and sends currentChanged. The flag keeps that from
    // running showReport() before the report is connected and started.
    m_updating = true;
    m_entries.append({report, caption, menuAction});
    TabControl1->addTab(tabCaption(caption));
    TabControl1->setTabToolTip(TabControl1->count() - 1, caption);
    m_updating = false;

    // An owner discarding its report takes it out of the window like closing it would.
    connect(report, &QObject::destroyed, this, [this, report] {
        // The report is already in its destructor, so it must not be called back: false leaves out
        // endPreview().
        detach(report, false);
        afterRemoval();
    });
    connect(report, &PreviewReport::progress, this,
            [this, report](int percent) { onProgress(report, percent); });
    connect(report, &PreviewReport::pageAvailable, this,
            [this, report](int page) { onPageAvailable(report, page); });
    connect(report, &PreviewReport::remade, this, [this, report] { onRemade(report); });

    // The current report is set before start(), so signals sent during the start already find it
    // in m_current.
    if (!m_current) {
        m_current = report;
        m_page = 1;
        m_busy = !report->isFinished();
    }
    // Started only after the connections are made, so no page or progress signal is missed.
    report->start();
    renderPage();
    updateState();
}

// Removes every trace of a report from the window, but neither shows another one nor closes the
// empty window. The caller does that through afterRemoval() or closeCurrent(). A report that is
// not listed is ignored, so a second call does no harm.
void TrNewQRPreview::detach(PreviewReport *report, bool tellOwner)
{
    const int i = indexOf(report);
    if (i < 0)
        return;
    // The entry is taken out and the signals are cut before the owner is told, so whatever
    // endPreview() sets off cannot lead back here for the same report.
    const Entry entry = m_entries.takeAt(i);
    disconnect(report, nullptr, this, nullptr);
    delete entry.menuAction;
    // Removing the current tab makes the bar select another one, and the flag stops that from
    // switching reports in the middle of the removal.
    m_updating = true;
    TabControl1->removeTab(i);
    m_updating = false;
    if (tellOwner)
        report->endPreview();
    // After endPreview() the pointer is only compared and no longer followed.
    if (m_current == report) {
        m_current = nullptr;
        m_busy = false;
    }
}

void TrNewQRPreview::removeReport(PreviewReport *report)
{
    if (indexOf(report) < 0)
        return;
    detach(report, true);
    afterRemoval();
}

// Picks up after a removal: an empty window goes away, otherwise the first report steps in if the
// current one was taken.
void TrNewQRPreview::afterRemoval()
{
    if (m_entries.isEmpty()) {
        // A visible window is closed and deletes itself through its attribute. A hidden one is
        // queued for deletion, so the object still exists while the running handler returns.
        if (isVisible())
            close();
        else
            deleteLater();
        return;
    }
    if (!m_current)
        showReport(m_entries.first().report);
    updateState();
}

void TrNewQRPreview::closeCurrent()
{
    if (!m_current)
        return;
    // The index is taken before detach(), since the report can no longer be found afterwards.
    const int i = indexOf(m_current);
    detach(m_current, true);
    if (m_entries.isEmpty()) {
        close();
        return;
    }
    // The report that moved up into the same place is shown. Of A, B and C, closing B at index 1
    // shows C. Closing C at index 2 leaves two entries, so index 0 and thus A is shown.
    showReport(m_entries[i < m_entries.size() ? i : 0].report);
}

// Starts at page 1 and at the top left corner, because no page or scroll position is remembered
// per report. An unknown report is ignored.
void TrNewQRPreview::showReport(PreviewReport *report)
{
    if (indexOf(report) < 0)
        return;
    m_current = report;
    m_page = 1;
    m_busy = !report->isFinished();
    // The paper of this report may have another size, so a fit zoom is computed anew. That path
    // ends in renderPage() too.
    if (m_zoomMode != ZoomMode::Fixed)
        applyFit();
    else
        renderPage();
    QRPreview1->horizontalScrollBar()->setValue(0);
    QRPreview1->verticalScrollBar()->setValue(0);
    updateState();
}

void TrNewQRPreview::stepReport(int delta)
{
    const int n = int(m_entries.size());
    if (n < 2)
        return;
    const int i = std::max(0, indexOf(m_current));
    // The second + n keeps the index from going negative, since % keeps the sign in C++. With
    // three reports, stepping back from 0 gives -1, then 2, the last one.
    showReport(m_entries[((i + delta) % n + n) % n].report);
}

// One bar serves all the reports and shows only between 1 and 99 percent.
void TrNewQRPreview::onProgress(PreviewReport *report, int percent)
{
    ProgressBar->setValue(std::clamp(percent, 0, 100));
    ProgressBar->setVisible(percent >= 1 && percent <= 99);
    // A report prepared in the background moves the bar but leaves the busy state of the current
    // one alone.
    if (report == m_current)
        m_busy = percent < 100;
    updateState();
}

// Only the page on show has to be drawn when it arrives. For the others the new page count is
// enough, which also enables moving forward.
void TrNewQRPreview::onPageAvailable(PreviewReport *report, int page)
{
    if (report == m_current && page == m_page)
        renderPage();
    updateState();
}

// The remade report may have fewer pages than before, so the view returns to page 1. A report in
// the background needs nothing, as showReport() starts it at 1 anyway.
void TrNewQRPreview::onRemade(PreviewReport *report)
{
    if (report != m_current)
        return;
    m_busy = !report->isFinished();
    m_page = 1;
    renderPage();
    updateState();
}

// ---- pages and zoom

void TrNewQRPreview::setPageNumber(int page)
{
    // A page chosen by number is shown from its top left corner.
    goToPage(page, false);
}

// A page out of range, or the one already shown, leaves the scroll positions as they are. Stepping
// past either end therefore does nothing.
void TrNewQRPreview::goToPage(int page, bool keepScroll)
{
    if (!m_current || page < 1 || page > m_current->pageCount() || page == m_page)
        return;
    // The positions are read before renderPage(), which may change the ranges of the bars and with
    // them their values.
    QScrollBar *h = QRPreview1->horizontalScrollBar();
    QScrollBar *v = QRPreview1->verticalScrollBar();
    const int hValue = h->value();
    const int vValue = v->value();
    m_page = page;
    renderPage();
    h->setValue(keepScroll ? hValue : 0);
    v->setValue(keepScroll ? vValue : 0);
    updateState();
}

void TrNewQRPreview::setZoom(int percent)
{
    m_zoomMode = ZoomMode::Fixed;
    m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    renderPage();
    updateState();
}

// A null action means a zoom chosen directly and ends any fit mode. applyFit() passes its own
// action, and the mode stays in force.
void TrNewQRPreview::zoomTo(int percent, QAction *checked)
{
    if (!checked)
        m_zoomMode = ZoomMode::Fixed;
    m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    // The 100% mark follows the number alone, so it is also set when a fit happens to give exactly
    // 100.
    AVZ100->setChecked(m_zoom == 100);
    AVZWidth->setChecked(checked == AVZWidth);
    AVZFit->setChecked(checked == AVZFit);
    renderPage();
    updateState();
}

// Size of the sheet at 100% for this screen. Before the first page exists it comes from the page
// settings of the report, and without a report from the default settings, so there is a sheet to
// show in each case.
QSize TrNewQRPreview::paperPixels() const
{
    const double dpi = logicalDpiY();
    const report::PreparedReport *prepared = m_current ? m_current->prepared().get() : nullptr;
    if (prepared && prepared->pageCount() > 0)
        return report::PageRenderer(*prepared).pixelSize(std::max(0, m_page - 1), 100, dpi);
    const QSizeF mm =
        prepared ? prepared->pageSettings().paperSizeMm() : report::PageSettings().paperSizeMm();
    // 25.4 mm make an inch: at 96 dpi a width of 210 mm gives 210 * 96 / 25.4 = 793.7, rounded to
    // 794 pixels.
    return QSize(qRound(mm.width() * dpi / 25.4), qRound(mm.height() * dpi / 25.4));
}

// Works out the zoom for the current fit mode and applies it through zoomTo(). In fixed mode it
// changes nothing.
void TrNewQRPreview::applyFit()
{
    const QSize paper = paperPixels();
    // This is the area without scroll bars. Measuring the actual viewport would let bars that come
    // and go change the zoom, which could make them come and go again.
    const QSize area = QRPreview1->maximumViewportSize();
    if (paper.isEmpty())
        return;
    // The factor 95 instead of 100 leaves a margin around the sheet. For a sheet of 794 by 1123
    // pixels in an area of 1600 by 900, the width gives 191 and the height 76.
    const int byWidth = int(std::lround(double(area.width()) / paper.width() * 95));
    const int byHeight = int(std::lround(double(area.height()) / paper.height() * 95));
    // The smaller value makes the whole sheet fit, 76 in that example. Fit to width with a report
    // uses 90 instead of 95 and gives 181.
    if (m_zoomMode == ZoomMode::FitPage)
        zoomTo(std::min(byWidth, byHeight), AVZFit);
    else if (m_zoomMode == ZoomMode::FitWidth)
        zoomTo(int(std::lround(double(area.width()) / paper.width() * (m_current ? 90 : 95))),
               AVZWidth);
}

// Hands the view the page to draw and its size in pixels: at 76% a sheet of 794 by 1123 becomes
// 603 by 853. The view counts pages from 0, hence m_page - 1. Without a report it gets a null
// document and an empty sheet.
void TrNewQRPreview::renderPage()
{
    const QSize paper = paperPixels();
    const QSize sheet(qRound(paper.width() * m_zoom / 100.0),
                      qRound(paper.height() * m_zoom / 100.0));
    QRPreview1->setPage(m_current ? m_current->prepared() : nullptr, m_page - 1, sheet);
}

// Moves down one step, and from the bottom goes on to the top of the next page, so one key reads
// through the whole report. On the last page it stops.
void TrNewQRPreview::scrollDown()
{
    QScrollBar *v = QRPreview1->verticalScrollBar();
    if (v->value() < v->maximum()) {
        v->setValue(v->value() + v->singleStep());
    } else if (m_current && m_page < m_current->pageCount()) {
        // The horizontal position is kept across the page change, so the reader stays in the same
        // column.
        const int h = QRPreview1->horizontalScrollBar()->value();
        m_page += 1;
        renderPage();
        v->setValue(0);
        QRPreview1->horizontalScrollBar()->setValue(h);
        updateState();
    }
}

// The mirror of scrollDown(): from the top it goes to the bottom of the previous page.
void TrNewQRPreview::scrollUp()
{
    QScrollBar *v = QRPreview1->verticalScrollBar();
    if (v->value() > 0) {
        v->setValue(std::max(0, v->value() - v->singleStep()));
    } else if (m_current && m_page > 1) {
        const int h = QRPreview1->horizontalScrollBar()->value();
        m_page -= 1;
        renderPage();
        // maximum() is read after renderPage(), because the range belongs to the page now shown.
        v->setValue(v->maximum());
        QRPreview1->horizontalScrollBar()->setValue(h);
        updateState();
    }
}

// ---- state

void TrNewQRPreview::updateState()
{
    // Stops the nesting: the setters below send signals that lead back here or to a change of page
    // or report, and all those handlers look at the flag. Callers that hold the flag themselves
    // must call this once they have released it.
    if (m_updating)
        return;
    m_updating = true;
    const bool has = m_current != nullptr;
    const int count = has ? m_current->pageCount() : 0;
    // Both must hold: the report says it is finished, and no progress below 100 is pending for it.
    const bool finished = has && m_current->isFinished() && !m_busy;
    const bool live = finished && m_current->isLive();
    QScrollBar *h = QRPreview1->horizontalScrollBar();
    QScrollBar *v = QRPreview1->verticalScrollBar();

    if (has) {
        SpinEdit1->setEnabled(true);
        // The range goes first, because a spin box clamps a value to the range it has at that
        // moment. An empty report still gets 1 to 1.
        SpinEdit1->setRange(1, std::max(1, count));
        SpinEdit1->setValue(m_page);
        const QString title = cleanTitle(m_current->title());
        TitleLabel->setText(title);
        TitleLabel->setToolTip(m_current->title());
        PagePanel->setText(QStringLiteral("%1 из %2").arg(m_page).arg(count));
        ZoomPanel->setText(QStringLiteral("%1%").arg(m_zoom));
        TabControl1->setCurrentIndex(indexOf(m_current));
    } else {
        SpinEdit1->setRange(1, 1);
        SpinEdit1->setValue(1);
        SpinEdit1->setEnabled(false);
        TitleLabel->clear();
        TitleLabel->setToolTip(QString());
        PagePanel->clear();
        ZoomPanel->clear();
        TabControl1->setCurrentIndex(-1);
    }
    for (Entry &e : m_entries)
        e.menuAction->setChecked(e.report == m_current);

    const bool several = m_entries.size() > 1;
    TabControl1->setVisible(several && m_tabsVisible);
    // isVisible() is also false while the window itself is hidden, so the caption is right only
    // after a call made with the window on show.
    const QString tabs = TabControl1->isVisible() ? QStringLiteral("Скрыть закладки")
                                                  : QStringLiteral("Показать закладки");
    AVMShowTab->setText(tabs);
    AVMShowTab->setToolTip(tabs);
    AVMShowTab->setEnabled(several);

    AVFirst->setEnabled(has && count > 0 && m_page > 1);
    AVPrior->setEnabled(AVFirst->isEnabled());
    AVNext->setEnabled(has && m_page < count);
    AVLast->setEnabled(AVNext->isEnabled());
    AVSUp->setEnabled(has);
    // Down also crosses to the next page from the bottom of this one.
    AVSDown->setEnabled(has && (v->value() < v->maximum() || m_page < count));
    // Scrolling sideways depends on the bars alone, because unlike up and down it never crosses to
    // another page.
    AVSLeft->setEnabled(h->value() > 0);
    AVSRight->setEnabled(h->value() < h->maximum());
    AVSHome->setEnabled(AVSLeft->isEnabled());
    AVSEnd->setEnabled(AVSRight->isEnabled());
    AVSFirstLine->setEnabled(v->value() > 0);
    AVSLastLine->setEnabled(v->value() < v->maximum());
    AVZPlus10->setEnabled(m_zoom < kMaxZoom);
    AVZMinus10->setEnabled(m_zoom > kMinZoom);
    AVZ100->setEnabled(has);
    AVZWidth->setEnabled(has);
    AVZFit->setEnabled(has);
    AVPrinterSetUp->setEnabled(live);
    AVPrint->setEnabled(finished);
    AVRepreview->setEnabled(live);
    // Setting up the page remakes the report from its form, so a form is needed and no preparation
    // may be running. The progress bar is shared, so another report being prepared disables this
    // as well.
    AVPageSetup->setEnabled(live && !ProgressBar->isVisible() && m_current->hasForm());
    AVSave->setEnabled(finished);
    AVLoad->setEnabled(finished);
    AVMMain->setEnabled(several);
    AVMLeft->setEnabled(several);
    AVMRight->setEnabled(several);
    AWClose->setVisible(!m_entries.isEmpty());
    AWClose->setEnabled(has);
    AWWindowClose->setEnabled(true);
    m_updating = false;
}

bool TrNewQRPreview::event(QEvent *event)
{
    // The actions are evaluated again whenever the window's events settle.
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::WindowActivate)
        updateState();
    return QMainWindow::event(event);
}

// Each showing of the window starts again at a fixed 100%, even if a fit mode was chosen before it
// was hidden.
void TrNewQRPreview::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_current)
        zoomTo(100, nullptr);
    else
        renderPage();
}

// The owners are told while the window still exists, and the destructor then finds nothing left to
// do.
void TrNewQRPreview::closeEvent(QCloseEvent *event)
{
    while (!m_entries.isEmpty())
        detach(m_entries.first().report, true);
    QMainWindow::closeEvent(event);
}

// ---- printing

void TrNewQRPreview::configurePrinter(QPrinter &printer, PreviewReport *report)
{
    // The report's own page setup comes first, so the printer and orientation chosen by the user
    // can override it below.
    report::ReportPrinter::setUpPrinter(printer, *report->prepared());
    if (!m_printFile.isEmpty()) {
        QString name = m_printFile;
        // The first print goes to the given file, and later ones get a number so they do not
        // overwrite it: after "act.pdf" comes "act-2.pdf" in the same directory.
        if (m_printsMade > 0) {
            const QFileInfo info(m_printFile);
            name = info.path() + QLatin1Char('/') + info.completeBaseName() +
                   QStringLiteral("-%1.pdf").arg(m_printsMade + 1);
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
    } else if (!report->printerName.isEmpty()) {
        printer.setPrinterName(report->printerName);
    }
    // Set only after the user has accepted a print dialog. Until then the orientation of the
    // prepared pages stands.
    if (report->printOrientation)
        printer.setPageOrientation(*report->printOrientation);
}

// dialogShown tells that the user has already been asked, so no second dialog opens. Cancelling
// the dialog prints nothing and is not an error.
void TrNewQRPreview::printReport(PreviewReport *report, QPrinter &printer, bool dialogShown)
{
    // Without a printer of the system the print dialog is the way to a PDF file.
    if (!dialogShown && printer.outputFormat() == QPrinter::NativeFormat &&
        QPrinterInfo::availablePrinters().isEmpty()) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, std::max(1, report->pageCount()));
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // The callback lets events run during a long print, so the user may close the window
    // meanwhile. The QPointer notices this, and the callback then returns false.
    QPointer<TrNewQRPreview> self(this);
    const int sheets =
        report::ReportPrinter::print(*report->prepared(), printer, report->printRange, [self](int) {
            QCoreApplication::processEvents();
            return !self.isNull();
        });
    if (sheets > 0)
        ++m_printsMade;
    else if (report->pageCount() > 0 && self)
        // Nothing went out although there were pages: the printer refused the job.
        throw report::ReportError(report::ReportError::CannotWrite,
                                  QStringLiteral("Не удалось начать печать на принтере \"%1\"")
                                      .arg(printer.outputFormat() == QPrinter::PdfFormat
                                               ? printer.outputFileName()
                                               : printer.printerName()));
}

// Prints without a printer dialog where a printer exists, and asks first whether to print all when
// several reports are open.
void TrNewQRPreview::printCurrent()
{
    if (!m_current)
        return;
    if (m_entries.size() > 1 &&
        AppMessageBox(QStringLiteral("Печатать все отчеты?"), QMessageBox::Question,
                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // A copy of the list, since events run during printing and may change m_entries. The
        // reports go out from last to first.
        const QList<PreviewReport *> all = reports();
        for (int i = int(all.size()) - 1; i >= 0; --i) {
            // Page 1 to 0 means the whole report, as 0 stands for the last page. The number of
            // copies chosen earlier is kept.
            all[i]->printRange = {1, 0, all[i]->printRange.copies};
            QPrinter printer;
            configurePrinter(printer, all[i]);
            printReport(all[i], printer);
        }
        return;
    }
    m_current->printRange = {1, 0, m_current->printRange.copies};
    QPrinter printer;
    configurePrinter(printer, m_current);
    printReport(m_current, printer);
}

void TrNewQRPreview::printSetup()
{
    if (!m_current)
        return;
    PreviewReport *r = m_current;
    QPrinter printer;
    configurePrinter(printer, r);
    printer.setCopyCount(r->printRange.copies);
    QPrintDialog dialog(&printer, this);
    // While pages are still being added the final count is unknown, so the dialog then accepts a
    // wide range.
    if (r->isFinished())
        dialog.setMinMax(1, std::max(1, r->pageCount()));
    else
        dialog.setMinMax(0, 9999);
    if (r->hasStoredRange) {
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        // The dialog needs a real page number, so a stored 0 is replaced by the page count.
        printer.setFromTo(r->printRange.firstPage,
                          r->printRange.lastPage ? r->printRange.lastPage : r->pageCount());
    } else {
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choices are stored in the report and serve its next print. For output to a file no
    // printer name is kept.
    r->printerName =
        printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    r->printOrientation = printer.pageLayout().orientation();
    r->printRange.copies = std::max(1, printer.copyCount());
    // A range counts only if the dialog was set to pages and gave a first page, since fromPage()
    // is 0 when none is set. Anything else returns to the whole report.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange && printer.fromPage() > 0) {
        r->printRange.firstPage = printer.fromPage();
        r->printRange.lastPage = printer.toPage();
        r->hasStoredRange = true;
    } else {
        r->printRange.firstPage = 1;
        r->printRange.lastPage = 0;
        r->hasStoredRange = false;
    }
    // The dialog's copies are the report's: the printer itself prints each sheet once.
    printer.setCopyCount(1);
    printReport(r, printer, true);
}

// Works only for a report that still has its form, because new margins or paper mean laying out
// all the pages again.
void TrNewQRPreview::pageSetup()
{
    if (!m_current || !m_current->form())
        return;
    report::ReportForm *form = m_current->form();
    QPrinter printer;
    printer.setPageLayout(form->page.pageLayout());
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new layout must be in the form before remake(), which builds the pages from it.
    // onRemade() then returns the view to page 1.
    form->page.setPageLayout(printer.pageLayout());
    m_current->remake();
}

// ---- files

QStringList TrNewQRPreview::saveFilters()
{
    // The program's own format comes first and the exporters follow in their registered order.
    // saveTo() relies on this: filter n belongs to exporter n - 1.
    QStringList filters{qrpDescription() + QStringLiteral("(*.") + report::ReportFile::extension() +
                        QStringLiteral(")")};
    for (const report::Exporter *e : report::ExportFilters::all())
        filters << e->filterText();
    return filters;
}

// The extension in the name decides the format, and the chosen filter counts only when the
// extension is missing or unknown.
void TrNewQRPreview::saveTo(const QString &fileName, const QString &selectedFilter)
{
    if (!m_current || fileName.isEmpty())
        return;
    const QString suffix = QFileInfo(fileName).suffix();
    const report::Exporter *exporter = report::ExportFilters::forFileName(fileName);
    bool own = suffix.compare(report::ReportFile::extension(), Qt::CaseInsensitive) == 0;
    QString path = fileName;
    if (!own && !exporter) {
        // The name names no kind: the kind chosen in the list, its extension added.
        const QStringList filters = saveFilters();
        // An unknown filter gives -1 and falls back to 0, the own format. The third filter has
        // index 2 and means exporter 1.
        const int chosen = std::max(0, int(filters.indexOf(selectedFilter)));
        if (chosen == 0) {
            own = true;
            if (suffix.isEmpty())
                path += QLatin1Char('.') + report::ReportFile::extension();
        } else {
            exporter = report::ExportFilters::all().value(chosen - 1);
            // An extension the user typed stays even if no format knows it: "list.abc" is written
            // under that name in the chosen format, while "list" gets the extension of the
            // exporter.
            if (suffix.isEmpty())
                path += QLatin1Char('.') + exporter->extension().toLower();
        }
    }
    if (own)
        report::ReportFile::save(*m_current->prepared(), path);
    else
        exporter->write(*m_current->prepared(), path);
}

void TrNewQRPreview::save()
{
    QFileDialog dialog(this, QStringLiteral("Сохранить отчет"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(report::ReportFile::extension());
    dialog.setNameFilters(saveFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveTo(dialog.selectedFiles().first(), dialog.selectedNameFilter());
}

// The loaded pages replace those of the current report and open no new tab, so without a current
// report nothing is loaded. A missing file gives a message, while an error on reading goes up to
// guarded().
void TrNewQRPreview::loadFrom(const QString &fileName)
{
    if (!m_current)
        return;
    if (!QFileInfo::exists(fileName)) {
        AppMessageBox(QStringLiteral("Файл не создан"), QMessageBox::Warning);
        updateState();
        return;
    }
    std::shared_ptr<report::PreparedReport> loaded = report::ReportFile::load(fileName);
    if (loaded->pageCount() > 0) {
        report::PageSettings page = loaded->pageSettings();
        // Paper and orientation are taken from the real size of the first page and override those
        // in the loaded settings. A square page counts as portrait.
        const QSizeF size = loaded->page(0)->sizeMm();
        page.paper = report::PaperSizes::recognise(size);
        page.orientation = size.width() > size.height() ? report::Orientation::Landscape
                                                        : report::Orientation::Portrait;
        // A custom size is stored upright, with the orientation kept separately: a page of 300 by
        // 200 mm becomes 200 by 300 and landscape.
        if (page.paper == report::PaperKind::Custom)
            page.customSizeMm = size.width() > size.height() ? size.transposed() : size;
        loaded->setPageSettings(page);
    }
    // Marked as finished and loaded before it is handed over, so the report never holds pages that
    // look unfinished.
    loaded->setFinished(true);
    loaded->setLoaded(true);
    m_current->replacePages(loaded);
    m_page = 1;
    // A loaded report needs no preparation, and a busy flag left standing would keep printing and
    // saving disabled.
    m_busy = false;
    renderPage();
    updateState();
}

void TrNewQRPreview::load()
{
    QFileDialog dialog(this, QStringLiteral("Загрузить отчет"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(qrpDescription() + QStringLiteral(" (*.") +
                         report::ReportFile::extension() + QStringLiteral(")"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    loadFrom(dialog.selectedFiles().first());
}
