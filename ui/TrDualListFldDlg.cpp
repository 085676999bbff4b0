/*
 * Runs the dialog in which the user picks, orders and styles the grid's columns: hidden fields on
 * the left, visible columns on the right. Edits go straight to the grid, not at OK, and no code
 * here puts the old columns back on Cancel. Row i of DstList stands for grid column i, so each
 * move changes both. While m_loading is set, values written into the controls are not sent back to
 * the grid. Moves end by refreshing the buttons, and those that change the number of columns also
 * refresh the limit for fixed columns.
 */
#include "ui/TrDualListFldDlg.h"
#include "platform/errors/ErrorBoundary.h"

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"
#include "platform/help/Help.h"
#include "ui/GridColor.h"
#include "ui/TrDBGrid.h"
#include "ui/TrFieldListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds the field name of a list entry. The visible text is a title the user can edit, so it
// cannot identify the field.
constexpr int kFieldNameRole = Qt::UserRole + 1;

QToolButton *arrowButton(const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setMinimumSize(28, 24);
    return b;
}

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // A pen of one pixel draws a rectangle one larger than its size, so 15 by 11 frames the full
    // 16 by 12 pixmap.
    p.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

TrDualListFldDlg::TrDualListFldDlg(TrDBGrid *grid, int excludeTag, bool customInEffect,
                                   QWidget *parent)
    : QDialog(parent), m_grid(grid), m_excludeTag(excludeTag)
{
    setObjectName(QStringLiteral("rDualListFldDlg"));
    setWindowTitle(QStringLiteral("Настройка столбцов таблицы"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    help::SetHelpFile(this, QStringLiteral("DERIVO.HLP"));
    help::SetHelpContext(this, kHelpContext);

    SrcList = new TrFieldListBox(this);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    DstList = new TrFieldListBox(this);
    DstList->setObjectName(QStringLiteral("DstList"));
    // Each list has to know the other, so they are paired only once both exist.
    SrcList->setPartner(DstList);
    DstList->setPartner(SrcList);
    IncludeBtn = arrowButton(QStringLiteral(">"), this);
    IncAllBtn = arrowButton(QStringLiteral(">>"), this);
    ExcludeBtn = arrowButton(QStringLiteral("<"), this);
    ExAllBtn = arrowButton(QStringLiteral("<<"), this);
    UpBtn = arrowButton(QStringLiteral("↑"), this);
    DownBtn = arrowButton(QStringLiteral("↓"), this);

    Props = new QGroupBox(QStringLiteral("Свойства:"), this);
    DisplayName = new QLineEdit(Props);
    AlignBox = new QComboBox(Props);
    AlignBox->addItems({QStringLiteral("По левому краю"), QStringLiteral("По правому краю"),
                        QStringLiteral("По центру")});
    ColWidth = new QSpinBox(Props);
    // The spin box clamps what it is given: a column of 130 characters shows as 100. Loading such
    // a column does not narrow it, because m_loading blocks the write.
    ColWidth->setRange(0, 100);
    ColorBox = new QComboBox(Props);
    // The colour code is stored as item data, so loadProperties() and colorChosen() work with
    // codes and not with positions in the list.
    for (const gridcolor::NamedColor &c : gridcolor::ColorList())
        ColorBox->addItem(swatch(gridcolor::ColorFromCode(c.code, palette())), c.caption, c.code);
    FontPanel = new QLabel(QStringLiteral("AaBbАаБб"), Props);
    FontPanel->setFrameShape(QFrame::StyledPanel);
    FontPanel->setAlignment(Qt::AlignCenter);
    FontPanel->setMinimumHeight(32);
    FontBtn = new QPushButton(QStringLiteral("&Шрифт"), Props);
    FixedSpin = new QSpinBox(this);
    // Stays at zero until updateFixedRange() knows the number of visible columns.
    FixedSpin->setRange(0, 0);
    RowSelect = new QCheckBox(QStringLiteral("&Подсвечивать всю строку"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    DefaultBtn = new QPushButton(QStringLiteral("Восстановить ис&ходные значения"), this);
    HelpBtn = new QPushButton(QStringLiteral("Справка"), this);
    // An auto-default button becomes the default one when it gets the focus; without this, Enter
    // on one of these would press it instead of OK.
    for (QPushButton *b : {CancelBtn, DefaultBtn, HelpBtn, FontBtn})
        b->setAutoDefault(false);

    // ---- layout
    auto *srcLabel = new QLabel(QStringLiteral("Списо&к столбцов:"), this);
    srcLabel->setBuddy(SrcList);
    auto *dstLabel = new QLabel(QStringLiteral("Ви&димые столбцы:"), this);
    dstLabel->setBuddy(DstList);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QToolButton *b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        moves->addWidget(b);
    moves->addStretch();
    auto *order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(UpBtn);
    order->addWidget(DownBtn);
    order->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(srcLabel, 0, 0);
    lists->addWidget(dstLabel, 0, 2);
    lists->addWidget(SrcList, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(DstList, 1, 2);
    lists->addLayout(order, 1, 3);

    auto *form = new QFormLayout(Props);
    form->addRow(QStringLiteral("&Название:"), DisplayName);
    form->addRow(QStringLiteral("&Выравнивание:"), AlignBox);
    form->addRow(QStringLiteral("Ш&ирина в символах:"), ColWidth);
    form->addRow(QStringLiteral("Цвет &фона:"), ColorBox);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(FontPanel, 1);
    fontRow->addWidget(FontBtn);
    form->addRow(fontRow);

    auto *fixedRow = new QHBoxLayout;
    auto *fixedLabel = new QLabel(QStringLiteral("&Зафиксировать"), this);
    fixedLabel->setBuddy(FixedSpin);
    fixedRow->addWidget(fixedLabel);
    fixedRow->addWidget(FixedSpin);
    fixedRow->addWidget(new QLabel(QStringLiteral("столбца(ов)"), this));
    fixedRow->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DefaultBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto *main = new QVBoxLayout(this);
    main->addLayout(lists, 1);
    main->addWidget(Props);
    main->addLayout(fixedRow);
    main->addWidget(RowSelect);
    main->addLayout(buttons);

    // ---- help contexts
    const std::pair<QWidget *, int> contexts[] = {
        {SrcList, 10501},  {IncludeBtn, 10502}, {IncAllBtn, 10503},  {ExcludeBtn, 10504},
        {ExAllBtn, 10505}, {DstList, 10506},    {Props, 10509},      {DisplayName, 10510},
        {AlignBox, 10511}, {ColWidth, 10512},   {ColorBox, 10513},   {FontPanel, 10514},
        {FontBtn, 10515},  {FixedSpin, 10516},  {DefaultBtn, 10517}, {RowSelect, 10518},
        {OKBtn, 10530},    {CancelBtn, 10531}};
    for (const auto &[widget, context] : contexts)
        help::SetHelpContext(widget, context);

    // ---- behaviour
    connect(IncludeBtn, &QToolButton::clicked, this, &TrDualListFldDlg::includeSelected);
    connect(IncAllBtn, &QToolButton::clicked, this, &TrDualListFldDlg::includeAll);
    connect(ExcludeBtn, &QToolButton::clicked, this, &TrDualListFldDlg::excludeSelected);
    connect(ExAllBtn, &QToolButton::clicked, this, &TrDualListFldDlg::excludeAll);
    connect(UpBtn, &QToolButton::clicked, this, &TrDualListFldDlg::moveUp);
    connect(DownBtn, &QToolButton::clicked, this, &TrDualListFldDlg::moveDown);
    // A drop from the other list runs the same code as the arrow button, so dragged entries reach
    // the grid in the same way.
    connect(DstList, &TrFieldListBox::droppedFromPartner, this, &TrDualListFldDlg::includeSelected);
    connect(SrcList, &TrFieldListBox::droppedFromPartner, this, &TrDualListFldDlg::excludeSelected);
    // The properties belong to a visible column, so they are disabled in the source list and
    // enabled again in the other one.
    connect(SrcList, &TrFieldListBox::entered, this, [this] { setPropertiesEnabled(false); });
    connect(DstList, &TrFieldListBox::entered, this, [this] { setPropertiesEnabled(true); });
    connect(DstList, &QListWidget::currentRowChanged, this, [this] {
        loadProperties();
        updateButtons();
    });
    connect(DisplayName, &QLineEdit::textEdited, this, &TrDualListFldDlg::titleEdited);
    connect(AlignBox, &QComboBox::activated, this, &TrDualListFldDlg::alignmentChosen);
    // valueChanged is also emitted when code sets the value, unlike textEdited and activated. This
    // is why widthChanged() and the two lambdas below depend on m_loading.
    connect(ColWidth, &QSpinBox::valueChanged, this, &TrDualListFldDlg::widthChanged);
    connect(ColorBox, &QComboBox::activated, this, &TrDualListFldDlg::colorChosen);
    connect(FontBtn, &QPushButton::clicked, this, &TrDualListFldDlg::chooseFont);
    connect(FixedSpin, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_loading)
            m_grid->setFixedCols(value);
    });
    connect(RowSelect, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            m_grid->setRowSelect(on);
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Only closes the dialog with a result of its own; the defaults are not restored here.
    connect(DefaultBtn, &QPushButton::clicked, this, [this] { done(DefaultsResult); });
    connect(HelpBtn, &QPushButton::clicked, this, GuardedSlot([this] { help::ShowHelpFor(this); }));

    fillLists();
    // The button for the defaults is of use only when the caller says that custom settings are in
    // effect.
    DefaultBtn->setEnabled(customInEffect);
    updateButtons();
    updateFixedRange();
}

int TrDualListFldDlg::fixedCount() const
{
    return FixedSpin->value();
}

// Rebuilds both lists from the grid's present columns. A field goes to the left list when it has
// no column and does not carry the excluded tag; without a dataset that list stays empty.
void TrDualListFldDlg::fillLists()
{
    DstList->clear();
    SrcList->clear();
    for (const TrDBGridColumn &c : m_grid->columns()) {
        auto *item = new QListWidgetItem(c.title, DstList);
        item->setData(kFieldNameRole, c.fieldName);
    }
    ds::Dataset *d = m_grid->dataset();
    if (!d)
        return;
    for (const ds::Field *f : d->fields())
        if (f->tag() != m_excludeTag && m_grid->columnOfField(f->name()) < 0)
            addSource(f->name());
    sortSource();
}

// Appends without sorting, so callers run sortSource() after their last entry. A name the dataset
// does not know, or a field with the excluded tag, is dropped silently.
void TrDualListFldDlg::addSource(const QString &fieldName)
{
    ds::Dataset *d = m_grid->dataset();
    const ds::Field *f = d ? d->findField(fieldName) : nullptr;
    if (!f || f->tag() == m_excludeTag)
        return;
    // The field's own label is used, so a title the user typed for the column is lost once the
    // column is excluded.
    auto *item = new QListWidgetItem(f->displayLabel(), SrcList);
    item->setData(kFieldNameRole, f->name());
}

void TrDualListFldDlg::sortSource()
{
    SrcList->sortItems(Qt::AscendingOrder);
}

void TrDualListFldDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows keep the selection as it is; the first row is chosen only once.
    if (m_activated)
        return;
    m_activated = true;
    // The first visible column is selected and its properties shown.
    if (DstList->count() > 0) {
        DstList->setCurrentRow(0);
        DstList->setFocus();
    }
    loadProperties();
    updateFixedRange();
    updateButtons();
}

// ---------------------------------------------------------------- moving entries

void TrDualListFldDlg::includeSelected()
{
    const QList<int> rows = SrcList->selectedRows();
    if (rows.isEmpty())
        return;
    ds::Dataset *d = m_grid->dataset();
    // From the last selected to the first: several arrive in reverse order.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        QListWidgetItem *item = SrcList->takeItem(rows[i]);
        const QString name = item->data(kFieldNameRole).toString();
        TrDBGridColumn c = m_grid->defaultColumn(d ? d->findField(name) : nullptr);
        // Name and title come from the entry and replace those of the default column, so they are
        // also set when the field is not found.
        c.fieldName = name;
        c.title = item->text();
        m_grid->addColumn(c);
        // The entry goes to the end of the list, where the grid's new column has to be as well for
        // rows and columns to agree.
        auto *moved = new QListWidgetItem(item->text(), DstList);
        moved->setData(kFieldNameRole, name);
        delete item;
    }
    // rows.first() is the place of the topmost entry moved, and the selection returns there.
    afterMove(SrcList, rows.first());
}

void TrDualListFldDlg::includeAll()
{
    SrcList->selectAll();
    const int n = SrcList->count();
    ds::Dataset *d = m_grid->dataset();
    // Runs forwards, so the columns keep the order of the source list, unlike in
    // includeSelected(). Entries are only read here; clear() deletes them afterwards.
    for (int i = 0; i < n; ++i) {
        QListWidgetItem *item = SrcList->item(i);
        const QString name = item->data(kFieldNameRole).toString();
        TrDBGridColumn c = m_grid->defaultColumn(d ? d->findField(name) : nullptr);
        c.fieldName = name;
        c.title = item->text();
        m_grid->addColumn(c);
        auto *moved = new QListWidgetItem(item->text(), DstList);
        moved->setData(kFieldNameRole, name);
    }
    SrcList->clear();
    afterMove(SrcList, 0);
}

void TrDualListFldDlg::excludeSelected()
{
    const QList<int> rows = DstList->selectedRows();
    if (rows.isEmpty())
        return;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        QListWidgetItem *item = DstList->takeItem(rows[i]);
        // The same number serves list and grid, because both had equal rows before this step.
        // Working backwards keeps the lower numbers right.
        m_grid->removeColumn(rows[i]);
        addSource(item->data(kFieldNameRole).toString());
        delete item;
    }
    sortSource();
    afterMove(DstList, rows.first());
}

void TrDualListFldDlg::excludeAll()
{
    // The grid is emptied first, since fillLists() reads its columns: DstList ends up empty and
    // the fields return to the source list.
    m_grid->setColumns({});
    fillLists();
    m_loading = true;
    FixedSpin->setValue(0);
    m_loading = false;
    // The grid is told directly, because the spin box is muted here and would emit nothing if it
    // already stood at 0.
    m_grid->setFixedCols(0);
    afterMove(DstList, 0);
}

void TrDualListFldDlg::afterMove(TrFieldListBox *from, int firstRow)
{
    from->setFocus();
    const int n = from->count();
    if (n > 0) {
        from->clearSelection();
        // Selects the entry that moved up into the gap, or the last one. If rows 3 and 4 of five
        // were taken, three remain and row 2 is selected.
        from->setCurrentRow(firstRow < n ? firstRow : n - 1);
    }
    // Comes after the row is set, because setPropertiesEnabled() checks the current column.
    setPropertiesEnabled(from == DstList);
    updateButtons();
    updateFixedRange();
}

void TrDualListFldDlg::moveUp()
{
    const int row = DstList->currentRow();
    if (row <= 0)
        return;
    // The grid changes before the list, so that properties loaded when the current entry is taken
    // out already follow the new order.
    m_grid->moveColumn(row, row - 1);
    // takeItem() hands the entry over and insertItem() gives it back to the list, so its field
    // name survives the move.
    QListWidgetItem *item = DstList->takeItem(row);
    DstList->insertItem(row - 1, item);
    DstList->clearSelection();
    DstList->setCurrentRow(row - 1);
    updateButtons();
}

void TrDualListFldDlg::moveDown()
{
    const int row = DstList->currentRow();
    // Stops without a current row and at the last one: with four entries, row 3 cannot go further
    // down.
    if (row < 0 || row >= DstList->count() - 1)
        return;
    m_grid->moveColumn(row, row + 1);
    QListWidgetItem *item = DstList->takeItem(row);
    DstList->insertItem(row + 1, item);
    DstList->clearSelection();
    DstList->setCurrentRow(row + 1);
    updateButtons();
}

void TrDualListFldDlg::updateButtons()
{
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
    ExAllBtn->setEnabled(DstList->count() > 0);
    const int row = DstList->currentRow();
    UpBtn->setEnabled(row > 0);
    DownBtn->setEnabled(row >= 0 && row < DstList->count() - 1);
}

void TrDualListFldDlg::updateFixedRange()
{
    // At least one column stays free to scroll: five visible columns allow 4 fixed ones, while one
    // or none allows 0 and disables the box.
    const int maximum = qMax(0, DstList->count() - 1);
    FixedSpin->setMaximum(maximum); // a smaller maximum lowers the value, and the grid's count
    FixedSpin->setEnabled(maximum > 0);
}

// ---------------------------------------------------------------- properties

int TrDualListFldDlg::currentColumn() const
{
    const int row = DstList->currentRow();
    // Also compares with the grid, because for a moment the list can hold more rows than it has
    // columns, as when excludeAll() empties the grid before the list is cleared.
    return row >= 0 && row < m_grid->columnCount() ? row : -1;
}

int TrDualListFldDlg::charWidth(const QFont &font) const
{
    // The unit for widths in characters is the letter "a" in the column's font. It is at least 1,
    // because loadProperties() divides by it.
    return qMax(1, QFontMetrics(font).horizontalAdvance(QLatin1Char('a')));
}

void TrDualListFldDlg::setPropertiesEnabled(bool enabled)
{
    Props->setEnabled(enabled && currentColumn() >= 0);
}

void TrDualListFldDlg::loadProperties()
{
    // Setting the spin boxes and the check box below emits their signals at once; the flag keeps
    // them from changing the grid.
    m_loading = true;
    const int i = currentColumn();
    if (i >= 0) {
        const TrDBGridColumn c = m_grid->column(i);
        DisplayName->setText(c.title);
        // The positions match the order in which AlignBox was filled and are mapped back in
        // alignmentChosen(). An alignment that is neither right nor centred shows as left.
        AlignBox->setCurrentIndex((c.alignment & Qt::AlignRight)     ? 1
                                  : (c.alignment & Qt::AlignHCenter) ? 2
                                                                     : 0);
        int colour = ColorBox->findData(c.color);
        if (colour < 0) {
            // A colour missing from the list is appended with its own code, so findData() finds it
            // the next time.
            ColorBox->addItem(swatch(gridcolor::ColorFromCode(c.color, palette())),
                              gridcolor::ColorToString(c.color), c.color);
            colour = ColorBox->count() - 1;
        }
        ColorBox->setCurrentIndex(colour);
        FontPanel->setFont(c.font);
        QPalette p = FontPanel->palette();
        p.setColor(QPalette::WindowText, gridcolor::ColorFromCode(c.fontColor, palette()));
        p.setColor(QPalette::Window, gridcolor::ColorFromCode(c.color, palette()));
        // A label does not normally fill its background, so the Window colour set above would not
        // show without this.
        FontPanel->setAutoFillBackground(true);
        FontPanel->setPalette(p);
        // The width is stored in pixels and shown in characters: 100 pixels with an "a" of 7 is
        // 14.29, shown as 14.
        ColWidth->setValue(qRound(double(c.width) / charWidth(c.font)));
    }
    FixedSpin->setValue(m_grid->fixedCols());
    RowSelect->setChecked(m_grid->rowSelect());
    Props->setEnabled(i >= 0);
    m_loading = false;
}

void TrDualListFldDlg::titleEdited(const QString &text)
{
    const int i = currentColumn();
    if (m_loading || i < 0)
        return;
    // The changes are made on a copy and reach the grid only through setColumn(); the other
    // property handlers work the same way.
    TrDBGridColumn c = m_grid->column(i);
    c.title = text;
    m_grid->setColumn(i, c);
    // Only the visible text follows the new title; the stored field name stays, so the entry can
    // still be moved.
    DstList->item(i)->setText(text);
}

void TrDualListFldDlg::alignmentChosen(int index)
{
    const int i = currentColumn();
    if (m_loading || i < 0)
        return;
    TrDBGridColumn c = m_grid->column(i);
    c.alignment = index == 1 ? Qt::AlignRight : index == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    m_grid->setColumn(i, c);
}

void TrDualListFldDlg::widthChanged(int chars)
{
    const int i = currentColumn();
    if (m_loading || i < 0)
        return;
    TrDBGridColumn c = m_grid->column(i);
    const int a = charWidth(c.font);
    const int width = chars * a;
    // Only a change of more than one character changes the width.
    if (qAbs(width - c.width) > a) {
        c.width = width;
        m_grid->setColumn(i, c);
    }
}

void TrDualListFldDlg::colorChosen(int index)
{
    const int i = currentColumn();
    if (m_loading || i < 0 || index < 0)
        return;
    TrDBGridColumn c = m_grid->column(i);
    c.color = ColorBox->itemData(index).toLongLong();
    m_grid->setColumn(i, c);
    // Shows the new background in the font sample, which is painted only by loadProperties().
    loadProperties();
}

void TrDualListFldDlg::chooseFont()
{
    const int i = currentColumn();
    if (i < 0)
        return;
    TrDBGridColumn c = m_grid->column(i);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, c.font, this);
    // On Cancel the column is left untouched.
    if (!ok)
        return;
    c.font = font;
    m_grid->setColumn(i, c);
    // The width in pixels stays, but its value in characters depends on the font: 140 pixels are
    // 20 characters with an "a" of 7 and 14 with one of 10.
    loadProperties();
}
