#pragma once
// The error window: an icon, the kind of error, the message, and the details on request
// ("&Подробнее >>" / "&Кратко <<"), with an optional extra button. A fixed dialog in the
// centre of the screen; F1 asks for the help of the control with the focus.

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TrFormErrorMes : public QDialog
{
    Q_OBJECT

public:
    explicit TrFormErrorMes(QWidget *parent = nullptr);
    ~TrFormErrorMes() override;

    static QString helpFile() { return QStringLiteral("DERIVO.HLP"); }
    // The help context of a control (the dialog's own 10300 when it has none).
    int helpContextOf(QWidget *w) const;

    void setIcon(const QPixmap &picture);
    void setTitle(const QString &text);
    void setMessage(const QString &text);
    void setDetails(const QString &text);
    bool detailsShown() const { return m_detailsShown; }

    QLabel *Image1 = nullptr;
    QLabel *LError = nullptr;
    QLabel *LMessage = nullptr;
    QPushButton *BitBtnOk = nullptr;
    QPushButton *BitBtnAll = nullptr;
    QPushButton *ExtButton = nullptr;
    QPlainTextEdit *MError = nullptr;

signals:
    void helpRequested(const QString &file, int context);

public slots:
    // Shows or hides the details and renames the button.
    void BitBtnAllClick();
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showDetails(bool on);

    bool m_detailsShown = false;
};
