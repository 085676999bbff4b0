#pragma once
// The dictionaries window: a tree of the reference tables on the left, the rows of the chosen
// one in the grid on the right; the frame's data commands work on the chosen table.

#include "app/shell/TFormMDI.h"
#include "app/shell/TMainFormMDI.h"

#include <QList>

class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TDM1;

class TFormDict : public TFormMDI
{
    Q_OBJECT

public:
    TFormDict(QWidget *owner, TDM1 &dm);

    // The tree's nodes in their order and the table each stands for.
    QTreeWidgetItem *node(int index) const;
    ds::Dataset *nodeTable(int index) const;
    int nodeCount() const { return m_tables.size(); }

    void FormActivate() override;
    // Shows the table of the node (none: nothing chosen).
    void TreeView1Change(QTreeWidgetItem *item);

private:
    // The parts, named as the window names them (tests find them by those names).
    QSplitter *Splitter1 = nullptr;
    QLabel *Panel3 = nullptr; // " Разделы"
    QTreeWidget *TreeView1 = nullptr;
    QLabel *Panel4 = nullptr; // the chosen table's name

    QList<ds::Dataset *> m_tables;
};
