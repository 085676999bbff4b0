#pragma once
// The one-line edit every text-like control here is made of. It shows its value as display
// text while it has no focus and as edit text while it has; it takes what the user typed when
// the focus moves to another control, on Enter, or when asked (commit); a text it refuses is
// kept, the user is told why (InputErrors) and the focus returns to it. Esc and Enter go on to
// the dialog (Enter after the text is taken). An edit with a popup (calendar, calculator) opens
// it with its button, F4 or Alt+Down.
//
// Derived edits say what the value looks like (valueText), what they refuse (checkInput) and
// how they take a text (takeInput); data-aware ones start editing before the first change
// (beginInput) and say when input is allowed at all (inputAllowed). adjustInput lets an edit
// rework a text before it is checked and taken (trimming, capitals).

#include <QLineEdit>

#include <functional>

class QAction;
class QIcon;

namespace ctl {

class FieldDataLink;

class InputEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit InputEdit(QWidget *parent = nullptr);
    ~InputEdit() override;

    // Takes what the user typed, if anything. A refused text stays, the user is told (after the
    // current event) and the edit gets the focus back; returns false then.
    bool commit();
    // The same for a post: a refused text stays and raises ds::DatabaseError with the reason.
    void commitOrThrow();
    // Whether the text was changed by the user and not taken yet.
    bool isInputModified() const { return m_modified; }
    // Why the current text would be refused; empty when it would be taken.
    QString inputError() const;
    // Shows the value anew (edit text while focused), dropping what was typed.
    void refreshText();

    // Read-only by the edit's own choice (data-aware edits are also read-only while their
    // field cannot be changed). Hides QLineEdit::setReadOnly, which would be overridden.
    void setReadOnly(bool readOnly);
    bool isReadOnlySet() const { return m_readOnly; }

    // Opens the edit's popup, when it has one and input is allowed.
    void showPopup();

signals:
    // The user's text was checked and taken.
    void inputAccepted();

protected:
    // The value as text: for editing (focused) or for display.
    virtual QString valueText(bool forEditing) const = 0;
    // The reason a text is refused, empty when it is acceptable.
    virtual QString checkInput(const QString &text) const;
    // Takes an acceptable text as the new value; may throw (the text then stays).
    virtual void takeInput(const QString &text) = 0;
    virtual QString adjustInput(const QString &text) const { return text; }
    virtual bool inputAllowed() const { return !m_readOnly; }
    // Called before the first change of the text; false refuses the change.
    virtual bool beginInput() { return true; }
    virtual bool hasPopup() const { return false; }
    virtual void openPopup() {}
    // Input became allowed or not (read-only look, popup and spin buttons follow).
    virtual void inputStateChanged(bool allowed);

    // Applies inputAllowed() to the read-only state; call when it may have changed.
    void updateInputState();
    // A button inside the edit's right end that opens the popup.
    void addPopupButton(const QIcon &icon, const QString &toolTip);
    void removePopupButton();
    // Lets the link drive the edit: data changes refresh it, editing and activity changes
    // update the read-only state, a post takes the typed text first. A derived edit that does
    // more on a data or an activity change gives its own reaction in place of the plain one.
    void attachLink(FieldDataLink *link, std::function<void()> dataChanged = {},
                    std::function<void()> activeChanged = {});
    // Puts a text in as if the user had typed it (a popup's choice, a spin step) and takes it.
    bool enterText(const QString &text);

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onTextEdited(const QString &text);
    bool startInput();
    void refuse(const QString &message);
    void reportRefusal();
    void showText(bool forEditing);

    bool m_modified = false;
    bool m_readOnly = false;
    bool m_starting = false;
    bool m_reportQueued = false;
    QString m_refusal;
    QAction *m_popupAction = nullptr;
};

} // namespace ctl
