#include "platform/help/Help.h"

#include "platform/help/HelpViewer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace help {

namespace {

const char ContextProperty[] = "helpContext";
const char FileProperty[] = "helpFile";

QPointer<HelpViewer> &theViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

QString &applicationHelpFile()
{
    static QString file;
    return file;
}

// The help window showing the book of the help file, created when there is none.
HelpViewer *viewerFor(const QString &helpFile)
{
    QPointer<HelpViewer> &viewer = theViewer();
    if (!viewer)
        viewer = new HelpViewer;
    viewer->openBook(helpFile);
    return viewer;
}

void bringUp(HelpViewer *viewer)
{
    // A modal dialog blocks every window but its own: while one runs, the help window
    // becomes a window of that dialog so that it can be read and used.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != viewer && !modal->isAncestorOf(viewer)) {
        const QRect geometry = viewer->geometry();
        viewer->setParent(modal, Qt::Window);
        viewer->setGeometry(geometry);
    }
    // On the screen of the window it helps, whole: no larger than its work area and
    // moved in where it would reach beyond.
    QWidget *near = modal ? modal : QApplication::activeWindow();
    QScreen *screen = near && near != viewer ? near->screen() : viewer->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        QRect place = viewer->geometry();
        if (!viewer->isVisible() && !viewer->testAttribute(Qt::WA_Moved))
            place.moveCenter(near && near != viewer ? near->frameGeometry().center()
                                                    : area.center());
        place.setSize(place.size().boundedTo(area.size() * 9 / 10));
        // Its frame's title bar stays on the screen too.
        const int title =
            viewer->isVisible() ? viewer->geometry().top() - viewer->frameGeometry().top() : 0;
        place.moveLeft(qMax(area.left(), qMin(place.left(), area.right() + 1 - place.width())));
        place.moveTop(
            qMax(area.top() + title, qMin(place.top(), area.bottom() + 1 - place.height())));
        viewer->setGeometry(place);
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace

void ShowHelpContents(const QString &helpFile)
{
    HelpViewer *viewer = viewerFor(helpFile);
    viewer->showContents();
    bringUp(viewer);
}

bool ShowHelpIndex(const QString &helpFile, const QString &keyword)
{
    HelpViewer *viewer = viewerFor(helpFile);
    const bool found = viewer->showIndex(keyword);
    bringUp(viewer);
    return found;
}

bool ShowHelpContext(const QString &helpFile, int context)
{
    HelpViewer *viewer = viewerFor(helpFile);
    const bool found = viewer->showContext(context);
    bringUp(viewer);
    return found;
}

HelpViewer *Viewer()
{
    return theViewer().data();
}

void CloseHelp()
{
    delete theViewer().data();
}

void SetApplicationHelpFile(const QString &helpFile)
{
    applicationHelpFile() = helpFile;
}

QString ApplicationHelpFile()
{
    return applicationHelpFile();
}

void SetHelpContext(QWidget *widget, int context)
{
    if (widget)
        widget->setProperty(ContextProperty, context);
}

int HelpContextOf(const QWidget *widget)
{
    for (const QWidget *each = widget; each; each = each->parentWidget()) {
        const int context = each->property(ContextProperty).toInt();
        if (context != 0)
            return context;
    }
    return 0;
}

void SetHelpFile(QWidget *widget, const QString &helpFile)
{
    if (widget)
        widget->setProperty(FileProperty, helpFile);
}

QString HelpFileOf(const QWidget *widget)
{
    for (const QWidget *each = widget; each; each = each->parentWidget()) {
        const QString file = each->property(FileProperty).toString();
        if (!file.isEmpty())
            return file;
    }
    return ApplicationHelpFile();
}

void ShowHelpFor(const QWidget *widget)
{
    const QString file = HelpFileOf(widget);
    const int context = HelpContextOf(widget);
    if (context != 0)
        ShowHelpContext(file, context);
    else
        ShowHelpContents(file);
}

} // namespace help
