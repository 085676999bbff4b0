/*
 * Keeps one window's place, size, splitter shares and tool bar rows in the registry, and paints
 * the colour or picture behind the child windows of a main frame. It works as an event filter on
 * its owner: the first Show reads the stored value and applies it, later moves and resizes update
 * the remembered normal rectangle, and Hide or Close writes everything back when AutoSave is on.
 * The flag m_shown separates the two phases, so the movements made while restoring are not taken
 * for the user's. Read and Save only exchange values between the members and the registry, while
 * Apply and applyOnCreation carry them over to the window. A second filter, on the viewport of the
 * MDI area, does the painting.
 */
#include "ui/TrBackground.h"

#include "platform/errors/EAnyError.h"
#include "platform/registry/AppRegKey.h"
#include "platform/registry/Registry.h"
#include "ui/GridColor.h"
#include "ui/TrBackgroundDlg.h"

#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

// These suffixes are appended to the window's object name, so a window named Main keeps its
// splitters in the value Main_Splitters beside its placement in Main.
const QString kSplitters = QStringLiteral("_Splitters");
const QString kToolBars = QStringLiteral("_ToolBars");
const QString kUnnamedDock = QStringLiteral("~ToolBars");

// The tool bar areas of a main window stand for its docking bars, named as the bars of the
// frame's layout are.
struct Dock
{
    // The name is part of the stored value's name, so changing one orphans the layouts already
    // saved under it.
    Qt::ToolBarArea area;
    const char *name;
};
constexpr Dock kDocks[] = {{Qt::TopToolBarArea, "TopDock"},
                           {Qt::BottomToolBarArea, "BottomDock"},
                           {Qt::LeftToolBarArea, "LeftDock"},
                           {Qt::RightToolBarArea, "RightDock"}};

// An empty or malformed field gives nullopt rather than 0, which lets Read tell a field that was
// left out from a stored zero.
std::optional<int> toInt(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

// The keeper is a child of its owner and is destroyed with it. It has to exist before the owner's
// first Show, since that event triggers the restoring, and a frame must already have its QMdiArea
// as central widget, because the area to paint is looked up only here.
TrBackground::TrBackground(QWidget *owner)
    : QObject(owner), m_owner(owner), m_color(gridcolor::clBtnFace)
{
    if (!owner || !(owner->isWindow() || qobject_cast<QMdiSubWindow *>(owner)))
        throw EAnyError(QStringLiteral("Ошибка в программе:"), QString(),
                        QStringLiteral("Владельцем может быть только TForm или его потомок."));
    setObjectName(QStringLiteral("Background"));
    m_rect = owner->geometry();
    owner->installEventFilter(this);
    if (auto *frame = qobject_cast<QMainWindow *>(owner))
        if (auto *area = qobject_cast<QMdiArea *>(frame->centralWidget())) {
            // A scroll area receives its paint events on the viewport and not on itself, so the
            // filter has to sit on the viewport.
            m_paintedArea = area;
            area->viewport()->installEventFilter(this);
        }
}

// The key is set last. The old key is still empty and the window has not been seen to show, so
// this call neither saves nor reads; the reading waits for the first Show. The caller does not own
// the result, the window does.
TrBackground *TrBackground::placementKeeper(QWidget *owner)
{
    auto *keeper = new TrBackground(owner);
    keeper->AutoSave = true;
    keeper->SaveToolBar = false;
    keeper->RedrawBkg = false;
    keeper->setRegKey(registry::AppSettingsKey() + QStringLiteral("\\Background"));
    return keeper;
}

// The window's hiding and closing saved already; a keeper going with its window must not
// read a window half destroyed.
TrBackground::~TrBackground() = default;

void TrBackground::setRegKey(const QString &key)
{
    const QString trimmed = key.trimmed();
    if (trimmed == m_regKey)
        return;
    // This must run before the key is replaced, since Save writes under m_regKey. A first key has
    // nothing to save under.
    if (!m_regKey.isEmpty() && AutoSave)
        Save();
    m_regKey = trimmed;
    // Before the first Show the new key is merely remembered, and the Show handler reads it.
    if (m_shown && Read())
        Apply();
}

// Changes the member and schedules painting; nothing reaches the registry until Save.
void TrBackground::setColor(qint64 code)
{
    m_color = code;
    repaint();
}

void TrBackground::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    repaint();
}

void TrBackground::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    repaint();
}

// The object name identifies the window's values in the registry. With an empty name Save, Read
// and hasStoredPlace do nothing.
QString TrBackground::formName() const
{
    return m_owner ? m_owner->objectName() : QString();
}

// For a child window the rectangle starts at (0, 0), because such a window is positioned relative
// to the viewport. For a top-level window it is in desktop coordinates and may start elsewhere,
// for instance below a panel at the top of the screen. The fixed size serves when there is no
// screen at all.
QRect TrBackground::referenceArea() const
{
    if (auto *child = qobject_cast<QMdiSubWindow *>(m_owner.data()))
        if (QMdiArea *area = child->mdiArea())
            return area->viewport()->rect();
    QScreen *screen =
        m_owner && m_owner->screen() ? m_owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool TrBackground::isCentered(const QRect &rect) const
{
    const QRect area = referenceArea();
    // Rounds down for negative numbers too, where plain division would round towards zero: a
    // window 3 pixels wider than the area gives -3, and (-3 - 1) / 2 is -2.
    const auto half = [](int n) { return n >= 0 ? n / 2 : (n - 1) / 2; };
    return rect.x() - area.x() == half(area.width() - rect.width()) &&
           rect.y() - area.y() == half(area.height() - rect.height());
}

bool TrBackground::hasDialogBorder() const
{
    return qobject_cast<QDialog *>(m_owner.data()) != nullptr;
}

bool TrBackground::isMaximized() const
{
    return m_owner && m_owner->isMaximized();
}

// Pairs with setCurrentRect: move() counts the frame and resize() does not, so a rectangle read
// here and set there leaves the window where it was. Mixing in geometry() for a window would shift
// it by its title bar and border at each restore.
QRect TrBackground::currentRect() const
{
    if (!m_owner)
        return {};
    // A window's place is where its frame stands; its size is its own.
    if (m_owner->isWindow())
        return QRect(m_owner->frameGeometry().topLeft(), m_owner->size());
    return m_owner->geometry();
}

void TrBackground::setCurrentRect(const QRect &rect)
{
    if (!m_owner)
        return;
    if (m_owner->isWindow()) {
        m_owner->resize(rect.size());
        m_owner->move(rect.topLeft());
    } else {
        // A child window draws its frame inside its own widget, so its geometry already covers the
        // whole of it.
        m_owner->setGeometry(rect);
    }
}

// Maximised and minimised states are skipped so that m_rect keeps the rectangle the window returns
// to. Save relies on this when it runs for a maximised, minimised or already hidden window.
void TrBackground::trackNormalRect()
{
    if (m_owner && m_owner->isVisible() && !m_owner->isMaximized() && !m_owner->isMinimized())
        m_rect = currentRect();
}

// ---- save ----------------------------------------------------------------------------------

bool TrBackground::Execute()
{
    // The dialog works on this keeper directly: by the time it is accepted, the choices have been
    // stored and applied, and the caller has nothing left to do.
    TrBackgroundDlg dialog(*this, m_owner);
    return dialog.exec() == QDialog::Accepted;
}

void TrBackground::Save(bool recomputePlacement)
{
    const QString name = formName();
    if (m_regKey.isEmpty() || name.isEmpty() || !m_owner)
        return;
    // The empty branch keeps the mode and rectangle as they are, which the properties dialog
    // needs: recomputing would replace the chosen values by the window's present ones.
    if (!recomputePlacement) {
    } else if (isMaximized()) {
        m_placement = Placement::Maximized;
    } else {
        // A window that is hidden or minimised has no useful place of its own, so the rectangle
        // tracked last is written instead.
        if (m_owner->isVisible() && !m_owner->isMinimized())
            m_rect = currentRect();
        m_placement = isCentered(m_rect) ? Placement::Centered : Placement::Normal;
    }
    registry::Registry reg;
    if (!reg.openKey(m_regKey, true))
        return;
    // Closes the key on whichever way the function is left, including an exception from one of the
    // writes.
    struct Closing
    {
        registry::Registry &reg;
        ~Closing() { reg.closeKey(); }
    } closing{reg};
    // Eight fields in the order Read expects: picture, colour, view mode, left, top, width,
    // height, placement. For example ";255;0;40;30;800;600;0" is no picture, colour 255, a normal
    // window of 800 by 600 at (40, 30). A disabled part is written as an empty field, so the
    // positions of the others hold and Read falls back to the window's current numbers.
    const QStringList fields{
        RedrawBkg ? m_fileName : QString(),
        QString::number(qint32(quint32(m_color & 0xFFFFFFFF))),
        QString::number(int(m_viewMode)),
        PosEnabled ? QString::number(m_rect.x()) : QString(),
        PosEnabled ? QString::number(m_rect.y()) : QString(),
        SizeEnabled ? QString::number(m_rect.width()) : QString(),
        SizeEnabled ? QString::number(m_rect.height()) : QString(),
        QString::number(int(m_placement)),
    };
    reg.writeString(name, fields.join(u';'));
    // Switching splitters off removes their value, so an old division cannot return later. Tool
    // bar values are left alone when SaveToolBar is off.
    if (SaveSplitterPos)
        saveSplitters(reg);
    else
        reg.deleteValue(name + kSplitters);
    if (SaveToolBar)
        saveToolBars(reg);
    reg.flush();
}

// Writes a count followed by name, height and width for each widget, such as "1;Tree;300;180".
// Both dimensions are stored, and the orientation picks one when restoring. The search is
// recursive, so nested splitters are covered; widgets without an object name are skipped, as they
// could not be found again.
void TrBackground::saveSplitters(registry::Registry &reg) const
{
    // Every splitter moves the widgets before its last one; their sizes are what it keeps.
    QStringList entries;
    int count = 0;
    for (QSplitter *splitter : m_owner->findChildren<QSplitter *>()) {
        for (int i = 0; i + 1 < splitter->count(); ++i) {
            QWidget *w = splitter->widget(i);
            if (!w || w->objectName().isEmpty())
                continue;
            entries << w->objectName() << QString::number(w->height())
                    << QString::number(w->width());
            ++count;
        }
    }
    const QString name = formName() + kSplitters;
    // Without entries the old value is deleted, otherwise the next start would apply sizes that no
    // longer belong to the window.
    if (count == 0) {
        reg.deleteValue(name);
        return;
    }
    reg.writeString(name, QString::number(count) + u';' + entries.join(u';'));
}

// Each dock gets its own value: a count, then name, x, y, height and width per bar. A further
// value lists the docks in use, and restoreToolBars starts from that list.
void TrBackground::saveToolBars(registry::Registry &reg) const
{
    auto *frame = qobject_cast<QMainWindow *>(m_owner.data());
    if (!frame)
        return;
    QStringList docks;
    for (const Dock &dock : kDocks) {
        QList<QToolBar *> bars;
        // Only direct children are considered, matching the lookup made when restoring; a tool bar
        // inside some inner widget does not belong to the frame's docks.
        for (QToolBar *bar : frame->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
            if (frame->toolBarArea(bar) == dock.area && !bar->objectName().isEmpty())
                bars << bar;
        const QString dockName = QString::fromLatin1(dock.name);
        const QString valueName = formName() + dockName;
        if (bars.isEmpty()) {
            // The dock's own value goes when the dock is empty, so bars that moved elsewhere are
            // not pulled back to it.
            reg.deleteValue(valueName);
            continue;
        }
        docks << dockName;
        QStringList entries{QString::number(bars.size())};
        for (QToolBar *bar : bars)
            entries << bar->objectName() << QString::number(bar->x()) << QString::number(bar->y())
                    << QString::number(bar->height()) << QString::number(bar->width());
        reg.writeString(valueName, entries.join(u';'));
    }
    if (!docks.isEmpty())
        reg.writeString(formName() + kToolBars, docks.join(u','));
}

// ---- read and apply ------------------------------------------------------------------------

bool TrBackground::Read()
{
    const QString name = formName();
    if (m_regKey.isEmpty() || name.isEmpty() || !m_owner)
        return false;
    registry::Registry reg;
    if (!reg.keyExists(m_regKey) || !reg.openKey(m_regKey, false))
        return false;
    if (!reg.valueExists(name)) {
        reg.closeKey();
        return false;
    }
    const QString text = reg.readString(name);
    reg.closeKey();
    const QRect current = currentRect();
    // A value without separators holds no placement. The window's present place is taken over and
    // the call still counts as a success.
    if (!text.contains(u';')) {
        m_rect = current;
        m_placement = isMaximized()
                          ? Placement::Maximized
                          : (isCentered(current) ? Placement::Centered : Placement::Normal);
        m_read = true;
        return true;
    }
    const QStringList f = text.split(u';');
    // A picture that has since disappeared does not replace the current one. Those found are
    // collected for the dialog's picture list, each once.
    if (!f.value(0).isEmpty() && QFileInfo::exists(f.value(0))) {
        m_fileName = f.value(0);
        if (!m_pictures.contains(m_fileName))
            m_pictures << m_fileName;
    }
    if (const auto color = toInt(f.value(1)))
        m_color = qint64(quint32(*color));
    // The range is checked before the cast, so a damaged number cannot yield a value outside the
    // enumeration. Here the current mode stays, while an unusable placement below becomes Normal.
    if (const auto mode = toInt(f.value(2)); mode && *mode >= 0 && *mode <= 3)
        m_viewMode = ViewMode(*mode);
    const auto left = toInt(f.value(3));
    const auto top = toInt(f.value(4));
    const auto width = toInt(f.value(5));
    const auto height = toInt(f.value(6));
    // Each number is judged on its own: with stored fields "40;-5;0;600" the left edge is 40 and
    // the height 600, while top and width come from the window as it stands.
    m_rect = QRect(left && *left >= 0 ? *left : current.x(), top && *top >= 0 ? *top : current.y(),
                   width && *width > 0 ? *width : current.width(),
                   height && *height > 0 ? *height : current.height());
    m_placement = Placement::Normal;
    if (const auto mode = toInt(f.value(7)); mode && *mode >= 0 && *mode <= 2)
        m_placement = Placement(*mode);
    // Dialogs are not opened maximised, even if the registry says so.
    if (m_placement == Placement::Maximized && hasDialogBorder())
        m_placement = Placement::Normal;
    m_read = true;
    return true;
}

// Checks only that the value exists. Its contents are not parsed, and neither the members nor the
// window change.
bool TrBackground::hasStoredPlace() const
{
    const QString name = formName();
    if (m_regKey.isEmpty() || name.isEmpty())
        return false;
    registry::Registry reg;
    if (!reg.keyExists(m_regKey) || !reg.openKey(m_regKey, false))
        return false;
    const bool stored = reg.valueExists(name);
    reg.closeKey();
    return stored;
}

// Moves the window and sets its state. Splitters and tool bars are restored by the Show handler
// and not from here.
void TrBackground::Apply()
{
    if (!m_owner)
        return;
    if (!m_shown) {
        applyOnCreation();
        return;
    }
    // A local copy is needed: the moves and resizes below send events that run trackNormalRect,
    // which overwrites m_rect. That is also why m_rect is assigned after them.
    QRect rect(PosEnabled ? m_rect.topLeft() : currentRect().topLeft(),
               SizeEnabled ? m_rect.size() : currentRect().size());
    if (m_placement == Placement::Centered) {
        // An 800 by 600 window in a work area of 1920 by 1040 is offset by (560, 220) from the
        // area's corner.
        const QRect area = referenceArea();
        rect.moveTopLeft(area.topLeft() + QPoint((area.width() - rect.width()) / 2,
                                                 (area.height() - rect.height()) / 2));
    }
    if (m_placement == Placement::Maximized) {
        if (!m_owner->isMaximized()) {
            // The window is first placed in its normal state, so that leaving the maximised state
            // later brings it back to this rectangle.
            m_owner->showNormal();
            setCurrentRect(rect);
            m_owner->showMaximized();
        }
        m_rect = rect;
    } else {
        if (m_owner->isMaximized() || m_owner->isMinimized())
            m_owner->showNormal();
        setCurrentRect(rect);
        m_rect = rect;
    }
    repaint();
}

// Like Apply, but for a window about to appear: it also fits the rectangle to the screens of this
// run. Move and resize events are not tracked yet, so m_rect has to be set by hand.
void TrBackground::applyOnCreation()
{
    QRect rect(PosEnabled ? m_rect.topLeft() : currentRect().topLeft(),
               SizeEnabled ? m_rect.size() : currentRect().size());
    if (m_owner->isWindow()) {
        // A place on a screen that this run does not have (a monitor taken away) comes back
        // on the primary screen.
        bool onScreen = false;
        // Touching any screen's work area is enough here; a partly hidden window is pulled in
        // further down.
        for (const QScreen *screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(rect);
        if (!onScreen)
            if (const QScreen *primary = QGuiApplication::primaryScreen()) {
                const QRect area = primary->availableGeometry();
                rect.setSize(rect.size().boundedTo(area.size()));
                rect.moveTopLeft(area.topLeft() + QPoint((area.width() - rect.width()) / 2,
                                                         (area.height() - rect.height()) / 2));
            }
    }
    m_rect = rect;
    if (m_placement == Placement::Maximized) {
        setCurrentRect(rect);
        // The state flag is set instead of calling showMaximized(), since the window is normally
        // in the middle of being shown. The rectangle set just before remains its normal one.
        m_owner->setWindowState(m_owner->windowState() | Qt::WindowMaximized);
    } else {
        const QRect area = referenceArea();
        if (m_placement == Placement::Centered) {
            // A window larger than the area would get a negative offset; the lower bound of 0
            // keeps its top left corner, and so its title bar, inside.
            rect.moveTopLeft(area.topLeft() + QPoint(qMax(0, (area.width() - rect.width()) / 2),
                                                     qMax(0, (area.height() - rect.height()) / 2)));
        }
        if (m_owner->isWindow()) {
            // A window keeps its title bar and edges on the screen: no larger than the work
            // area with its frame, and moved in whole where it reaches beyond (a dialog of a
            // fixed size cannot be narrowed).
            const QSize frame = m_owner->frameGeometry().size() - m_owner->size();
            // Bounding the size first also keeps the limits of the qBound calls below in order, as
            // the upper one must not fall under the lower.
            rect.setSize(rect.size().boundedTo(area.size() - frame).expandedTo(QSize(1, 1)));
            const int width = rect.width() + frame.width();
            const int height = rect.height() + frame.height();
            // With an area from 0 to 1920, a width of 800 and 16 pixels of frame, the left edge
            // can be at most 1104, so a stored 1500 becomes 1104. The sum of left and width is
            // used because QRect::right() is one less.
            rect.moveLeft(qBound(area.left(), rect.left(), area.left() + area.width() - width));
            rect.moveTop(qBound(area.top(), rect.top(), area.top() + area.height() - height));
        } else {
            // Narrowed or shortened to end at the area's edge.
            if (rect.right() > area.right())
                rect.setRight(qMax(rect.left(), area.right()));
            if (rect.bottom() > area.bottom())
                rect.setBottom(qMax(rect.top(), area.bottom()));
        }
        setCurrentRect(rect);
        m_rect = rect;
    }
}

void TrBackground::restoreSplitters(registry::Registry &reg)
{
    const QString value = formName() + kSplitters;
    if (!reg.valueExists(value))
        return;
    const QStringList f = reg.readString(value).split(u';');
    const int count = toInt(f.value(0)).value_or(0);
    QHash<QString, QSize> sizes;
    // The second condition stops at a record cut short, whatever count it claims: entry 0 needs
    // fields 1 to 3.
    for (int i = 0; i < count && 1 + i * 3 + 2 < f.size(); ++i) {
        const QString name = f.value(1 + i * 3);
        const int height = toInt(f.value(2 + i * 3)).value_or(0);
        const int width = toInt(f.value(3 + i * 3)).value_or(0);
        sizes.insert(name, QSize(width, height));
    }
    for (QSplitter *splitter : m_owner->findChildren<QSplitter *>()) {
        QList<int> now = splitter->sizes();
        int total = 0;
        for (int n : now)
            total += n;
        bool changed = false;
        for (int i = 0; i + 1 < splitter->count() && i < now.size(); ++i) {
            QWidget *w = splitter->widget(i);
            if (!w || !sizes.contains(w->objectName()))
                continue;
            const QSize s = sizes.value(w->objectName());
            // A horizontal splitter divides the width and a vertical one the height. Missing,
            // unreadable or zero sizes leave the widget as it is.
            const int size = splitter->orientation() == Qt::Horizontal ? s.width() : s.height();
            if (size <= 0)
                continue;
            now[i] = size;
            changed = true;
        }
        if (!changed)
            continue;
        // The last widget takes what the others leave.
        int used = 0;
        // If the panes are now 200 and 600 and 300 was stored for the first, the result is 300 and
        // 500. The sum stays that of the present window, so a different window size is absorbed by
        // the last pane.
        for (int i = 0; i + 1 < now.size(); ++i)
            used += now[i];
        if (!now.isEmpty() && total > 0)
            now.last() = qMax(0, total - used);
        splitter->setSizes(now);
    }
}

void TrBackground::restoreToolBars(registry::Registry &reg)
{
    auto *frame = qobject_cast<QMainWindow *>(m_owner.data());
    if (!frame || !reg.valueExists(formName() + kToolBars))
        return;
    const QStringList docks = reg.readString(formName() + kToolBars).split(u',');
    for (const QString &dockName : docks) {
        const auto dock = std::find_if(std::begin(kDocks), std::end(kDocks), [&](const Dock &d) {
            return QString::fromLatin1(d.name) == dockName.trimmed();
        });
        // Unknown names are passed over, and so is a listed dock whose own value has been deleted.
        if (dock == std::end(kDocks) || !reg.valueExists(formName() + dockName.trimmed()))
            continue;
        const QStringList f = reg.readString(formName() + dockName.trimmed()).split(u';');
        const int count = toInt(f.value(0)).value_or(0);
        struct Place
        {
            QToolBar *bar;
            int left;
            int top;
        };
        QList<Place> places;
        for (int i = 0; i < count && 1 + i * 5 + 4 < f.size(); ++i) {
            auto *bar =
                frame->findChild<QToolBar *>(f.value(1 + i * 5), Qt::FindDirectChildrenOnly);
            // A bar that no longer exists is dropped, and the rest keep their order.
            if (!bar)
                continue;
            places.append({bar, toInt(f.value(2 + i * 5)).value_or(0),
                           toInt(f.value(3 + i * 5)).value_or(0)});
        }
        const bool horizontal =
            dock->area == Qt::TopToolBarArea || dock->area == Qt::BottomToolBarArea;
        // Rows (columns) of bars in the order they stood, each row from its start.
        std::stable_sort(
            places.begin(), places.end(), [horizontal](const Place &a, const Place &b) {
                return horizontal ? std::pair(a.top, a.left) < std::pair(b.top, b.left)
                                  : std::pair(a.left, a.top) < std::pair(b.left, b.top);
            });
        // Bars are appended one by one, so the sorted order becomes the order on screen. In the
        // top dock, bars A at (200, 0), B at (0, 0) and C at (0, 26) come out as B, A, a break,
        // then C.
        for (int i = 0; i < places.size(); ++i) {
            const Place &p = places[i];
            // An old break before the bar is removed first, or it would add a row of its own to
            // those built here.
            frame->removeToolBarBreak(p.bar);
            if (i > 0 && (horizontal ? p.top != places[i - 1].top : p.left != places[i - 1].left))
                frame->addToolBarBreak(dock->area);
            frame->addToolBar(dock->area, p.bar);
            p.bar->show();
        }
    }
}

// ---- events and painting -------------------------------------------------------------------

bool TrBackground::eventFilter(QObject *watched, QEvent *event)
{
    if (m_paintedArea && watched == m_paintedArea->viewport()) {
        if (event->type() == QEvent::Paint && RedrawBkg) {
            QPainter painter(m_paintedArea->viewport());
            paint(painter, m_paintedArea->viewport()->rect());
            // Returning true keeps the area from painting its own background over ours. The child
            // windows are separate widgets and paint themselves.
            return true;
        }
        return false;
    }
    if (watched != m_owner)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!m_shown) {
            // The window takes its size first, because the splitter shares are worked out from the
            // panes' current sizes. Read has closed its key by then, so the key is opened again
            // for the other values.
            if (Read()) {
                applyOnCreation();
                registry::Registry reg;
                if (reg.keyExists(m_regKey) && reg.openKey(m_regKey, false)) {
                    if (SaveSplitterPos)
                        restoreSplitters(reg);
                    if (SaveToolBar)
                        restoreToolBars(reg);
                    reg.closeKey();
                }
            }
            // Set last, and also when nothing was stored: from here on moves are tracked and
            // hiding saves. Set earlier, the restoring itself would be tracked as the user's
            // changes.
            m_shown = true;
        }
        break;
    case QEvent::Hide:
    case QEvent::Close:
        // Close comes while the window is still visible, so its present place is read; Hide covers
        // windows dismissed without closing and falls back on the tracked rectangle.
        if (AutoSave && m_shown)
            Save();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_shown)
            trackNormalRect();
        break;
    default:
        break;
    }
    return false;
}

void TrBackground::repaint()
{
    if (m_paintedArea && m_paintedArea->isVisible())
        m_paintedArea->viewport()->update();
}

// Draws the colour alone when there is no usable picture. Otherwise the picture is kept in memory
// under its file name, so that the file is not decoded at each repaint.
void TrBackground::paint(QPainter &painter, const QRect &area)
{
    const QColor color =
        gridcolor::ColorFromCode(m_color, m_owner ? m_owner->palette() : QPalette());
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName)) {
        m_picture = QImage();
        m_pictureFile.clear();
        painter.fillRect(area, color);
        return;
    }
    if (m_pictureFile != m_fileName) {
        const QImage image(m_fileName);
        // The picture is laid over the background colour, so its transparent parts show that
        // colour and the copy can cover the area by itself.
        m_picture = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        m_picture.fill(color);
        QPainter p(&m_picture);
        p.drawImage(0, 0, image);
        m_pictureFile = m_fileName;
    }
    // A file that cannot be decoded has size 0. Leaving here also protects the tile loops from
    // dividing by zero, and since its name is remembered, it is not tried again at each repaint.
    if (m_picture.isNull()) {
        painter.fillRect(area, color);
        return;
    }
    const int w = m_picture.width();
    const int h = m_picture.height();
    switch (m_viewMode) {
    case ViewMode::rvmNone:
        painter.fillRect(area, color);
        break;
    case ViewMode::rvmTile:
        // One extra row and column cover the remainder: a width of 1000 with tiles of 300 takes
        // 1000 / 300 + 1 = 4 copies.
        for (int y = 0; y < area.height() / h + 1; ++y)
            for (int x = 0; x < area.width() / w + 1; ++x)
                painter.drawImage(area.x() + x * w, area.y() + y * h, m_picture);
        break;
    case ViewMode::rvmCenter:
        painter.fillRect(area, color);
        painter.drawImage(area.x() + qMax(0, (area.width() - w) / 2),
                          area.y() + qMax(0, (area.height() - h) / 2), m_picture);
        break;
    case ViewMode::rvmStretch:
        painter.drawImage(area, m_picture);
        break;
    }
}
