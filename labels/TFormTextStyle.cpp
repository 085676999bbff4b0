/*
 * Edits one text style and draws a sample of it from the row's current values. Only the name is
 * data-bound; the alignment and the font are written to the row by AlignmentChange and TakeFont,
 * and both then call ApplyExample. The sample is read back from the row, so the fields must be
 * written before it is drawn. The font dialog in turn starts from the sample's font.
 */
#include "labels/TFormTextStyle.h"

#include "data/ApplyTextStyle.h"
#include "data/ColorValue.h"
#include "platform/controls/DBEdit.h"
#include "platform/dataset/Field.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The position is the index in the Alignment box, so the order must match its captions: "По
// центру" is index 1 and stores "1". The constructor turns a value into an index, AlignmentChange
// an index into a value.
const QStringList kAlignmentValues{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TFormTextStyle::TFormTextStyle(QWidget *owner, ds::Dataset *dataset, Gender gender)
    : TFormDBBlank(owner, QStringLiteral("Стиль текста"), {}, gender, dataset)
{
    setObjectName(QStringLiteral("FormTextStyle"));
    rDBEdit1 = new ctl::DBEdit(GroupBox1);
    rDBEdit1->setObjectName(QStringLiteral("rDBEdit1"));
    rDBEdit1->setDataSource(&DataSource);
    rDBEdit1->setDataField(QStringLiteral("NAME"));
    rDBEdit1->setMinimumWidth(260);
    auto *nameLabel = new QLabel(QStringLiteral("&Название:"), GroupBox1);
    nameLabel->setBuddy(rDBEdit1);

    Alignment = new QComboBox(GroupBox1);
    Alignment->setObjectName(QStringLiteral("Alignment"));
    Alignment->addItems({QStringLiteral("По левому краю"), QStringLiteral("По центру"),
                         QStringLiteral("По правому краю")});
    auto *alignmentLabel = new QLabel(QStringLiteral("&Выравнивание:"), GroupBox1);
    alignmentLabel->setBuddy(Alignment);

    BitBtn4 = new QPushButton(QStringLiteral("&Шрифт..."), GroupBox1);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    // Push buttons in a dialog are auto-default, so Enter could open the font dialog; this leaves
    // Enter to the form's own default button.
    BitBtn4->setAutoDefault(false);

    Example = new QLabel(QStringLiteral("Товар: Комбинезон красный "), GroupBox1);
    Example->setObjectName(QStringLiteral("Example"));
    Example->setFrameShape(QFrame::StyledPanel);
    Example->setMinimumHeight(48);
    // A label normally lets its parent's background show through; the white Window colour set in
    // ApplyExample is painted only with this on.
    Example->setAutoFillBackground(true);

    auto *grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(rDBEdit1, 0, 1, 1, 2);
    grid->addWidget(alignmentLabel, 1, 0);
    grid->addWidget(Alignment, 1, 1);
    grid->addWidget(BitBtn4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Образец:"), GroupBox1), 2, 0, 1, 3);
    grid->addWidget(Example, 3, 0, 1, 3);
    GroupLayout->addLayout(grid);

    if (ds::Dataset *d = this->dataset()) {
        // Spaces around the stored value do not count: "2 " gives index 2. A value such as "7" is
        // not found and gives -1.
        const int index = int(kAlignmentValues.indexOf(
            d->fieldByName(QStringLiteral("ALIGNMENT"))->asString().trimmed()));
        // Any other value is centred, as it prints.
        Alignment->setCurrentIndex(index < 0 ? 1 : index);
        ApplyExample();
    }
    // activated fires only on a choice by the user, unlike currentIndexChanged, so setting the
    // index from code never writes to the row.
    connect(Alignment, &QComboBox::activated, this, &TFormTextStyle::AlignmentChange);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormTextStyle::BitBtn4Click);
}

void TFormTextStyle::FormShow()
{
    ApplyExample();
}

void TFormTextStyle::ApplyExample()
{
    ds::Dataset *d = dataset();
    if (!d || !d->isActive())
        return;
    QFont font = Example->font();
    QColor color;
    const Qt::Alignment alignment = ApplyTextStyle(font, color, *d);
    Example->setFont(font);
    QPalette palette = Example->palette();
    // A label draws its text in the WindowText role, where the memos of the label dialog use Text.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Window, Qt::white);
    Example->setPalette(palette);
    Example->setAlignment(alignment | Qt::AlignVCenter);
}

// The index is checked against the list of values before it is used, and the field is written only
// while the row is being edited.
void TFormTextStyle::AlignmentChange(int index)
{
    ds::Dataset *d = dataset();
    if (!d || index < 0 || index >= kAlignmentValues.size())
        return;
    if (!d->isEditing())
        return;
    d->fieldByName(QStringLiteral("ALIGNMENT"))->setValue(kAlignmentValues.at(index));
    ApplyExample();
}

// All the fields are written before the sample is redrawn, because ApplyExample takes its font
// from the row and not from the argument.
void TFormTextStyle::TakeFont(const QFont &font)
{
    ds::Dataset *d = dataset();
    if (!d || !d->isEditing())
        return;
    d->fieldByName(QStringLiteral("NAMEFONT"))->setValue(font.family());
    // Stored in whole points: 10.5 becomes 11 and 8.25 becomes 8, and the sample then shows the
    // rounded size.
    d->fieldByName(QStringLiteral("SIZEFONT"))->setValue(qRound(font.pointSizeF()));
    d->fieldByName(QStringLiteral("ISBOLD"))->setValue(flag(font.bold()));
    d->fieldByName(QStringLiteral("ISITALIC"))->setValue(flag(font.italic()));
    d->fieldByName(QStringLiteral("ISUNDERLINE"))->setValue(flag(font.underline()));
    d->fieldByName(QStringLiteral("ISSTRIKEOUT"))->setValue(flag(font.strikeOut()));
    ApplyExample();
}

void TFormTextStyle::BitBtn4Click()
{
    // Opens on the sample's font, that is, on the style as the row now has it, unsaved changes
    // included.
    QFontDialog dialog(Example->font(), this);
    dialog.setObjectName(QStringLiteral("FontDlg"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted)
        TakeFont(dialog.selectedFont());
}
