#pragma once
// The placement keeper of one window: restores where and how large the window was, how its
// splitters divided it and where its tool bars lay, saves all of it per user when the window
// is hidden or closed, and paints the main frame's area behind the child windows with a colour
// or a picture.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

class QMdiArea;
class QPainter;
class QWidget;

namespace registry {
class Registry;
}

class TrBackground : public QObject
{
    Q_OBJECT

public:
    enum class ViewMode
    {
        rvmNone,
        rvmTile,
        rvmCenter,
        rvmStretch,
    };
    enum class Placement
    {
        Normal = 0,
        Maximized = 1,
        Centered = 2,
    };

    // The owner is a window (a top-level widget or a child window of the frame); another
    // owner raises "Владельцем может быть только TForm или его потомок.".
    explicit TrBackground(QWidget *owner);
    // The keeper of a child window or a dialog: saved automatically under the user's
    // settings, without tool bars and without painting.
    static TrBackground *placementKeeper(QWidget *owner);
    ~TrBackground() override;

    QString regKey() const { return m_regKey; }
    // A new key saves under the old one first (with AutoSave) and restores from the new one.
    void setRegKey(const QString &key);

    qint64 color() const { return m_color; }
    void setColor(qint64 code);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);

    bool PosEnabled = true;
    bool SizeEnabled = true;
    bool AutoSave = false;
    bool SaveSplitterPos = true;
    bool SaveToolBar = true;
    // Paint the area (the main frame's area behind its child windows); off: placement only.
    bool RedrawBkg = true;

    // The stored window rectangle (the normal one while the window is maximised) and mode.
    QRect storedRect() const { return m_rect; }
    Placement placement() const { return m_placement; }
    QStringList usedPictures() const { return m_pictures; }
    void setStoredPlacement(const QRect &rect, Placement placement)
    {
        m_rect = rect;
        m_placement = placement;
    }
    // The area a window's place is measured in: the frame's area for a child window, the
    // screen's work area for any other.
    QRect referenceArea() const;
    bool isCentered(const QRect &rect) const;
    bool hasDialogBorder() const;
    QWidget *owner() const { return m_owner; }
    // The properties dialog; true after OK.
    bool Execute();

    // Writes the values of the window under the key (nothing without a key or a name).
    // recomputePlacement off: the mode and rectangle set with setStoredPlacement are written.
    void Save(bool recomputePlacement = true);
    // Reads the window's value; false when the key or the value is missing.
    bool Read();
    // Whether a place of the window is stored (it then opens there, as large as it was).
    bool hasStoredPlace() const;
    // Puts the window at the rectangle read (and its splitters and tool bars before the
    // window is first shown).
    void Apply();

    // Paints the background into the rectangle.
    void paint(QPainter &painter, const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString formName() const;
    bool isMaximized() const;
    QRect currentRect() const;
    void setCurrentRect(const QRect &rect);
    void saveSplitters(registry::Registry &reg) const;
    void restoreSplitters(registry::Registry &reg);
    void saveToolBars(registry::Registry &reg) const;
    void restoreToolBars(registry::Registry &reg);
    void applyOnCreation();
    void repaint();
    void trackNormalRect();

    QPointer<QWidget> m_owner;
    QPointer<QMdiArea> m_paintedArea;
    QString m_regKey;
    qint64 m_color;
    QString m_fileName;
    ViewMode m_viewMode = ViewMode::rvmNone;
    QRect m_rect;
    Placement m_placement = Placement::Normal;
    QStringList m_pictures;
    QImage m_picture;
    QString m_pictureFile;
    bool m_shown = false;
    bool m_read = false;
};
