/*
 * Shows one memo or picture field in a dialog and writes it back on OK while the dataset is being
 * edited. The field's type, read once in the constructor, decides which set of widgets is built,
 * and the first show fills them. For pictures the working copy is m_image, which load, paste, cut
 * and clear replace through setImage, so the label and the buttons keep step with it. Nothing
 * reaches the field before accept, so Cancel needs no undo.
 */
#include "ui/TrDBGridCtlsForm.h"
#include "platform/errors/ErrorBoundary.h"

#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"
#include "platform/help/Help.h"

#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// A null field counts as a memo here; loadFromField then closes the dialog. The widgets of the
// kind not built stay null, so shared code tests m_picture or the pointer first.
TrDBGridCtlsForm::TrDBGridCtlsForm(ds::Field *field, QWidget *parent)
    : QDialog(parent), m_field(field), m_picture(field && field->type() == ds::FieldType::Blob)
{
    setObjectName(QStringLiteral("rDBGridCtlsForm"));
    setWindowTitle(m_picture ? QStringLiteral("Просмотр изображения")
                             : QStringLiteral("Просмотр memo-поля"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    help::SetHelpFile(this, QStringLiteral("DERIVO.HLP"));
    help::SetHelpContext(this, kHelpContext);

    auto *layout = new QVBoxLayout(this);
    if (m_picture) {
        ScrollBox = new QScrollArea(this);
        DBImage = new QLabel(ScrollBox);
        DBImage->setObjectName(QStringLiteral("DBImage"));
        DBImage->setAlignment(Qt::AlignCenter);
        ScrollBox->setWidget(DBImage);
        ScrollBox->setWidgetResizable(true);
        ScrollBox->setMinimumSize(320, 240);
        layout->addWidget(ScrollBox, 1);
        auto *row = new QHBoxLayout;
        LoadBtn = new QPushButton(QStringLiteral("&Загрузить"), this);
        SaveBtn = new QPushButton(QStringLiteral("С&охранить"), this);
        CutBtn = new QPushButton(QStringLiteral("Вырезать"), this);
        CopyBtn = new QPushButton(QStringLiteral("Копировать"), this);
        PasteBtn = new QPushButton(QStringLiteral("Вставить"), this);
        ClearBtn = new QPushButton(QStringLiteral("Очистить"), this);
        // Push buttons in a dialog are auto-default, so Enter could trigger the focused one; with
        // this off, Enter is left to the button box.
        for (QPushButton *b : {LoadBtn, SaveBtn, CutBtn, CopyBtn, PasteBtn, ClearBtn}) {
            b->setAutoDefault(false);
            row->addWidget(b);
        }
        layout->addLayout(row);
        connect(LoadBtn, &QPushButton::clicked, this, &TrDBGridCtlsForm::loadPicture);
        connect(SaveBtn, &QPushButton::clicked, this, &TrDBGridCtlsForm::savePicture);
        connect(CutBtn, &QPushButton::clicked, this, &TrDBGridCtlsForm::cutPicture);
        connect(CopyBtn, &QPushButton::clicked, this, &TrDBGridCtlsForm::copyPicture);
        connect(PasteBtn, &QPushButton::clicked, this, &TrDBGridCtlsForm::pastePicture);
        connect(ClearBtn, &QPushButton::clicked, this, [this] { setImage(QImage()); });
    } else {
        Memo1 = new QPlainTextEdit(this);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setMinimumSize(360, 200);
        layout->addWidget(Memo1, 1);
    }
    Buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    Buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Справка"));
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Buttons, &QDialogButtonBox::helpRequested, this,
            GuardedSlot([this] { help::ShowHelpFor(this); }));
}

// Asked afresh on each call, since the dataset's state may change while the viewer is open; a
// missing field or dataset counts as not editing.
bool TrDBGridCtlsForm::editing() const
{
    return m_field && m_field->dataset() && m_field->dataset()->isEditing();
}

void TrDBGridCtlsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; loading again would overwrite what the user has
    // changed but not yet confirmed.
    if (!m_loaded) {
        m_loaded = true;
        loadFromField();
    }
}

void TrDBGridCtlsForm::loadFromField()
{
    if (!m_field) {
        // Queued because this runs inside the show event: a direct reject would hide the dialog
        // while it is still being shown, before exec() has started the loop that the reject must
        // end.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (!m_picture) {
        Memo1->setPlainText(m_field->asString());
        Memo1->setReadOnly(!editing());
        return;
    }
    const QByteArray bytes = m_field->value().toByteArray();
    QImage image;
    // Empty bytes are not a failure: the viewer opens with no picture, and one can be loaded or
    // pasted while editing.
    if (!bytes.isEmpty() && !image.loadFromData(bytes)) {
        // Not a picture: the viewer closes as cancelled.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    setImage(image);
}

void TrDBGridCtlsForm::setImage(const QImage &image)
{
    // Stored before updateButtons runs, because the buttons are enabled from m_image. A null image
    // empties the label.
    m_image = image;
    if (DBImage)
        DBImage->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    updateButtons();
}

void TrDBGridCtlsForm::updateButtons()
{
    if (!m_picture)
        return;
    // Changing the picture needs editing, taking it out needs a picture. With a picture but no
    // editing, only Save and Copy are enabled.
    const bool edit = editing();
    const bool has = !m_image.isNull();
    LoadBtn->setEnabled(edit);
    SaveBtn->setEnabled(has);
    CutBtn->setEnabled(edit && has);
    CopyBtn->setEnabled(has);
    PasteBtn->setEnabled(edit);
    ClearBtn->setEnabled(edit && has);
}

void TrDBGridCtlsForm::loadPicture()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Выбор картинки"));
    if (file.isEmpty())
        return;
    // A file that cannot be read as an image leaves the current picture in place.
    QImage image(file);
    if (!image.isNull())
        setImage(image);
}

void TrDBGridCtlsForm::savePicture()
{
    if (m_image.isNull())
        return;
    QFileDialog dialog(this, QStringLiteral("Сохранить Bitmap как"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(
        {QStringLiteral("Bitmap файлы (*.BMP)"), QStringLiteral("Все файлы (*.*)")});
    // Added when the typed name has no extension, so "chart" becomes "chart.BMP".
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The format is given explicitly, so a name such as "photo.png" still receives bitmap data.
    m_image.save(dialog.selectedFiles().constFirst(), "BMP");
}

void TrDBGridCtlsForm::cutPicture()
{
    // Copy comes first, since setImage drops the picture that the clipboard needs.
    copyPicture();
    setImage(QImage());
}

void TrDBGridCtlsForm::copyPicture()
{
    if (!m_image.isNull())
        QGuiApplication::clipboard()->setImage(m_image);
}

void TrDBGridCtlsForm::pastePicture()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (!image.isNull())
        setImage(image);
}

void TrDBGridCtlsForm::accept()
{
    // Tested again at OK; when the dataset is no longer being edited, the dialog closes without
    // touching the field.
    if (m_field && editing()) {
        if (m_picture) {
            if (m_image.isNull()) {
                // No picture is stored as a cleared field, not as an empty byte string.
                m_field->clear();
            } else {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                // The picture is encoded again as a bitmap, whatever format it was loaded from.
                m_image.save(&buffer, "BMP");
                m_field->setValue(bytes);
            }
        } else {
            m_field->setValue(Memo1->toPlainText());
        }
    }
    QDialog::accept();
}
