#pragma once
// The column setup dialog "Настройка столбцов таблицы": the fields not shown (SrcList, by
// display label, sorted) and the grid's columns (DstList, by title, in column order), buttons
// to show and hide the selected or all of them and to move a column, the selected column's
// title, alignment, width in characters, background colour and font, the number of fixed
// columns and the whole-row highlight. It works on the grid directly: every change shows at
// once; the caller keeps a copy to put back on Cancel.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TrDBGrid;
class TrFieldListBox;

class TrDualListFldDlg : public QDialog
{
    Q_OBJECT

public:
    // The dialog's result for "Восстановить исходные значения".
    static constexpr int DefaultsResult = 2;
    static constexpr int kHelpContext = 10500;

    TrDualListFldDlg(TrDBGrid *grid, int excludeTag, bool customInEffect,
                     QWidget *parent = nullptr);

    int fixedCount() const;

    TrFieldListBox *SrcList, *DstList;
    QToolButton *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn, *UpBtn, *DownBtn;
    QGroupBox *Props;
    QLineEdit *DisplayName;
    QComboBox *AlignBox;
    QSpinBox *ColWidth;
    QComboBox *ColorBox;
    QLabel *FontPanel;
    QPushButton *FontBtn;
    QSpinBox *FixedSpin;
    QCheckBox *RowSelect;
    QPushButton *OKBtn, *CancelBtn, *DefaultBtn, *HelpBtn;

    // What the buttons do.
    void includeSelected();
    void includeAll();
    void excludeSelected();
    void excludeAll();
    void moveUp();
    void moveDown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillLists();
    void addSource(const QString &fieldName);
    void sortSource();
    void afterMove(TrFieldListBox *from, int firstRow);
    void updateButtons();
    void updateFixedRange();
    void loadProperties();
    void setPropertiesEnabled(bool enabled);
    int currentColumn() const;
    int charWidth(const QFont &font) const;
    void titleEdited(const QString &text);
    void alignmentChosen(int index);
    void widthChanged(int chars);
    void colorChosen(int index);
    void chooseFont();

    TrDBGrid *m_grid;
    int m_excludeTag;
    bool m_loading = false;
    bool m_activated = false;
};
