#pragma once
// The base of every modal dialog that enters, changes or shows one record of a data module
// table: the caption tells a new record ("Товар - Новый"), an edit and a view ("Товар
// [Просмотр]") apart, the main button saves ("Сохранить", or "OK" inside an open transaction)
// or closes ("&Закрыть"), Ctrl+Enter presses it, and discarding changes asks first.

#include "data/RecordDialogRequest.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/DatasetTypes.h"

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QPushButton;
class TDBrBitBtn;
class QVBoxLayout;

namespace ds {
class Dataset;
}

class TFormDBBlank : public QDialog
{
    Q_OBJECT

public:
    // `caption` is the derived dialog's own caption ("Товар"); the mode's tail is added to it
    // when the dataset is attached. Without a dataset the dialog attaches the one its
    // DataSource shows.
    TFormDBBlank(QWidget *owner, const QString &caption, const QList<ds::Dataset *> &tables,
                 Gender gender, ds::Dataset *dataset);
    ~TFormDBBlank() override;

    static const int HelpContext = 20100;

    QPushButton *BitBtn1 = nullptr; // save or close
    TDBrBitBtn *BitBtn2 = nullptr;  // cancel, enabled only while the record is being edited
    QPushButton *BitBtn3 = nullptr; // help
    // Where derived dialogs place their data controls.
    QGroupBox *GroupBox1 = nullptr;
    QVBoxLayout *GroupLayout = nullptr;
    // Never starts editing on typing.
    ds::DataSource DataSource;

    Gender gender() const { return m_gender; }
    // Further tables the creator gave the derived dialog (the label style dialog: TextStyle).
    QList<ds::Dataset *> Tables;
    // Discarding changes asks first (true after creation; a derived dialog may turn it off).
    bool ConfirmCancel = true;
    bool EditingAtAttach = false;
    ds::DatasetState StateAtAttach = ds::DatasetState::Inactive;

    ds::Dataset *dataset() const;
    // Shows the dataset and fixes the mode by its state: new record (insert), edit, view.
    void attachDataset(ds::Dataset *dataset);
    bool viewMode() const { return !EditingAtAttach; }

    // The main button: posts an edited record, re-reads a new record's table (or a query),
    // and closes with OK (also in view mode, where nothing is posted).
    virtual void BitBtn1Click();
    // Cancel, Esc in edit mode and the close box: asks "Отмена изменений" first when the
    // record has changes and ConfirmCancel is on; Cancel to that keeps the dialog open.
    void reject() override;

protected:
    // The focus starts in the first field the user can type into, not on the buttons; the
    // first show then runs FormShow.
    void showEvent(QShowEvent *event) override;
    // Runs once, when the dialog is first shown (after its creator has set it up); an error
    // goes to the error handler.
    virtual void FormShow() {}
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool confirmDiscard();

    bool m_shown = false;
    Gender m_gender = Gender::Masculine;
};
