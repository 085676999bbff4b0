/*
 * Cuts a filter text into tokens on demand, with one cursor that moves only forward. Each call of
 * next() skips blanks and chooses by the current character, with one character of lookahead for
 * operators and for numbers that begin with a separator. Operators, signs and parentheses are made
 * on the spot; names, numbers and quoted texts go to a reader that starts with the cursor still on
 * the first character. A sign stays a token of its own, and it is the parser that joins it to a
 * number.
 */
#include "platform/dataset/filter/FilterLexer.h"

#include "platform/dataset/filter/FilterError.h"

namespace ds {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Plain 0 to 9 only; QChar::isDigit would also let in the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The group separators a locale's number format may put between thousands (no-break and
// narrow no-break space); they never separate tokens.
bool isGroupSeparator(QChar c)
{
    return c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

FilterLexer::FilterLexer(const QString &text) : m_text(text) {}

// Takes a 0-based index and reports it 1-based.
void FilterLexer::fail(int index, const QString &detail) const
{
    throw FilterError(m_text, index + 1, detail);
}

FilterToken FilterLexer::next()
{
    while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
        ++m_pos;
    FilterToken t;
    t.position = m_pos + 1;
    // At the end the token keeps its default kind and stands one past the last character. The
    // cursor does not move, so further calls give the same result.
    if (m_pos >= m_text.size())
        return t;

    const QChar c = m_text.at(m_pos);
    // Past the end this is a null character, which matches no operator and no digit, so the tests
    // below need no bounds check.
    const QChar n = m_pos + 1 < m_text.size() ? m_text.at(m_pos + 1) : QChar();
    auto single = [&](FilterToken::Kind kind) {
        t.kind = kind;
        t.text = QString(c);
        ++m_pos;
        return t;
    };
    auto compare = [&](FilterCompareOp op, int length) {
        t.kind = FilterToken::Kind::Compare;
        t.op = op;
        t.text = m_text.mid(m_pos, length);
        m_pos += length;
        return t;
    };

    if (c == u'(')
        return single(FilterToken::Kind::LeftParen);
    if (c == u')')
        return single(FilterToken::Kind::RightParen);
    if (c == u'+')
        return single(FilterToken::Kind::Plus);
    // The typographic minus sign U+2212 counts as a minus too.
    if (c == u'-' || c == QChar(0x2212))
        return single(FilterToken::Kind::Minus);
    if (c == u'=')
        return compare(FilterCompareOp::Equal, 1);
    if (c == u'!' && n == u'=')
        return compare(FilterCompareOp::NotEqual, 2);
    // The two-character operators are tried first; otherwise <= would come out as < followed by =.
    if (c == u'<') {
        if (n == u'>')
            return compare(FilterCompareOp::NotEqual, 2);
        if (n == u'=')
            return compare(FilterCompareOp::LessOrEqual, 2);
        return compare(FilterCompareOp::Less, 1);
    }
    if (c == u'>') {
        if (n == u'=')
            return compare(FilterCompareOp::GreaterOrEqual, 2);
        return compare(FilterCompareOp::Greater, 1);
    }
    if (c == u'\'')
        return readString();
    if (c == u'"')
        return readQuotedName();
    // A leading separator starts a number only before a digit: ,5 is a number, a lone comma is an
    // invalid character.
    if (isDigit(c) || ((c == u'.' || c == u',') && isDigit(n)))
        return readNumber();
    if (isNameStart(c))
        return readName();
    fail(m_pos, QStringLiteral("недопустимый символ «%1»").arg(c));
}

FilterToken FilterLexer::readName()
{
    FilterToken t;
    t.position = m_pos + 1;
    const int start = m_pos;
    while (m_pos < m_text.size() && isNamePart(m_text.at(m_pos)))
        ++m_pos;
    t.text = m_text.mid(start, m_pos - start);
    // The whole word is read before it is compared, so ORDER stays a name and does not begin with
    // OR.
    if (t.text.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0)
        t.kind = FilterToken::Kind::And;
    else if (t.text.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0)
        t.kind = FilterToken::Kind::Or;
    else if (t.text.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0)
        t.kind = FilterToken::Kind::Not;
    else
        t.kind = FilterToken::Kind::Name;
    return t;
}

// The kind is fixed as Name, so a field called AND or NOT can be used by quoting it.
FilterToken FilterLexer::readQuotedName()
{
    FilterToken t;
    t.kind = FilterToken::Kind::Name;
    t.position = m_pos + 1;
    // Keeps the index of the opening quote, so that an unclosed name is reported there and not at
    // the end of the text.
    const int start = m_pos++;
    for (;;) {
        if (m_pos >= m_text.size())
            fail(start, QStringLiteral("не закрыта двойная кавычка имени поля"));
        const QChar c = m_text.at(m_pos++);
        if (c == u'"') {
            // A doubled quote stands for one quote inside the name: "A""B" gives A"B.
            if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
                t.text += c;
                ++m_pos;
                continue;
            }
            break;
        }
        t.text += c;
    }
    if (t.text.isEmpty())
        fail(start, QStringLiteral("пустое имя поля"));
    return t;
}

FilterToken FilterLexer::readNumber()
{
    FilterToken t;
    t.kind = FilterToken::Kind::Number;
    t.position = m_pos + 1;
    const int start = m_pos;
    // Returns how many digits were read, which lets the callers detect a missing fraction or
    // exponent.
    auto digits = [&] {
        const int from = m_pos;
        while (m_pos < m_text.size() && isDigit(m_text.at(m_pos)))
            ++m_pos;
        return m_pos - from;
    };
    // Stretches the quoted piece over the rest of the run, so 12ab.3 is reported whole.
    auto bad = [&] {
        int end = m_pos;
        while (end < m_text.size() &&
               (isNamePart(m_text.at(end)) || m_text.at(end) == u'.' || m_text.at(end) == u','))
            ++end;
        fail(start, QStringLiteral("неверное число «%1»").arg(m_text.mid(start, end - start)));
    };

    // May read nothing, as in ,5.
    digits();
    // A group separator belongs to the number only when a digit follows. The size of the groups is
    // not checked.
    while (m_pos + 1 < m_text.size() && isGroupSeparator(m_text.at(m_pos)) &&
           isDigit(m_text.at(m_pos + 1))) {
        ++m_pos;
        digits();
    }
    if (m_pos < m_text.size() && (m_text.at(m_pos) == u'.' || m_text.at(m_pos) == u',')) {
        ++m_pos;
        if (digits() == 0)
            bad();
    }
    if (m_pos < m_text.size() && (m_text.at(m_pos) == u'e' || m_text.at(m_pos) == u'E')) {
        ++m_pos;
        if (m_pos < m_text.size() && (m_text.at(m_pos) == u'+' || m_text.at(m_pos) == u'-'))
            ++m_pos;
        if (digits() == 0)
            bad();
    }
    // A number must not run into a letter or a second separator: 1,5,2 and 12AB are errors, not
    // two tokens.
    if (m_pos < m_text.size() &&
        (isNamePart(m_text.at(m_pos)) || m_text.at(m_pos) == u'.' || m_text.at(m_pos) == u','))
        bad();
    t.text = m_text.mid(start, m_pos - start);
    // Drops the group separators but leaves the decimal sign as written: 1 234,5 with a no-break
    // space becomes 1234,5.
    t.text.remove(QChar(0x00A0));
    t.text.remove(QChar(0x202F));
    return t;
}

// Doubling is the only escape: 'O''K' gives O'K. Unlike a quoted name, the text may be empty.
FilterToken FilterLexer::readString()
{
    FilterToken t;
    t.kind = FilterToken::Kind::String;
    t.position = m_pos + 1;
    const int start = m_pos++;
    for (;;) {
        if (m_pos >= m_text.size())
            fail(start, QStringLiteral("не закрыта кавычка"));
        const QChar c = m_text.at(m_pos++);
        if (c == u'\'') {
            if (m_pos < m_text.size() && m_text.at(m_pos) == u'\'') {
                t.text += c;
                ++m_pos;
                continue;
            }
            break;
        }
        t.text += c;
    }
    return t;
}

} // namespace ds
