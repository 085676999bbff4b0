#pragma once
// The movement journal: a child window listing the movements of the data module's Moving
// table as its filter narrows them (the working day, one class of one good's movements, or a
// selection of the selection dialog), with the consignor of the current movement's good under
// the grid. The frame's record commands and "&Выбрать..." work on the movements while it is
// active. One exists at most.

#include "app/shell/TFormMDI.h"

class QLabel;
class QWidget;
class TDM1;
class TFormMoveFind;

namespace ctl {
class DBText;
}

class TFormMoveList : public TFormMDI
{
    Q_OBJECT

public:
    TFormMoveList(QWidget *owner, TDM1 &dm);
    ~TFormMoveList() override;

    // The base's activation; then the consignor query follows the movements, and the
    // frame's record commands and "&Выбрать..." are pointed at them.
    void FormActivate() override;
    // The selection dialog "&Выбрать..." (null once the window is closing).
    TFormMoveFind *moveFind() const { return FormMoveFind; }

private:
    // The parts, named as the window names them (tests find them by those names).
    // The consignor line under the grid: "Комитент:", the number and the name.
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    ctl::DBText *DBText1 = nullptr; // ID
    ctl::DBText *DBText2 = nullptr; // NAME
    // The selection dialog: made with the window, it keeps its settings as long as it.
    TFormMoveFind *FormMoveFind = nullptr;
    // The consignor line follows the movements through this source.
    ds::DataSource DSGoodClient;

    TDM1 &m_dm;
};
