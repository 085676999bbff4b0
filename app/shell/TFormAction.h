#pragma once
// The base of the modal dialogs that collect a few parameters and run one action or report:
// "Выполнить" (closes with OK unless the derived dialog's handler does something else),
// Cancel and Help, and a group box for the derived dialog's controls.

#include <QDialog>

class QGroupBox;
class QPushButton;
class QVBoxLayout;

class TFormAction : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAction(QWidget *owner = nullptr, const QString &caption = QString());

    static const int HelpContext = 20300;

    QPushButton *BitBtn1 = nullptr; // "Выполнить"
    QPushButton *BitBtn2 = nullptr; // Cancel
    QPushButton *BitBtn3 = nullptr; // Help
    QGroupBox *GroupBox1 = nullptr;
    QVBoxLayout *GroupLayout = nullptr;

    // "Выполнить": closes the dialog with OK; derived dialogs replace it with their action.
    virtual void BitBtn1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
};
