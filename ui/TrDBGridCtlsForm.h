#pragma once
// The viewer a data grid opens on a double-click of a memo or picture field: the memo's text
// in Memo1, or the picture in DBImage with buttons to load, save, cut, copy, paste and clear
// it. OK writes the text or picture back into the field, but only while its dataset is being
// edited or inserted (posting is the caller's); otherwise the viewer only shows.

#include <QByteArray>
#include <QDialog>
#include <QImage>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QDialogButtonBox;

namespace ds {
class Field;
}

class TrDBGridCtlsForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 10700;

    TrDBGridCtlsForm(ds::Field *field, QWidget *parent = nullptr);

    bool isPicture() const { return m_picture; }
    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    QPlainTextEdit *Memo1 = nullptr;
    QScrollArea *ScrollBox = nullptr;
    QLabel *DBImage = nullptr;
    QPushButton *LoadBtn = nullptr, *SaveBtn = nullptr, *CutBtn = nullptr, *CopyBtn = nullptr,
                *PasteBtn = nullptr, *ClearBtn = nullptr;
    QDialogButtonBox *Buttons = nullptr;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadFromField();
    void loadPicture();
    void savePicture();
    void cutPicture();
    void copyPicture();
    void pastePicture();
    void updateButtons();
    bool editing() const;

    ds::Field *m_field;
    bool m_picture;
    bool m_loaded = false;
    QImage m_image;
};
