#pragma once
// The working-date dialog: shows the working date, and on OK makes the typed day the working
// date, moves the journals that showed the old working day to the new one and recomputes the
// goods' stock figures for it.

#include <QDialog>

namespace ctl {
class DateEdit;
}
class QLabel;
class QPushButton;

class TFormCurDate : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCurDate(QWidget *parent = nullptr);

    // Makes the date the working date (with the journals and figures that follow it) and
    // closes with OK; an error leaves the dialog open with the focus in the date field.
    void OKBtnClick();

private:
    // The parts, named as the window names them (tests find them by those names).
    QLabel *Label1 = nullptr;
    ctl::DateEdit *DateEdit1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// The caption of a journal that shows the working day: its text before " - ", then " - ",
// "за " and the day.
QString JournalDayCaption(const QString &caption, const QDate &day);
