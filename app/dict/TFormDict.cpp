/*
 * Rearranges the inherited window into two panes, a tree of reference tables and the grid for the
 * chosen one. Each tree item carries an index into m_tables, which is filled in the same loop. A
 * selection change looks up that index and swaps the dataset of the inherited DataSource. The
 * tables are members of the TDM1 passed in and are only pointed to, so that object must outlive
 * the window's use of them.
 */
#include "app/dict/TFormDict.h"

#include "app/shell/TMainFormMDI.h"
#include "data/TDM1.h"
#include "platform/resources/PictureStrip.h"
#include "ui/FormKit.h"

#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const int kTableRole = Qt::UserRole + 1;

// A strip that cannot be loaded is logged and gives a null icon, so a missing picture does not
// stop the window from opening.
QIcon stripIcon(const QString &strip, int index)
{
    try {
        return resources::PictureStrip::load(strip).icon(index);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return QIcon();
    }
}

} // namespace

TFormDict::TFormDict(QWidget *owner, TDM1 &dm) : TFormMDI(owner, QStringLiteral("R_DICT"))
{
    setObjectName(QStringLiteral("FormDict"));
    setWindowTitle(QStringLiteral("Справочники"));
    if (QRDBGridReport1)
        QRDBGridReport1->setProperty("PageMarginsMm", 10.0);

    // The layout must let go of the grid before the splitter takes its place. removeWidget leaves
    // the grid's parent unchanged, so the grid is moved to the right pane further down.
    ContentLayout->removeWidget(DBGrid1);
    Splitter1 = new QSplitter(Qt::Horizontal, Content);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    ContentLayout->addWidget(Splitter1);

    auto *left = new QWidget(Splitter1);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    Panel3 = NewHeading(QStringLiteral(" Разделы"), left);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    TreeView1 = new QTreeWidget(left);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftLayout->addWidget(Panel3);
    leftLayout->addWidget(TreeView1, 1);

    auto *right = new QWidget(Splitter1);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    Panel4 = NewHeading(QString(), right);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    DBGrid1->setParent(right);
    rightLayout->addWidget(Panel4);
    rightLayout->addWidget(DBGrid1, 1);
    Splitter1->addWidget(left);
    Splitter1->addWidget(right);
    // Only the right pane has a stretch factor, so extra width goes to the grid.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({160, 400});

    const QIcon section = stripIcon(QStringLiteral("TREE_DEFAULT"), 0);
    const QIcon sectionOpen = stripIcon(QStringLiteral("TREE_DEFAULT"), 1);
    const QIcon font = stripIcon(QStringLiteral("FONTS"), 0);
    const struct
    {
        const char *text;
        ds::Dataset *table;
        bool font;
    } nodes[] = {
        {"Операции", &dm.Operation, false},        {"Отделы", &dm.Depart, false},
        {"Единицы измерения", &dm.Measure, false}, {"Производители", &dm.Producer, false},
        {"Стили текста", &dm.TextStyle, true},     {"Стили ярлыков", &dm.BarStyle, false},
    };
    for (const auto &n : nodes) {
        auto *item = new QTreeWidgetItem(TreeView1, {QString::fromUtf8(n.text)});
        // Read before the table is appended below, the size is this node's own index: 0 for the
        // first node, 5 for the last.
        item->setData(0, kTableRole, int(m_tables.size()));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (n.font) {
            item->setIcon(0, font);
        } else {
            QIcon icon = section;
            if (!sectionOpen.isNull())
                icon.addPixmap(sectionOpen.pixmap(16), QIcon::Selected);
            item->setIcon(0, icon);
        }
        m_tables << n.table;
    }
    // Nothing is chosen at first: the grid stays empty and the data commands disabled.
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
    // A node is chosen when it is selected (focusing the tree makes its first node current
    // without selecting it, which chooses nothing).
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected only after the selection was cleared, so building the window does not call the
    // handler.
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> chosen = TreeView1->selectedItems();
        TreeView1Change(chosen.isEmpty() ? nullptr : chosen.first());
    });
}

QTreeWidgetItem *TFormDict::node(int index) const
{
    return TreeView1->topLevelItem(index);
}

// An index outside the list gives null, which TreeView1Change passes on as no dataset.
ds::Dataset *TFormDict::nodeTable(int index) const
{
    return index >= 0 && index < m_tables.size() ? m_tables.at(index) : nullptr;
}

void TFormDict::TreeView1Change(QTreeWidgetItem *item)
{
    if (!item) {
        Panel4->clear();
        DataSource.setDataset(nullptr);
        return;
    }
    Panel4->setText(QStringLiteral(" ") + item->text(0));
    DataSource.setDataset(nodeTable(item->data(0, kTableRole).toInt()));
}

// The frame gets the window's DataSource rather than a table, so a later choice in the tree
// changes the dataset behind the same pointer. Without a main frame nothing is bound.
void TFormDict::FormActivate()
{
    TFormMDI::FormActivate();
    if (TMainFormMDI *frame = MainFrame())
        frame->BindDataActions(&DataSource);
}
