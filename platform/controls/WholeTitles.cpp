/*
 * Widens dialogs as they are shown, through one event filter on the application object. The filter
 * sees each Show event before the dialog handles it, measures the caption with TitleWidth and caps
 * the result by the screen. Message boxes are widened through a spacer in their layout, other
 * dialogs through their minimum width.
 */
#include "platform/controls/WholeTitles.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>

namespace ctl {

namespace {

const char kTitleSpacer[] = "wholeTitleSpacer";

class TitleKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Dialogs embedded in another widget have no title bar of their own and are passed over.
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                keepWhole(dialog);
        // The event is not consumed, so the dialog is still shown normally.
        return false;
    }

private:
    static void keepWhole(QDialog *dialog)
    {
        int width = TitleWidth(dialog);
        // On a screen 1920 wide the limit is 1728.
        if (const QScreen *screen = dialog->screen())
            width = qMin(width, screen->availableGeometry().width() * 9 / 10);
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            // A message box sizes itself from its layout's minimum when it is shown.
            auto *grid = qobject_cast<QGridLayout *>(box->layout());
            if (!grid)
                return;
            // The spacer is remembered in a property of the box, so showing the box again resizes
            // it instead of adding another row.
            auto *spacer = static_cast<QSpacerItem *>(box->property(kTitleSpacer).value<void *>());
            if (!spacer) {
                spacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
                // It takes a new row of no height across all columns, so only the width of the box
                // is affected.
                grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
                box->setProperty(kTitleSpacer, QVariant::fromValue<void *>(spacer));
            } else {
                spacer->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            }
            // A layout does not notice changeSize by itself; its cached sizes must be dropped.
            grid->invalidate();
            return;
        }
        // A dialog whose maximum width is smaller than the caption needs keeps its size.
        if (dialog->width() < width && dialog->maximumWidth() >= width) {
            dialog->setMinimumWidth(width);
            dialog->resize(width, dialog->height());
        }
    }
};

} // namespace

int TitleWidth(const QWidget *window)
{
    if (!window)
        return 0;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics fm(font);
    // The icon, the close, maximise and minimise buttons and the bar's margins.
    return fm.horizontalAdvance(window->windowTitle()) + 4 * fm.height() + 48;
}

void KeepDialogTitlesWhole()
{
    // Repeated calls install nothing more. The pointer clears itself when the keeper is deleted
    // along with the application object.
    static QPointer<TitleKeeper> keeper;
    if (keeper || !qApp)
        return;
    keeper = new TitleKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace ctl
