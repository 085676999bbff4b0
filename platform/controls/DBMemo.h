#pragma once
// A multi-line edit bound to a text or memo field, with a vertical scroll bar: shows the
// field's text, writes it when the user leaves the memo or the record is posted (empty: null),
// keeps a string field's size, and is read-only while the field cannot be changed. Enter
// starts a new line; Tab moves to the next control.

#include "platform/controls/FieldBinding.h"

#include <QPlainTextEdit>
#include <memory>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace ctl {

class DBMemo : public QPlainTextEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    ~DBMemo() override;

    // Read-only by the memo's own choice (hides QPlainTextEdit::setReadOnly).
    void setReadOnly(bool readOnly);
    // Characters the memo holds at most; 0: no limit (a string field sets its size).
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    bool isInputModified() const { return m_modified; }
    // Writes the typed text into the field; false after telling the user why it could not.
    bool commit();
    // Shows the field anew, dropping what was typed.
    void refreshText();

signals:
    void inputAccepted();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void dataSourceChanged() override;
    void onContentsChanged();
    void updateInputState();
    void fieldChanged();
    void take();
    bool inputAllowed() const;

    bool m_modified = false;
    bool m_readOnly = false;
    bool m_showing = false;
    int m_maxLength = 0;
    int m_fieldMaxLength = 0;
    QString m_lastText;
};

} // namespace ctl
