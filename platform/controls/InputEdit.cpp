#include "platform/controls/InputEdit.h"

#include "platform/controls/FieldDataLink.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/DatabaseError.h"
#include "platform/errors/AbortError.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace ctl {

namespace {

// Focus lost to a popup (our own calendar, a context menu) or to another window is no leaving
// of the control: the text stays as it is.
bool leavesControl(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

InputEdit::InputEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &InputEdit::onTextEdited);
}

InputEdit::~InputEdit() = default;

QString InputEdit::checkInput(const QString &) const
{
    return {};
}

QString InputEdit::inputError() const
{
    return checkInput(adjustInput(text()));
}

void InputEdit::showText(bool forEditing)
{
    const QString t = valueText(forEditing);
    if (t != text())
        setText(t);
}

void InputEdit::refreshText()
{
    m_modified = false;
    m_refusal.clear();
    showText(hasFocus() && inputAllowed());
}

void InputEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateInputState();
}

void InputEdit::updateInputState()
{
    const bool allowed = inputAllowed();
    QLineEdit::setReadOnly(!allowed);
    inputStateChanged(allowed);
}

void InputEdit::inputStateChanged(bool allowed)
{
    if (m_popupAction)
        m_popupAction->setEnabled(allowed);
}

void InputEdit::addPopupButton(const QIcon &icon, const QString &toolTip)
{
    if (m_popupAction)
        return;
    m_popupAction = addAction(icon, QLineEdit::TrailingPosition);
    m_popupAction->setToolTip(toolTip);
    m_popupAction->setEnabled(inputAllowed());
    connect(m_popupAction, &QAction::triggered, this, [this] { showPopup(); });
}

void InputEdit::removePopupButton()
{
    if (!m_popupAction)
        return;
    removeAction(m_popupAction);
    delete m_popupAction;
    m_popupAction = nullptr;
}

void InputEdit::showPopup()
{
    if (!hasPopup() || !inputAllowed() || !isEnabled())
        return;
    setFocus(Qt::OtherFocusReason);
    openPopup();
}

void InputEdit::attachLink(FieldDataLink *link, std::function<void()> dataChanged,
                           std::function<void()> activeChanged)
{
    link->setControl(this);
    if (!dataChanged)
        dataChanged = [this] { refreshText(); };
    if (!activeChanged)
        activeChanged = [this] { updateInputState(); };
    link->onDataChange.add(std::move(dataChanged));
    link->onEditingChange.add([this] { updateInputState(); });
    link->onActiveChange.add(std::move(activeChanged));
    link->onUpdateData.add([this] { commitOrThrow(); });
}

bool InputEdit::startInput()
{
    if (!inputAllowed())
        return false;
    bool ok = false;
    m_starting = true;
    InputErrors::guard(this, [&] { ok = beginInput(); });
    m_starting = false;
    return ok;
}

void InputEdit::onTextEdited(const QString &typed)
{
    if (m_modified || m_starting)
        return;
    // Starting to edit shows the record anew, which would drop the change just made: it is
    // put back afterwards.
    const int cursor = cursorPosition();
    if (!startInput()) {
        refreshText();
        QApplication::beep();
        return;
    }
    if (text() != typed) {
        setText(typed);
        setCursorPosition(cursor);
    }
    m_modified = true;
}

bool InputEdit::enterText(const QString &value)
{
    if (!m_modified && !startInput())
        return false;
    setText(value);
    m_modified = true;
    return commit();
}

bool InputEdit::commit()
{
    if (!m_modified)
        return true;
    const QString typed = adjustInput(text());
    if (typed != text())
        setText(typed);
    const QString message = checkInput(typed);
    if (!message.isEmpty()) {
        refuse(message);
        return false;
    }
    try {
        takeInput(typed);
    } catch (const AbortError &) {
        return false;
    } catch (const std::exception &e) {
        refuse(InputErrors::messageOf(e));
        return false;
    }
    refreshText();
    emit inputAccepted();
    return true;
}

void InputEdit::commitOrThrow()
{
    if (!m_modified)
        return;
    // Whatever was queued for telling is told by the post's error now.
    m_refusal.clear();
    const QString typed = adjustInput(text());
    if (typed != text())
        setText(typed);
    const QString message = checkInput(typed);
    if (!message.isEmpty()) {
        if (isVisible() && isEnabled())
            setFocus(Qt::OtherFocusReason);
        throw ds::DatabaseError(message);
    }
    takeInput(typed);
    refreshText();
    emit inputAccepted();
}

void InputEdit::refuse(const QString &message)
{
    // Told after the event at hand (the focus is moving), from the event loop.
    m_refusal = message;
    if (m_reportQueued)
        return;
    m_reportQueued = true;
    QMetaObject::invokeMethod(this, &InputEdit::reportRefusal, Qt::QueuedConnection);
}

void InputEdit::reportRefusal()
{
    m_reportQueued = false;
    const QString message = m_refusal;
    m_refusal.clear();
    if (message.isEmpty() || !m_modified || !isVisible() || !window()->isVisible())
        return;
    // A dialog of its own (a cancel question, an error window) is on top: the post tells.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window())
        return;
    setFocus(Qt::OtherFocusReason);
    selectAll();
    InputErrors::report(this, message);
}

void InputEdit::focusInEvent(QFocusEvent *event)
{
    // A data source's autoEdit may have changed without telling.
    updateInputState();
    if (!m_modified && event->reason() != Qt::PopupFocusReason)
        showText(inputAllowed());
    QLineEdit::focusInEvent(event);
}

void InputEdit::focusOutEvent(QFocusEvent *event)
{
    if (leavesControl(event->reason())) {
        if (m_modified)
            commit();
        else
            showText(false);
    }
    QLineEdit::focusOutEvent(event);
}

void InputEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (hasPopup() && ((key == Qt::Key_F4 && mods == Qt::NoModifier) ||
                       (key == Qt::Key_Down && mods == Qt::AltModifier))) {
        showPopup();
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The text is taken before the dialog's default button sees the key; a refused one
        // keeps the key from the dialog.
        if (m_modified && !commit()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ctl
