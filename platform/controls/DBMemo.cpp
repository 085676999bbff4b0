/*
 * Keeps a plain-text editor and one dataset field in step through the data link's callbacks. A
 * data change puts the field's text into the editor; the first typed change asks the link for edit
 * mode, and the text then waits in the editor until take() stores it, on the link's update request
 * or when commit() runs. m_showing marks text set by the code so that onContentsChanged() ignores
 * it, m_modified marks typed text not yet stored, and m_lastText is the last accepted text to fall
 * back on.
 */
#include "platform/controls/DBMemo.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTextCursor>

namespace ctl {

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent), FieldBinding(nullptr)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    dataLink()->setControl(this);
    dataLink()->onDataChange.add([this] { refreshText(); });
    dataLink()->onEditingChange.add([this] { updateInputState(); });
    dataLink()->onActiveChange.add([this] { fieldChanged(); });
    dataLink()->onUpdateData.add([this] { take(); });
    connect(document(), &QTextDocument::contentsChanged, this, &DBMemo::onContentsChanged);
    updateInputState();
}

DBMemo::~DBMemo() = default;

void DBMemo::dataSourceChanged()
{
    fieldChanged();
    refreshText();
}

void DBMemo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateInputState();
}

void DBMemo::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
}

bool DBMemo::inputAllowed() const
{
    return !m_readOnly && dataLink()->canEdit();
}

void DBMemo::updateInputState()
{
    // The qualified call reaches the editor's own switch; the memo's setReadOnly() would call back
    // into this method without end.
    QPlainTextEdit::setReadOnly(!inputAllowed());
}

void DBMemo::fieldChanged()
{
    ds::Field *f = field();
    // Only a String field brings a limit; 0 means the field sets none.
    m_fieldMaxLength = f && f->type() == ds::FieldType::String ? f->size() : 0;
    updateInputState();
}

void DBMemo::refreshText()
{
    ds::Field *f = field();
    const QString t = f ? f->asString() : QString();
    m_modified = false;
    // Equal text is left alone because setPlainText() would reset the cursor and the undo history.
    if (t != toPlainText()) {
        m_showing = true;
        setPlainText(t);
        m_showing = false;
    }
    m_lastText = t;
}

void DBMemo::onContentsChanged()
{
    if (m_showing)
        return;
    const QString now = toPlainText();
    int limit = m_maxLength;
    // The smaller limit that is set wins: 50 and a field size of 20 give 20, 0 and 20 give 20, 50
    // and 0 give 50.
    if (m_fieldMaxLength > 0 && (limit == 0 || m_fieldMaxLength < limit))
        limit = m_fieldMaxLength;
    if (limit > 0 && now.size() > limit) {
        // Longer than the field holds: the change is undone.
        const int cursor = qMin(textCursor().position(), int(m_lastText.size()));
        m_showing = true;
        // The whole change is dropped, so a paste that is too long is not cut to fit.
        // setPlainText() moves the cursor to the start, hence the position saved above.
        setPlainText(m_lastText);
        QTextCursor c = textCursor();
        c.setPosition(qMin(cursor, int(m_lastText.size())));
        setTextCursor(c);
        m_showing = false;
        QApplication::beep();
        return;
    }
    if (!m_modified) {
        // Starting to edit shows the record anew; the change is put back afterwards.
        const int cursor = textCursor().position();
        bool ok = false;
        m_showing = true;
        InputErrors::guard(this, [&] { ok = inputAllowed() && dataLink()->edit(); });
        m_showing = false;
        if (!ok) {
            refreshText();
            QApplication::beep();
            return;
        }
        if (toPlainText() != now) {
            m_showing = true;
            setPlainText(now);
            QTextCursor c = textCursor();
            c.setPosition(qMin(cursor, int(now.size())));
            setTextCursor(c);
            m_showing = false;
        }
        // Set only after edit() has succeeded, since a refreshText() on the way clears the flag.
        // Later changes then skip this block.
        m_modified = true;
    }
    m_lastText = now;
}

void DBMemo::take()
{
    if (!m_modified)
        return;
    if (ds::Field *f = field())
        f->setAsString(toPlainText());
    // Reached only when the write did not throw; otherwise the text still counts as modified and
    // can be stored by a later attempt.
    m_modified = false;
    emit inputAccepted();
}

bool DBMemo::commit()
{
    return InputErrors::guard(this, [this] { take(); });
}

void DBMemo::focusInEvent(QFocusEvent *event)
{
    updateInputState();
    QPlainTextEdit::focusInEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    // Opening a context menu or switching to another window is not leaving the memo, so the typed
    // text stays pending.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        commit();
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace ctl
