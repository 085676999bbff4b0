#pragma once
// The properties dialog of a window's placement keeper ("Свойства"): the background colour and
// picture with their preview, the window's position, size and placement.

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QWidget;
class TrBackground;

class TrBackgroundDlg : public QDialog
{
    Q_OBJECT

public:
    TrBackgroundDlg(TrBackground &background, QWidget *parent = nullptr);

    QWidget *Preview = nullptr;
    QGroupBox *ColorGroup = nullptr;
    QComboBox *ColorBox = nullptr;
    QPushButton *ColorBrowse = nullptr;
    QGroupBox *PictureGroup = nullptr;
    QComboBox *PictureBox = nullptr;
    QPushButton *PictureBrowse = nullptr;
    QButtonGroup *ViewModes = nullptr; // "Рядом", "По центру", "Растянуть"
    QGroupBox *PosGroup = nullptr;
    QSpinBox *LeftEdit = nullptr;
    QSpinBox *TopEdit = nullptr;
    QGroupBox *SizeGroup = nullptr;
    QSpinBox *HeightEdit = nullptr;
    QSpinBox *WidthEdit = nullptr;
    QComboBox *PlacementBox = nullptr; // "(Нет)", "На весь экран", "По центру"
    QPushButton *RestoreBtn = nullptr;

    // The colour code chosen, the picture file (empty for none).
    qint64 chosenColor() const;
    QString chosenFile() const;
    // Adds a picture file to the list (when it is not there) and chooses it.
    void choosePicture(const QString &fileName);

    // A value that with its partner goes beyond the area is reset and refused with
    // "Недопустимое значение "%d"".
    void checkValue(QSpinBox *edit, QSpinBox *partner, bool position);

    void accept() override;

private:
    void load();
    void updateModes();

    TrBackground &m_bkg;
    qint64 m_customColor = -1;
};
