#pragma once
// The data edit for names and codes: when the user leaves it after a change, the text is
// trimmed and then capitalised by the edit's rule before it is written to the field (an
// empty text writes null).

#include "platform/controls/DBEdit.h"

class TrDBEdit : public ctl::DBEdit
{
    Q_OBJECT
public:
    enum Capitalisation
    {
        ucNone,      // the text as typed
        ucOnlyFirst, // the first character upper-cased, the rest as typed
        ucInitials   // lower case with the first letter of every word upper-cased
    };
    Q_ENUM(Capitalisation)

    explicit TrDBEdit(QWidget *parent = nullptr);
    // An edit of a dialog bound to a field of its data source under a capitalisation rule.
    static TrDBEdit *bound(QWidget *parent, ds::DataSource *source, const QString &field,
                           const char *objectName, Capitalisation rule);

    Capitalisation capitalisation() const { return m_capitalisation; }
    void setCapitalisation(Capitalisation rule) { m_capitalisation = rule; }
    // Whether leading and trailing blanks are removed (on by default).
    bool trimming() const { return m_trimming; }
    void setTrimming(bool on) { m_trimming = on; }

    // The text as it is stored under a rule: trimmed when asked, then capitalised when not
    // empty. Words are separated by blank, comma, hyphen and full stop.
    static QString adjusted(const QString &text, Capitalisation rule, bool trim = true);

protected:
    QString adjustInput(const QString &text) const override;
    // An empty text makes the field null (a required field then refuses the post).
    void takeInput(const QString &text) override;

private:
    Capitalisation m_capitalisation = ucOnlyFirst;
    bool m_trimming = true;
};
