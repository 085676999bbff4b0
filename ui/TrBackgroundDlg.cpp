/*
 * Lets the user edit the colour, picture, place and size that a TrBackground holds for its window.
 * The constructor builds the controls, connects them and fills the lists, then load() reads the
 * keeper and the live window into them; the restore button runs load() again to drop the edits.
 * While the user types, checkValue keeps position and size within the area, and the preview paints
 * straight from the controls. Nothing chosen reaches the keeper before accept(), which passes the
 * values over, saves them and applies them to the window.
 */
#include "ui/TrBackgroundDlg.h"
#include "platform/errors/ErrorBoundary.h"

#include "platform/errors/EAnyError.h"
#include "platform/help/Help.h"
#include "ui/GridColor.h"
#include "ui/TrBackground.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 10600;
// Stands first in both the picture list and the placement list, where it means no picture and
// Placement::Normal.
const QString kNone = QStringLiteral("(Нет)");

// The preview panel paints the colour and the picture as the dialog has them.
class PreviewPanel : public QWidget
{
public:
    // The panel is created before the controls it reads. This works because they are read only in
    // paintEvent, which does not run while the dialog is being constructed.
    PreviewPanel(TrBackgroundDlg *dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog)
    {
        setMinimumSize(120, 90);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), gridcolor::ColorFromCode(m_dialog->chosenColor(), palette()));
        // An empty file name gives a null image, so only the colour remains.
        const QImage image(m_dialog->chosenFile());
        if (image.isNull())
            return;
        const int mode = m_dialog->ViewModes->checkedId();
        if (mode == int(TrBackground::ViewMode::rvmStretch)) {
            // Stretching fills the panel without keeping the picture's proportions.
            p.drawImage(rect(), image);
        } else if (mode == int(TrBackground::ViewMode::rvmTile) && image.width() < width() &&
                   image.height() < height()) {
            // Tiles are drawn only if the picture is smaller than the panel in both directions;
            // otherwise a single copy is centred in the last branch, as it is when no mode is
            // checked.
            for (int y = 0; y < height(); y += image.height())
                for (int x = 0; x < width(); x += image.width())
                    p.drawImage(x, y, image);
        } else {
            // The offset may be negative, which crops both sides alike: a picture 400 wide in a
            // panel of 120 starts at -140.
            p.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
        }
    }

private:
    TrBackgroundDlg *m_dialog;
};

// The upper limit is provisional; load() lowers it to the size of the area the window lives in.
QSpinBox *numberEdit(QWidget *parent, const char *name)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setRange(0, 9999); // four digits
    return edit;
}

} // namespace

TrBackgroundDlg::TrBackgroundDlg(TrBackground &background, QWidget *parent)
    : QDialog(parent), m_bkg(background)
{
    setObjectName(QStringLiteral("rBackgroundDlg"));
    setWindowTitle(QStringLiteral("Свойства"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    help::SetHelpFile(this, QStringLiteral("DERIVO.HLP"));
    help::SetHelpContext(this, kHelpContext);

    Preview = new PreviewPanel(this, this);
    Preview->setObjectName(QStringLiteral("Preview"));

    ColorGroup = new QGroupBox(QStringLiteral(" Цвет фона "), this);
    ColorBox = new QComboBox(ColorGroup);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    // The caption is for display, and the code stored with each item is what chosenColor returns.
    for (const gridcolor::NamedColor &c : gridcolor::ColorList())
        ColorBox->addItem(c.caption, c.code);
    ColorBrowse = new QPushButton(QStringLiteral("Обзор..."), ColorGroup);
    ColorBrowse->setObjectName(QStringLiteral("ColorBrowse"));
    auto *colorRow = new QHBoxLayout(ColorGroup);
    colorRow->addWidget(ColorBox, 1);
    colorRow->addWidget(ColorBrowse);

    PictureGroup = new QGroupBox(QStringLiteral(" Картинка "), this);
    PictureBox = new QComboBox(PictureGroup);
    PictureBox->setObjectName(QStringLiteral("PictureBox"));
    PictureBrowse = new QPushButton(QStringLiteral("Обзор..."), PictureGroup);
    PictureBrowse->setObjectName(QStringLiteral("PictureBrowse"));
    ViewModes = new QButtonGroup(this);
    auto *modesRow = new QHBoxLayout;
    modesRow->addWidget(new QLabel(QStringLiteral("Вывести:"), PictureGroup));
    // The button ids are the ViewMode numbers, so checkedId() can be cast back. rvmNone has no
    // button: it is what accept() sets when no picture is chosen.
    const QList<QPair<QString, TrBackground::ViewMode>> modes{
        {QStringLiteral("Рядом"), TrBackground::ViewMode::rvmTile},
        {QStringLiteral("По центру"), TrBackground::ViewMode::rvmCenter},
        {QStringLiteral("Растянуть"), TrBackground::ViewMode::rvmStretch}};
    for (const auto &[caption, mode] : modes) {
        auto *button = new QRadioButton(caption, PictureGroup);
        ViewModes->addButton(button, int(mode));
        modesRow->addWidget(button);
    }
    auto *pictureRows = new QVBoxLayout(PictureGroup);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(PictureBox, 1);
    pictureRow->addWidget(PictureBrowse);
    pictureRows->addLayout(pictureRow);
    pictureRows->addLayout(modesRow);

    PosGroup = new QGroupBox(QStringLiteral(" Позиция "), this);
    LeftEdit = numberEdit(PosGroup, "LeftEdit");
    TopEdit = numberEdit(PosGroup, "TopEdit");
    auto *pos = new QFormLayout(PosGroup);
    pos->addRow(QStringLiteral("Левый край:"), LeftEdit);
    pos->addRow(QStringLiteral("Верхний край:"), TopEdit);

    SizeGroup = new QGroupBox(QStringLiteral(" Размер "), this);
    HeightEdit = numberEdit(SizeGroup, "HeightEdit");
    WidthEdit = numberEdit(SizeGroup, "WidthEdit");
    PlacementBox = new QComboBox(SizeGroup);
    PlacementBox->setObjectName(QStringLiteral("PlacementBox"));
    // The order must follow the Placement enumeration (0 normal, 1 maximised, 2 centred), because
    // load() sets the index by number and accept() casts it back.
    PlacementBox->addItems({kNone, QStringLiteral("На весь экран"), QStringLiteral("По центру")});
    auto *size = new QFormLayout(SizeGroup);
    size->addRow(QStringLiteral("Высота:"), HeightEdit);
    size->addRow(QStringLiteral("Ширина:"), WidthEdit);
    size->addRow(QStringLiteral("Положение:"), PlacementBox);

    RestoreBtn = new QPushButton(QStringLiteral("&Восстановить"), this);
    RestoreBtn->setObjectName(QStringLiteral("RestoreBtn"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(RestoreBtn, QDialogButtonBox::ResetRole);
    QPushButton *helpBtn =
        buttons->addButton(QStringLiteral("Справка"), QDialogButtonBox::HelpRole);

    auto *grid = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(Preview, 1);
    left->addWidget(ColorGroup);
    left->addWidget(PictureGroup);
    auto *right = new QVBoxLayout;
    right->addWidget(PosGroup);
    right->addWidget(SizeGroup);
    right->addStretch(1);
    grid->addLayout(left, 1);
    grid->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &TrBackgroundDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(helpBtn, &QPushButton::clicked, this,
            GuardedSlot([] { help::ShowHelpContext(QStringLiteral("DERIVO.HLP"), kHelpContext); }));
    // Reloading reads the registry again, so the controls return to the stored settings and the
    // window's actual place.
    connect(RestoreBtn, &QPushButton::clicked, this, &TrBackgroundDlg::load);
    connect(ColorBox, &QComboBox::currentIndexChanged, Preview, qOverload<>(&QWidget::update));
    // A change of picture also decides whether the view modes can be chosen. The list is filled
    // after this connection, so the handler already runs during construction and needs ViewModes
    // to exist.
    connect(PictureBox, &QComboBox::currentIndexChanged, this, [this] {
        updateModes();
        Preview->update();
    });
    connect(ViewModes, &QButtonGroup::idClicked, Preview, qOverload<>(&QWidget::update));
    connect(ColorBrowse, &QPushButton::clicked, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(gridcolor::ColorFromCode(chosenColor(), palette()), this);
        if (!chosen.isValid())
            return;
        const qint64 code = gridcolor::CodeFromColor(chosen);
        // A colour outside the list gets an item of its own, and choosing it again finds that item
        // instead of adding a second one.
        int index = ColorBox->findData(code);
        if (index < 0) {
            ColorBox->addItem(gridcolor::ColorToString(code), code);
            index = ColorBox->count() - 1;
        }
        ColorBox->setCurrentIndex(index);
    });
    connect(PictureBrowse, &QPushButton::clicked, this, [this] {
        // Browsing starts in the folder of the current picture, or in the program's folder when
        // none is chosen.
        const QString start = chosenFile().isEmpty() ? QCoreApplication::applicationDirPath()
                                                     : QFileInfo(chosenFile()).absolutePath();
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Выбор картинки фона"), start,
            QStringLiteral("Картинки (*.png *.jpg *.jpeg *.bmp *.gif);;Все файлы (*)"));
        if (!file.isEmpty())
            choosePicture(file);
    });
    // Each field is paired with the one on the same axis, since left plus width and top plus
    // height must fit the area. The check waits for editingFinished, so half-typed numbers are not
    // rejected.
    const auto watch = [this](QSpinBox *edit, QSpinBox *partner, bool position) {
        connect(edit, &QSpinBox::editingFinished, this,
                [this, edit, partner, position] { checkValue(edit, partner, position); });
    };
    watch(LeftEdit, WidthEdit, true);
    watch(TopEdit, HeightEdit, true);
    watch(WidthEdit, LeftEdit, false);
    watch(HeightEdit, TopEdit, false);

    // The picture list: none, the pictures of the program's folder, those used so far.
    PictureBox->addItem(kNone, QString());
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString &file : programDir.entryList({QStringLiteral("*.bmp")}, QDir::Files))
        choosePicture(programDir.filePath(file));
    for (const QString &file : m_bkg.usedPictures())
        choosePicture(file);
    // Has to come last: choosePicture selects whatever it adds, so after filling the list the
    // selection is arbitrary until load() sets the keeper's own picture.
    load();
}

qint64 TrBackgroundDlg::chosenColor() const
{
    return ColorBox->currentData().toLongLong();
}

// Returns the full path kept with the item, while the list shows just the file name. Empty means
// no picture.
QString TrBackgroundDlg::chosenFile() const
{
    return PictureBox->currentData().toString();
}

// Selects the picture and adds it first if its path is not listed yet, so repeated calls do not
// create duplicates.
void TrBackgroundDlg::choosePicture(const QString &fileName)
{
    int index = PictureBox->findData(fileName);
    if (index < 0) {
        PictureBox->addItem(QFileInfo(fileName).fileName(), fileName);
        index = PictureBox->count() - 1;
    }
    PictureBox->setCurrentIndex(index);
}

void TrBackgroundDlg::load()
{
    // The result is not needed: if nothing is stored, the keeper's present settings are shown.
    m_bkg.Read();
    int color = ColorBox->findData(m_bkg.color());
    if (color < 0) {
        ColorBox->addItem(gridcolor::ColorToString(m_bkg.color()), m_bkg.color());
        color = ColorBox->count() - 1;
    }
    ColorBox->setCurrentIndex(color);
    if (m_bkg.fileName().isEmpty())
        PictureBox->setCurrentIndex(0);
    else
        choosePicture(m_bkg.fileName());
    // For rvmNone there is no button and the check mark is left as it is.
    if (QAbstractButton *mode = ViewModes->button(int(m_bkg.viewMode())))
        mode->setChecked(true);
    updateModes();

    const QRect area = m_bkg.referenceArea();
    // The limits come before the values, so the values are held to the area: a window 2000 wide on
    // a work area of 1920 is shown as 1920. Both fields of an axis get the same maximum, which
    // checkValue relies on.
    LeftEdit->setMaximum(qMin(9999, area.width()));
    WidthEdit->setMaximum(qMin(9999, area.width()));
    TopEdit->setMaximum(qMin(9999, area.height()));
    HeightEdit->setMaximum(qMin(9999, area.height()));
    QWidget *owner = m_bkg.owner();
    const bool maximized = owner && owner->isMaximized();
    // The live window is shown rather than the stored rectangle, except when it is maximised: then
    // the fields hold the normal rectangle it would return to.
    const QRect rect = maximized || !owner ? m_bkg.storedRect() : owner->geometry();
    // For a window the position is that of its frame, as the keeper stores it, while geometry()
    // would give the corner inside the frame.
    const QPoint at = owner && owner->isWindow() && !maximized ? owner->frameGeometry().topLeft()
                                                               : rect.topLeft();
    // The fields count from the corner of the area. With a work area starting at y = 40, a window
    // at y = 100 shows 60, and accept() adds the 40 again. A child window's coordinates are
    // relative to its area already.
    LeftEdit->setValue(at.x() - (owner && owner->isWindow() ? area.x() : 0));
    TopEdit->setValue(at.y() - (owner && owner->isWindow() ? area.y() : 0));
    WidthEdit->setValue(rect.width());
    HeightEdit->setValue(rect.height());
    PlacementBox->setCurrentIndex(maximized ? 1
                                            : (m_bkg.isCentered(QRect(at, rect.size())) ? 2 : 0));

    PosGroup->setVisible(m_bkg.PosEnabled);
    SizeGroup->setVisible(m_bkg.SizeEnabled);
    // The placement list lies in this group too, so for a dialog it is disabled with the size
    // fields.
    SizeGroup->setEnabled(!m_bkg.hasDialogBorder());
    ColorGroup->setEnabled(m_bkg.RedrawBkg);
    PictureGroup->setEnabled(m_bkg.RedrawBkg);
    Preview->update();
}

// The buttons are only disabled, and the checked one stays checked for when a picture is chosen
// again.
void TrBackgroundDlg::updateModes()
{
    const bool picture = !chosenFile().isEmpty();
    for (QAbstractButton *b : ViewModes->buttons())
        b->setEnabled(picture);
}

// Corrects the field before throwing, so the dialog is left with an acceptable number while the
// message names the one typed. With a maximum of 1920 and a width of 800, a left edge of 1500 is
// set to 0; with a left edge of 600, a width of 1500 is cut to 1320.
void TrBackgroundDlg::checkValue(QSpinBox *edit, QSpinBox *partner, bool position)
{
    const int value = edit->value();
    const int maximum = edit->maximum();
    if (value + partner->value() > maximum) {
        edit->setValue(position ? 0 : qMax(0, maximum - partner->value()));
        edit->selectAll();
        throw EAnyError(QStringLiteral("Ошибка в программе:"), QString(),
                        QStringLiteral("Недопустимое значение \"%1\"").arg(value));
    }
    // Numbers typed by hand describe a placement of their own.
    const QRect area = m_bkg.referenceArea();
    // Maximised stays selected only while the typed size equals the whole area.
    if (PlacementBox->currentIndex() == 1 &&
        QSize(WidthEdit->value(), HeightEdit->value()) != area.size())
        PlacementBox->setCurrentIndex(0);
    if (PlacementBox->currentIndex() == 2 &&
        !m_bkg.isCentered(QRect(area.x() + LeftEdit->value(), area.y() + TopEdit->value(),
                                WidthEdit->value(), HeightEdit->value())))
        PlacementBox->setCurrentIndex(0);
}

void TrBackgroundDlg::accept()
{
    m_bkg.setFileName(chosenFile());
    m_bkg.setColor(chosenColor());
    // With a picture but no mode checked, the keeper's mode is left unchanged.
    if (ViewModes->checkedId() >= 0 && !chosenFile().isEmpty())
        m_bkg.setViewMode(TrBackground::ViewMode(ViewModes->checkedId()));
    else if (chosenFile().isEmpty())
        m_bkg.setViewMode(TrBackground::ViewMode::rvmNone);
    const auto placement = TrBackground::Placement(PlacementBox->currentIndex());
    // When maximised is chosen the number fields are ignored, and the stored rectangle remains the
    // one to return to.
    QRect rect = m_bkg.storedRect();
    if (placement != TrBackground::Placement::Maximized) {
        QWidget *owner = m_bkg.owner();
        const QPoint origin =
            owner && owner->isWindow() ? m_bkg.referenceArea().topLeft() : QPoint();
        rect = QRect(origin + QPoint(LeftEdit->value(), TopEdit->value()),
                     QSize(WidthEdit->value(), HeightEdit->value()));
    }
    m_bkg.setStoredPlacement(rect, placement);
    // Saving without recomputing writes the rectangle just set instead of the window's present
    // one. It comes before Apply, whose moves and resizes make the keeper track the window and so
    // change its rectangle.
    m_bkg.Save(false);
    m_bkg.Apply();
    QDialog::accept();
}
