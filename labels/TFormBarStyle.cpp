/*
 * Edits one row of label settings: data-bound controls write the page, label and barcode columns
 * themselves, while the bar colour sits in a plain combo box outside the binding. The constructor
 * builds the controls, lays them out and connects them, then fills the style lists, the colour and
 * the two memo previews. The three style lists share one dataset of text styles with a single
 * current row, which both the previews and the edit buttons move. BitBtn1Click copies the colour
 * into the row before it hands over to the base dialog.
 */
#include "labels/TFormBarStyle.h"

#include "data/ApplyTextStyle.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/dataset/Field.h"
#include "ui/GridColor.h"
#include "ui/TDBrSpeedButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>

namespace {

// The parent owns the box. The lower limit is fixed at 0, so callers give only the upper one: 290
// for sizes in millimetres, 10 for the column count and the width factor.
ctl::DBSpinEdit *spin(QWidget *parent, ds::DataSource *source, const char *name, const char *field,
                      int maximum)
{
    auto *edit = new ctl::DBSpinEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDataSource(source);
    edit->setDataField(QLatin1String(field));
    edit->setRange(0, maximum);
    edit->setMaximumWidth(80);
    return edit;
}

// An ampersand in the text gives an Alt shortcut that moves the focus to the control. The letters
// must differ within the dialog: "&Текст выше..." takes Т, so "Т&екст ниже..." takes Е.
QLabel *buddy(const QString &text, QWidget *control, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(control);
    return label;
}

// The row stores the style's FONTID while the list shows its NAME. The list is still without its
// dataset here; the constructor gives all three lists theirs at the end.
ctl::DBLookupCombo *styleList(QWidget *parent, ds::DataSource *source, const char *name,
                              const char *field)
{
    auto *combo = new ctl::DBLookupCombo(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setDataSource(source);
    combo->setDataField(QLatin1String(field));
    combo->setKeyField(QStringLiteral("FONTID"));
    combo->setListField(QStringLiteral("NAME"));
    combo->setMaxVisibleItems(8);
    combo->setMinimumWidth(180);
    return combo;
}

// The source passed here is that of the text styles, not of the label row: the button acts on the
// styles offered in the list beside it. Any kind other than tbaInsert gets the tip for editing.
TDBrSpeedButton *styleButton(QWidget *parent, ds::DataSource *source, const char *name,
                             TrDBAction kind)
{
    auto *button = new TDBrSpeedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setKindAction(kind);
    button->setDataSource(source);
    button->setToolTip(kind == tbaInsert ? QStringLiteral("Новый стиль текста")
                                         : QStringLiteral("Изменить стиль текста"));
    // A picture only: the tip names it to screen readers and scripts too.
    button->setAccessibleName(button->toolTip());
    return button;
}

// Stored colours are 32-bit integers: a system colour's code reads back negative.
qint64 codeOf(qint64 stored)
{
    // Going through quint32 drops the sign extension: -16777201 becomes 4278190095 (0xFF00000F),
    // while 255 stays 255. BitBtn1Click makes the opposite conversion on save.
    return qint64(quint32(stored));
}

} // namespace

TFormBarStyle::TFormBarStyle(QWidget *owner, ds::Dataset *dataset, Gender gender,
                             const QList<ds::Dataset *> &tables)
    : TFormDBBlank(owner, QStringLiteral("Стиль печати ярлыков"), tables, gender, dataset)
{
    setObjectName(QStringLiteral("FormBarStyle"));
    // value(0) gives null for an empty list instead of failing, so the methods that search the
    // text styles test the pointer first.
    m_textStyle = tables.value(0);
    m_textStyleSource.setDataset(m_textStyle);
    ds::DataSource *src = &DataSource;

    rDBEdit3 = new ctl::DBEdit(GroupBox1);
    rDBEdit3->setObjectName(QStringLiteral("rDBEdit3"));
    rDBEdit3->setDataSource(src);
    rDBEdit3->setDataField(QStringLiteral("NAME"));
    RxDBComboBox1 = new ctl::DBComboBox(GroupBox1);
    RxDBComboBox1->setObjectName(QStringLiteral("RxDBComboBox1"));
    RxDBComboBox1->setItems({QStringLiteral("Книжная"), QStringLiteral("Альбомная")});
    // Runs parallel to the captions above: "Альбомная" is second in both lists and stands for "1"
    // in ORIENTATION. A change to one list needs the same change at the same place in the other.
    RxDBComboBox1->setValues({QStringLiteral("0"), QStringLiteral("1")});
    RxDBComboBox1->setDataSource(src);
    RxDBComboBox1->setDataField(QStringLiteral("ORIENTATION"));

    auto *page = new QGroupBox(QStringLiteral("Поля страницы, мм:"), GroupBox1);
    DBSpinEdit1 = spin(page, src, "DBSpinEdit1", "TOPMARGIN", 290);
    DBSpinEdit2 = spin(page, src, "DBSpinEdit2", "LEFTMARGIN", 290);
    DBSpinEdit3 = spin(page, src, "DBSpinEdit3", "RIGHTMARGIN", 290);
    DBSpinEdit4 = spin(page, src, "DBSpinEdit4", "BOTTOMMARGIN", 290);
    // The boxes stand where the margins lie on a sheet, top above, left and right at the sides,
    // bottom below. Their places say which is which, since they have no captions.
    auto *margins = new QGridLayout(page);
    margins->addWidget(DBSpinEdit1, 0, 1);
    margins->addWidget(DBSpinEdit2, 1, 0);
    margins->addWidget(DBSpinEdit3, 1, 2);
    margins->addWidget(DBSpinEdit4, 2, 1);

    auto *labels = new QGroupBox(QStringLiteral(" Ярлыки "), GroupBox1);
    DBSpinEdit5 = spin(labels, src, "DBSpinEdit5", "NUMCOLS", 10);
    DBSpinEdit8 = spin(labels, src, "DBSpinEdit8", "HEIGHT", 290);
    DBSpinEdit9 = spin(labels, src, "DBSpinEdit9", "COLSPACE", 290);
    DBSpinEdit10 = spin(labels, src, "DBSpinEdit10", "ROWSPACE", 290);
    String1 = new ctl::DBMemo(labels);
    String1->setObjectName(QStringLiteral("String1"));
    String1->setDataSource(src);
    String1->setDataField(QStringLiteral("STRING1"));
    // A bar that is always shown keeps the text area's width the same whether or not the text
    // overflows, so lines do not rewrap when it would appear.
    String1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    String2 = new ctl::DBMemo(labels);
    String2->setObjectName(QStringLiteral("String2"));
    String2->setDataSource(src);
    String2->setDataField(QStringLiteral("STRING2"));
    String2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RxDBLookupCombo1 = styleList(labels, src, "RxDBLookupCombo1", "FONT1");
    DBActionButton3 = styleButton(labels, &m_textStyleSource, "DBActionButton3", tbaInsert);
    DBActionButton4 = styleButton(labels, &m_textStyleSource, "DBActionButton4", tbaEdit);
    RxDBLookupCombo2 = styleList(labels, src, "RxDBLookupCombo2", "FONT2");
    DBActionButton1 = styleButton(labels, &m_textStyleSource, "DBActionButton1", tbaInsert);
    DBActionButton2 = styleButton(labels, &m_textStyleSource, "DBActionButton2", tbaEdit);
    // Four columns: the first two rows hold pairs of caption and number. Below them each memo
    // spans the left pair of columns and its style list, with the two buttons, the right pair.
    auto *grid = new QGridLayout(labels);
    grid->addWidget(buddy(QStringLiteral("&Количество колонок:"), DBSpinEdit5, labels), 0, 0);
    grid->addWidget(DBSpinEdit5, 0, 1);
    grid->addWidget(buddy(QStringLiteral("&Высота, мм:"), DBSpinEdit8, labels), 0, 2);
    grid->addWidget(DBSpinEdit8, 0, 3);
    grid->addWidget(buddy(QStringLiteral("&Расстояние между колонками, мм:"), DBSpinEdit9, labels),
                    1, 0);
    grid->addWidget(DBSpinEdit9, 1, 1);
    grid->addWidget(buddy(QStringLiteral("между строками, мм:"), DBSpinEdit10, labels), 1, 2);
    grid->addWidget(DBSpinEdit10, 1, 3);
    grid->addWidget(buddy(QStringLiteral("&Текст выше штрих-кода:"), String1, labels), 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Стили текста:"), labels), 2, 2, 1, 2);
    grid->addWidget(String1, 3, 0, 1, 2);
    auto *font1 = new QHBoxLayout;
    font1->addWidget(RxDBLookupCombo1, 1);
    font1->addWidget(DBActionButton3);
    font1->addWidget(DBActionButton4);
    // Keeps the list and its buttons level with the top of the memo; without it they would stand
    // in the middle of the memo's height.
    grid->addLayout(font1, 3, 2, 1, 2, Qt::AlignTop);
    grid->addWidget(buddy(QStringLiteral("Т&екст ниже штрих-кода:"), String2, labels), 4, 0, 1, 2);
    grid->addWidget(String2, 5, 0, 1, 2);
    auto *font2 = new QHBoxLayout;
    font2->addWidget(RxDBLookupCombo2, 1);
    font2->addWidget(DBActionButton1);
    font2->addWidget(DBActionButton2);
    grid->addLayout(font2, 5, 2, 1, 2, Qt::AlignTop);

    auto *bars = new QGroupBox(QStringLiteral(" Штрих-код "), GroupBox1);
    RxDBComboBox2 = new ctl::DBComboBox(bars);
    RxDBComboBox2->setObjectName(QStringLiteral("RxDBComboBox2"));
    RxDBComboBox2->setItems({QStringLiteral("Код 39"), QStringLiteral("Код 128 A"),
                             QStringLiteral("Код 128 B"), QStringLiteral("Код 128 C"),
                             QStringLiteral("Код 25"), QStringLiteral("Codabar"),
                             QStringLiteral("EAN 8"), QStringLiteral("EAN 13"),
                             QStringLiteral("UPC A"), QStringLiteral("UPC E")});
    // Paired with the captions by position, not by any order of the codes: "Код 128 B" is third
    // and stores "1282", "Codabar" is sixth and stores "0". A new symbology has to go to the same
    // place in both lists.
    RxDBComboBox2->setValues({QStringLiteral("39"), QStringLiteral("1281"), QStringLiteral("1282"),
                              QStringLiteral("1283"), QStringLiteral("25"), QStringLiteral("0"),
                              QStringLiteral("8"), QStringLiteral("13"), QStringLiteral("1"),
                              QStringLiteral("5")});
    RxDBComboBox2->setDataSource(src);
    RxDBComboBox2->setDataField(QStringLiteral("BARTYPE"));
    DBSpinEdit11 = spin(bars, src, "DBSpinEdit11", "BARWIDTHCOEF", 10);
    DBSpinEdit12 = spin(bars, src, "DBSpinEdit12", "BARHEIGHT", 290);
    // A plain combo box with no data source: each item carries its colour code as item data.
    // Choosing a colour therefore leaves the row untouched until BitBtn1Click.
    BarColor = new QComboBox(bars);
    BarColor->setObjectName(QStringLiteral("BarColor"));
    for (const gridcolor::NamedColor &c : gridcolor::ColorList())
        BarColor->addItem(c.caption, c.code);
    DBCheckBox1 = new ctl::DBCheckBox(QStringLiteral("Показывать цифровой код"), bars);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setValueChecked(QStringLiteral("1"));
    DBCheckBox1->setValueUnchecked(QStringLiteral("0"));
    DBCheckBox1->setDataSource(src);
    DBCheckBox1->setDataField(QStringLiteral("SHOWCODE"));
    RxDBLookupCombo3 = styleList(bars, src, "RxDBLookupCombo3", "CODEFONT");
    DBrSpeedButton2 = styleButton(bars, &m_textStyleSource, "DBrSpeedButton2", tbaInsert);
    DBrSpeedButton1 = styleButton(bars, &m_textStyleSource, "DBrSpeedButton1", tbaEdit);
    auto *barGrid = new QGridLayout(bars);
    barGrid->addWidget(buddy(QStringLiteral("Т&ип:"), RxDBComboBox2, bars), 0, 0);
    barGrid->addWidget(RxDBComboBox2, 0, 1);
    barGrid->addWidget(buddy(QStringLiteral("&Увеличение по ширине:"), DBSpinEdit11, bars), 1, 0);
    barGrid->addWidget(DBSpinEdit11, 1, 1);
    barGrid->addWidget(buddy(QStringLiteral("В&ысота, мм:"), DBSpinEdit12, bars), 2, 0);
    barGrid->addWidget(DBSpinEdit12, 2, 1);
    barGrid->addWidget(buddy(QStringLiteral("&Цвет:"), BarColor, bars), 0, 2);
    barGrid->addWidget(BarColor, 0, 3);
    barGrid->addWidget(DBCheckBox1, 1, 2, 1, 2);
    barGrid->addWidget(buddy(QStringLiteral("Стиль текста:"), RxDBLookupCombo3, bars), 2, 2);
    auto *codeFont = new QHBoxLayout;
    codeFont->addWidget(RxDBLookupCombo3, 1);
    codeFont->addWidget(DBrSpeedButton2);
    codeFont->addWidget(DBrSpeedButton1);
    barGrid->addLayout(codeFont, 2, 3);

    auto *top = new QGridLayout;
    top->addWidget(buddy(QStringLiteral("&Название:"), rDBEdit3, GroupBox1), 0, 0);
    top->addWidget(rDBEdit3, 0, 1);
    top->addWidget(buddy(QStringLiteral("&Ориентация:"), RxDBComboBox1, GroupBox1), 1, 0);
    top->addWidget(RxDBComboBox1, 1, 1);
    top->addWidget(page, 0, 2, 3, 1);
    GroupLayout->addLayout(top);
    GroupLayout->addWidget(labels);
    GroupLayout->addWidget(bars);

    // The insert button comes first, the edit button second. The numbers in the names do not
    // follow the fields: buttons 3 and 4 serve FONT1, 1 and 2 serve FONT2, and for CODEFONT button
    // 2 inserts and button 1 edits.
    setUpTextStyleButtons(DBActionButton3, DBActionButton4, "FONT1");
    setUpTextStyleButtons(DBActionButton1, DBActionButton2, "FONT2");
    setUpTextStyleButtons(DBrSpeedButton2, DBrSpeedButton1, "CODEFONT");
    // Connected only after both memos exist, because the handlers pass them on to previewMemo,
    // which uses them without a test. The third list has no handler: the digits' style has no memo
    // to show it in.
    connect(RxDBLookupCombo1, &ctl::DBLookupCombo::keyValueChanged, this,
            [this](const QVariant &) { RxDBLookupCombo1Change(); });
    connect(RxDBLookupCombo2, &ctl::DBLookupCombo::keyValueChanged, this,
            [this](const QVariant &) { RxDBLookupCombo2Change(); });

    // On activation: the lists over the text styles, the colour, the previews.
    for (ctl::DBLookupCombo *list : {RxDBLookupCombo1, RxDBLookupCombo2, RxDBLookupCombo3})
        list->setListDataset(m_textStyle);
    // The colour is loaded by hand, as no binding does it. The search compares the unsigned code
    // with the items' data, so the stored value has to pass through codeOf first.
    if (ds::Dataset *d = this->dataset()) {
        const qint64 code = codeOf(d->fieldByName(QStringLiteral("BARCOLOR"))->asLargeInt());
        int index = BarColor->findData(code);
        if (index < 0) {
            // A colour outside the list becomes an item of its own. Otherwise nothing would be
            // selected, chosenColor would give 0 and saving would replace the row's colour.
            BarColor->addItem(gridcolor::ColorToString(code), code);
            index = BarColor->count() - 1;
        }
        BarColor->setCurrentIndex(index);
    }
    RxDBLookupCombo1Change();
    RxDBLookupCombo2Change();
}

// Repeats the previews of the constructor, since previewMemo leaves a memo as it was while either
// dataset is closed.
void TFormBarStyle::FormShow()
{
    RxDBLookupCombo1Change();
    RxDBLookupCombo2Change();
}

// Only the edit button needs the right style row before it works, so only its click is tied to
// locateTextStyle. The lambda keeps the bare fontField pointer, so the text must outlive the form,
// as the string literals passed by the constructor do.
void TFormBarStyle::setUpTextStyleButtons(TDBrSpeedButton *insert, TDBrSpeedButton *edit,
                                          const char *fontField)
{
    connect(edit, &QToolButton::clicked, this, [this, fontField] { locateTextStyle(fontField); });
    // Both memos are redrawn whichever button was used: FONT1 and FONT2 may name the same style,
    // and an edit from the CODEFONT buttons can change it too.
    const auto after = [this](QObject *) {
        RxDBLookupCombo1Change();
        RxDBLookupCombo2Change();
    };
    edit->setOnAfterAction(after);
    insert->setOnAfterAction(after);
}

// Needed because the previews move the shared row. With FONT1 = 3 and FONT2 = 7 a refresh of both
// leaves the text styles on 7, so an edit started beside the first list has to go back to 3.
void TFormBarStyle::locateTextStyle(const char *fontField)
{
    ds::Dataset *d = dataset();
    if (!d || !m_textStyle || !m_textStyle->isActive())
        return;
    const QVariant id = d->fieldByName(QLatin1String(fontField))->value();
    if (id.isValid() && !id.isNull())
        m_textStyle->locate(QStringLiteral("FONTID"), id);
}

// Finds the style that the field names and puts its font, colour and alignment on the memo. It
// moves the current row of m_textStyle and does not put it back. On an early return the memo keeps
// its former look.
void TFormBarStyle::previewMemo(ctl::DBMemo *memo, const char *fontField)
{
    ds::Dataset *d = dataset();
    if (!d || !d->isActive() || !m_textStyle || !m_textStyle->isActive())
        return;
    const QVariant id = d->fieldByName(QLatin1String(fontField))->value();
    // The search is part of the test because ApplyTextStyle is handed the dataset, not an id: the
    // wanted style has to be the current row by then.
    if (!id.isValid() || id.isNull() || !m_textStyle->locate(QStringLiteral("FONTID"), id))
        return;
    QFont font = memo->font();
    QColor color;
    // The font and the colour come back through the reference arguments, the alignment as the
    // result.
    const Qt::Alignment alignment = ApplyTextStyle(font, color, *m_textStyle);
    memo->setFont(font);
    // Copied, changed in one role and set back, so that the memo's other colours stay.
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Text, color);
    memo->setPalette(palette);
    // Every line aligned as the label prints it.
    QTextOption option = memo->document()->defaultTextOption();
    // The option is read first, so its wrap mode and tab stops survive. It belongs to the
    // document, so lines typed later follow it too.
    option.setAlignment(alignment);
    memo->document()->setDefaultTextOption(option);
    // A dynamic property, readable by its name from outside the class without a member for it; the
    // flags are stored as a plain int.
    memo->setProperty("labelAlignment", int(alignment));
}

// Serves both as the list's handler and as a plain refresh, so it must be harmless to repeat. It
// reads FONT1 from the row, not from the signal's argument: a new choice shows once the field
// holds it.
void TFormBarStyle::RxDBLookupCombo1Change()
{
    previewMemo(String1, "FONT1");
}

// Wherever both previews run, this one comes second, so the text styles are left on the style of
// FONT2 if it was found.
void TFormBarStyle::RxDBLookupCombo2Change()
{
    previewMemo(String2, "FONT2");
}

// With nothing selected the item data is an invalid QVariant, which converts to 0. A system colour
// comes out as a large positive number and must be narrowed before it is stored.
qint64 TFormBarStyle::chosenColor() const
{
    return BarColor->currentData().toLongLong();
}

// The colour has to be in the row before the base handler runs, or the save would miss it. The
// casts undo codeOf: 4278190095 becomes -16777201 and 255 stays 255. A row that is not being
// edited is left alone.
void TFormBarStyle::BitBtn1Click()
{
    ds::Dataset *d = dataset();
    if (d && d->isEditing())
        // The column holds 32 bits: a system colour's code is stored with its sign.
        d->fieldByName(QStringLiteral("BARCOLOR"))
            ->setValue(qint64(qint32(quint32(chosenColor()))));
    TFormDBBlank::BitBtn1Click();
}
