/*
 * Edits or views one record of a dataset in a dialog whose caption, main button and help depend on
 * the state the dataset was in when attached. attachDataset records that state, and BitBtn1Click
 * later uses it to decide whether the data must be read again after the post. Leaving by Cancel
 * passes through reject, which may ask first and then cancels the edit; the destructor cancels an
 * edit that is still open. All of these reach the record through DataSource, so the dataset must
 * stay valid while it is attached.
 */
#include "app/shell/TFormDBBlank.h"
#include "app/shell/Guarded.h"

#include "app/shell/AppMessageBox.h"
#include "app/shell/ShowError.h"
#include "data/SetCaptionSuffix.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/SqlQuery.h"
#include "platform/dataset/SqlTable.h"
#include "platform/help/Help.h"
#include "platform/resources/ResourceKind.h"
#include "platform/resources/ResourcePictures.h"
#include "platform/sql/Database.h"
#include "ui/DataSetAction.h"
#include "ui/TDBrBitBtn.h"
#include "ui/TrBackground.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// kViewTail has to read exactly as " [" followed by "Просмотр]", the two pieces attachDataset uses
// for view mode; otherwise the mark would stay in the caption when an editable dataset is attached
// later.
const QString kTail = QStringLiteral(" - ");
const QString kViewTail = QStringLiteral(" [Просмотр]");

// A missing picture costs the button its icon, not the dialog: the error is logged and an empty
// icon returned.
QIcon buttonPicture(const QString &name)
{
    try {
        return QIcon(resources::LoadResourcePixmap(name, resources::ResourceKind::Bitmap, {},
                                                   QSize(16, 16)));
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return QIcon();
    }
}

// Whether the dataset's database already has a transaction of the caller's open: the post
// then only joins it, and the main button says "OK" rather than "Сохранить".
bool inOpenTransaction(const ds::Dataset *dataset)
{
    // Stays null for a dataset that is neither a table nor a query, which then counts as having no
    // open transaction.
    const sql::Database *db = nullptr;
    if (auto *table = qobject_cast<const ds::SqlTable *>(dataset))
        db = table->database();
    else if (auto *query = qobject_cast<const ds::SqlQuery *>(dataset))
        db = query->database();
    return db && db->isConnected() && db->inTransaction();
}

} // namespace

TFormDBBlank::TFormDBBlank(QWidget *owner, const QString &caption,
                           const QList<ds::Dataset *> &tables, Gender gender, ds::Dataset *dataset)
    : QDialog(owner), Tables(tables), m_gender(gender)
{
    setObjectName(QStringLiteral("FormDBBlank"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    help::SetHelpContext(this, HelpContext);
    // Reopens where and as large as it was left.
    TrBackground::placementKeeper(this);
    DataSource.setObjectName(QStringLiteral("DataSource"));
    DataSource.setAutoEdit(false);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupLayout = new QVBoxLayout(GroupBox1);

    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // A data-aware button of no kind, enabled while the record is being edited.
    BitBtn2 = new TDBrBitBtn(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setText(QStringLiteral("Отмена"));
    BitBtn2->setGlyphResource(QStringLiteral("RDBN_CANCEL"));
    BitBtn2->setDataSource(&DataSource);
    BitBtn2->setPositive({tboEditing});
    help::SetHelpContext(BitBtn2, 20103);
    BitBtn3 = new QPushButton(QStringLiteral("&Справка"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    // Enter in a field does not close the dialog: only the buttons themselves, Esc and
    // Ctrl+Enter do.
    for (QPushButton *b : std::initializer_list<QPushButton *>{BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);
    // An error of the post is shown here, and the dialog stays open with the input.
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDBBlank::reject);
    connect(BitBtn3, &QPushButton::clicked, this, GuardedSlot([this] { help::ShowHelpFor(this); }));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto *all = new QVBoxLayout(this);
    all->addWidget(GroupBox1, 1);
    all->addLayout(buttons);

    for (const QKeySequence &key :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // Both the main Enter key and the one on the keypad are covered. Going through click keeps
        // the guarded path of the button and does nothing while the button is disabled.
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, BitBtn1, &QPushButton::click);
    }

    // Called even when there is no dataset, as BitBtn1 gets its text, icon and help context there.
    // It must follow the creation of BitBtn1 and BitBtn2, which it uses.
    attachDataset(dataset ? dataset : DataSource.dataset());
}

void TFormDBBlank::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog that chose its first field itself keeps it.
    QWidget *focus = focusWidget();
    if (!focus || focus == BitBtn1 || focus == BitBtn2 || focus == BitBtn3) {
        // Walks the tab order to the first enabled, visible control inside the group box. The
        // chain is a ring, so coming back to the dialog means there is none and the focus stays as
        // it was.
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (GroupBox1->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisibleTo(this)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // The focus is checked at every show, but FormShow runs once. The flag is set before the call,
    // so a show event arriving during FormShow does not start it again.
    if (m_shown)
        return;
    m_shown = true;
    Guarded([this] { FormShow(); });
}

TFormDBBlank::~TFormDBBlank()
{
    // A dialog that goes while its record is still being edited discards the changes (a new
    // record disappears).
    ds::Dataset *data = dataset();
    if (data && data->isEditing()) {
        // An exception leaving a destructor would end the program, so a failed cancel is just
        // logged.
        try {
            data->cancel();
        } catch (const std::exception &e) {
            qWarning("%s", e.what());
        }
    }
    // BitBtn2 is a child widget, deleted by the base class after the members, DataSource among
    // them, are gone. Detaching it here keeps it from using a destroyed source.
    BitBtn2->setDataSource(nullptr);
}

ds::Dataset *TFormDBBlank::dataset() const
{
    return DataSource.dataset();
}

// Can be called again with another dataset: the caption is adjusted from its present text, and the
// button is set up anew. A null dataset counts as inactive and gives view mode.
void TFormDBBlank::attachDataset(ds::Dataset *data)
{
    DataSource.setDataset(data);
    // Remembered now because the post ends the insert state, and BitBtn1Click must still know
    // afterwards that the record was new.
    StateAtAttach = data ? data->state() : ds::DatasetState::Inactive;
    EditingAtAttach = data && data->isEditing();

    QString caption = windowTitle();
    if (StateAtAttach == ds::DatasetState::Insert)
        caption = SetCaptionSuffix(caption, kTail, GenderWord(m_gender));
    else
        caption = SetCaptionSuffix(caption, kTail, QString());
    if (EditingAtAttach) {
        caption.remove(kViewTail);
        BitBtn1->setIcon(buttonPicture(QStringLiteral("BBOK")));
        // Inside the caller's transaction the post is not yet final, hence "OK" with help context
        // 20104; otherwise "Сохранить" with 20101.
        if (inOpenTransaction(data)) {
            BitBtn1->setText(QStringLiteral("OK"));
            help::SetHelpContext(BitBtn1, 20104);
        } else {
            BitBtn1->setText(QStringLiteral("Сохранить"));
            help::SetHelpContext(BitBtn1, 20101);
        }
    } else {
        caption = SetCaptionSuffix(caption, QStringLiteral(" ["), QStringLiteral("Просмотр]"));
        BitBtn1->setIcon(buttonPicture(QStringLiteral("EXIT_BTN")));
        BitBtn1->setText(QStringLiteral("&Закрыть"));
        help::SetHelpContext(BitBtn1, 20102);
    }
    setWindowTitle(caption);
    BitBtn2->updateEnabled();
}

// An exception from the post or the re-reading skips accept, so the dialog stays open. In view
// mode nothing is posted and the button simply closes the dialog with OK.
void TFormDBBlank::BitBtn1Click()
{
    ds::Dataset *data = dataset();
    if (data && data->isEditing()) {
        data->post();
        // A changed row of an SqlTable needs no re-reading. A new row does, and so does any
        // SqlQuery: one that can be modified is closed and opened, other cases use tbaRefresh. For
        // example, a table attached in Insert is refreshed, while a modifiable query attached in
        // Edit is reopened.
        if (StateAtAttach == ds::DatasetState::Insert || qobject_cast<ds::SqlQuery *>(data)) {
            if (data->canModify() && qobject_cast<ds::SqlQuery *>(data)) {
                data->close();
                data->open();
            } else {
                DataSetAction(data, nullptr, tbaRefresh);
            }
        }
    }
    accept();
}

// Returns true when the dialog may go: confirmation is off, nothing is being edited, nothing was
// changed, or the user pressed OK.
bool TFormDBBlank::confirmDiscard()
{
    ds::Dataset *data = dataset();
    if (!ConfirmCancel || !data || !data->isEditing())
        return true;
    // Values typed into a control but not yet written count as changes too.
    bool modified = false;
    try {
        // Brings pending input into the record before isModified is asked. Input that cannot be
        // written throws, and this counts as a change, so the user is still asked.
        data->updateRecord();
        modified = data->isModified();
    } catch (const std::exception &) {
        modified = true;
    }
    if (!modified)
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Отмена изменений"),
                    QStringLiteral("Данные в форме были изменены.\n"
                                   "При нажатии кнопки OK изменения будут потеряны."),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("CancelQuestion"));
    // Enter pressed without reading keeps the input; losing it takes a deliberate OK.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// Cancel, Esc while editing and the window's close button all arrive here. The record is cancelled
// before the dialog closes, so the destructor finds no edit left to discard.
void TFormDBBlank::reject()
{
    if (!confirmDiscard())
        return;
    ds::Dataset *data = dataset();
    if (data && data->isEditing())
        data->cancel();
    QDialog::reject();
}

void TFormDBBlank::keyPressEvent(QKeyEvent *event)
{
    // In view mode the main button is the cancel button: Esc presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && viewMode()) {
        // The dialog therefore ends as accepted, where the Esc handling of QDialog would reject
        // it. While editing, Esc falls through to QDialog and so to reject with its question.
        BitBtn1->click();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        // Help is for the focused control, or for the dialog when none has the focus.
        help::ShowHelpFor(focusWidget() ? focusWidget() : this);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormDBBlank::event(QEvent *event)
{
    // The pop-up help of the dialog's own context is not asked for.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::QueryWhatsThis) {
        // With no control focused the dialog's own context is compared, and the event ends here.
        QWidget *w = focusWidget() ? focusWidget() : this;
        if (help::HelpContextOf(w) == HelpContext)
            return true;
    }
    return QDialog::event(event);
}
