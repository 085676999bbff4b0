#pragma once
// The find dialog ("Поиск"): the column and the text sought, the case and match options, and
// the search itself over the data set of its finder, which "Отмена" can stop between records.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <exception>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;

namespace ds {
class Dataset;
class Field;
} // namespace ds

class TrCommonFindDlg : public QDialog
{
    Q_OBJECT

public:
    enum class FindResult
    {
        None, // no search ran
        Found,
        NotFound,
        Cancelled,
    };

    TrCommonFindDlg(ds::Dataset *dataset, QWidget *parent = nullptr);

    QGroupBox *Criteria = nullptr;
    QComboBox *FieldBox = nullptr;
    QComboBox *ValueBox = nullptr;
    QCheckBox *CaseSens = nullptr;    // ticked: without regard to case
    QCheckBox *FindAtEntry = nullptr; // ticked: anywhere in the text
    QPushButton *FindBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QProgressBar *Animate = nullptr;

    // The fields offered, each with its caption; the caption of the last search is chosen.
    void setFields(const QList<QPair<QString, ds::Field *>> &fields, const QString &lastField);
    void setMaxBufferItems(int items);
    int maxBufferItems() const { return m_maxBufferItems; }
    void setHistory(const QStringList &history);
    QStringList history() const { return m_history; }
    void setText(const QString &text);
    // Find next: the criteria are fixed and the search starts as soon as the dialog shows.
    void setContinuing(bool continuing);
    // Whether the search goes on after the current record instead of starting at it.
    void setStartAfterCurrent(bool after) { m_afterCurrent = after; }

    FindResult result() const { return m_result; }
    // The data set's error that ended a search (the dialog closed with it), if any.
    std::exception_ptr failure() const { return m_failure; }
    QString fieldCaption() const;
    QString text() const;

    // Trims the text and puts it at the top of the history when it is new.
    void ValueBoxExit();
    // The search; raises "Нет строки для поиска." and "Не найдено поле \"%s\"." (the dialog
    // stays open), and closes the dialog with the result otherwise.
    void FindBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void updateFindButton();
    bool search(ds::Field *field, const QString &text);
    bool matches(ds::Field *field, const QString &sought) const;
    void showAnimation(bool on);

    ds::Dataset *m_dataset;
    QList<ds::Field *> m_fields;
    QStringList m_history;
    int m_maxBufferItems = 15;
    bool m_continuing = false;
    bool m_afterCurrent = false;
    bool m_running = false;
    bool m_cancelAsked = false;
    FindResult m_result = FindResult::None;
    std::exception_ptr m_failure;
};
