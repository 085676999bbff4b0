#pragma once
// The record dialog of a label style "Стиль печати ярлыков": the page (orientation, margins),
// the labels' grid (columns, height, gaps), the header and footer templates with their text
// styles, and the barcode (symbology, width factor, height, colour, digits and their text
// style). The header and footer memos show their text style as soon as it is chosen.

#include "app/shell/TFormDBBlank.h"
#include "platform/dataset/DataSource.h"

class QComboBox;

class TDBrSpeedButton;

namespace ctl {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class DBSpinEdit;
} // namespace ctl

class TFormBarStyle : public TFormDBBlank
{
    Q_OBJECT

public:
    // tables: the text styles (TEXTSTYLE), listed for the header, footer and digits.
    TFormBarStyle(QWidget *owner, ds::Dataset *dataset, Gender gender,
                  const QList<ds::Dataset *> &tables);

    ctl::DBEdit *rDBEdit3 = nullptr;                // NAME
    ctl::DBComboBox *RxDBComboBox1 = nullptr;       // ORIENTATION
    ctl::DBSpinEdit *DBSpinEdit1 = nullptr;         // TOPMARGIN
    ctl::DBSpinEdit *DBSpinEdit2 = nullptr;         // LEFTMARGIN
    ctl::DBSpinEdit *DBSpinEdit3 = nullptr;         // RIGHTMARGIN
    ctl::DBSpinEdit *DBSpinEdit4 = nullptr;         // BOTTOMMARGIN
    ctl::DBSpinEdit *DBSpinEdit5 = nullptr;         // NUMCOLS
    ctl::DBSpinEdit *DBSpinEdit8 = nullptr;         // HEIGHT
    ctl::DBSpinEdit *DBSpinEdit9 = nullptr;         // COLSPACE
    ctl::DBSpinEdit *DBSpinEdit10 = nullptr;        // ROWSPACE
    ctl::DBMemo *String1 = nullptr;                 // STRING1
    ctl::DBMemo *String2 = nullptr;                 // STRING2
    ctl::DBLookupCombo *RxDBLookupCombo1 = nullptr; // FONT1
    TDBrSpeedButton *DBActionButton3 = nullptr;     // new text style
    TDBrSpeedButton *DBActionButton4 = nullptr;     // edit FONT1
    ctl::DBLookupCombo *RxDBLookupCombo2 = nullptr; // FONT2
    TDBrSpeedButton *DBActionButton1 = nullptr;
    TDBrSpeedButton *DBActionButton2 = nullptr;     // edit FONT2
    ctl::DBComboBox *RxDBComboBox2 = nullptr;       // BARTYPE
    ctl::DBSpinEdit *DBSpinEdit11 = nullptr;        // BARWIDTHCOEF
    ctl::DBSpinEdit *DBSpinEdit12 = nullptr;        // BARHEIGHT
    QComboBox *BarColor = nullptr;                  // BARCOLOR, written on save
    ctl::DBCheckBox *DBCheckBox1 = nullptr;         // SHOWCODE
    ctl::DBLookupCombo *RxDBLookupCombo3 = nullptr; // CODEFONT
    TDBrSpeedButton *DBrSpeedButton2 = nullptr;
    TDBrSpeedButton *DBrSpeedButton1 = nullptr; // edit CODEFONT

    // The header (footer) memo in the text style of FONT1 (FONT2).
    void RxDBLookupCombo1Change();
    void RxDBLookupCombo2Change();
    // The colour value chosen in BarColor.
    qint64 chosenColor() const;
    // Writes BARCOLOR from BarColor, then saves.
    void BitBtn1Click() override;

protected:
    void FormShow() override;

private:
    void previewMemo(ctl::DBMemo *memo, const char *fontField);
    void locateTextStyle(const char *fontField);
    void setUpTextStyleButtons(TDBrSpeedButton *insert, TDBrSpeedButton *edit,
                               const char *fontField);

    ds::Dataset *m_textStyle = nullptr;
    ds::DataSource m_textStyleSource;
};
