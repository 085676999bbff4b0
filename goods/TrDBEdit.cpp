/*
 * Normalises typed text before it reaches the field: adjustInput() applies the edit's trimming and
 * capitalisation through the static adjusted(), and takeInput() turns an empty text into null.
 */
#include "goods/TrDBEdit.h"

#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"

namespace {

bool separatesWords(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

} // namespace

TrDBEdit *TrDBEdit::bound(QWidget *parent, ds::DataSource *source, const QString &field,
                          const char *objectName, Capitalisation rule)
{
    auto *edit = new TrDBEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setCapitalisation(rule);
    edit->setDataSource(source);
    edit->setDataField(field);
    return edit;
}

TrDBEdit::TrDBEdit(QWidget *parent) : ctl::DBEdit(parent) {}

QString TrDBEdit::adjusted(const QString &text, Capitalisation rule, bool trim)
{
    QString result = trim ? text.trimmed() : text;
    // Guards the access to the first character below; a text of blanks only ends here once
    // trimmed.
    if (result.isEmpty())
        return result;
    switch (rule) {
    case ucNone:
        break;
    case ucOnlyFirst:
        // With trimming off, a leading blank is that first character, so " ваза" stays unchanged.
        result[0] = result.at(0).toUpper();
        break;
    case ucInitials: {
        result = result.toLower();
        bool wordStart = true;
        // "сЕРВИЗ чайно-КОФЕЙНЫЙ" becomes "Сервиз Чайно-Кофейный". A digit also uses up the word
        // start, so "5кг" keeps its small letters.
        for (QChar &c : result) {
            if (separatesWords(c)) {
                wordStart = true;
            } else if (wordStart) {
                c = c.toUpper();
                wordStart = false;
            }
        }
        break;
    }
    }
    return result;
}

QString TrDBEdit::adjustInput(const QString &text) const
{
    return adjusted(text, m_capitalisation, m_trimming);
}

void TrDBEdit::takeInput(const QString &text)
{
    ds::Field *f = field();
    if (f && text.isEmpty()) {
        // Outside an edit the empty text is dropped, leaving the field as it was.
        if (f->dataset()->isEditing())
            f->clear();
        return;
    }
    ctl::DBEdit::takeInput(text);
}
