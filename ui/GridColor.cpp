/*
 * Translates colours between an integer code, a text form and a QColor. One name table serves both
 * text directions, and its first 16 rows also give the codes of the plain colours in the colour
 * list. Codes with the top byte FF are looked up in a palette when the colour is requested, so
 * they follow the desktop's look; plain codes hold red in the lowest byte. Unreadable text yields
 * no value, which leaves the choice of a default to the caller.
 */
#include "ui/GridColor.h"

#include <array>

namespace gridcolor {

namespace {

// One row of the table that both text conversions search from the top.
struct ColorName
{
    // 64 bits wide, so that system codes such as FF000005 stay positive and compare equal to the
    // constants.
    qint64 code;
    const char *name;
};

// The names of the platform's colour constants.
constexpr ColorName kNames[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {SystemColor | 0, "clScrollBar"},
    {SystemColor | 1, "clBackground"},
    {SystemColor | 2, "clActiveCaption"},
    {SystemColor | 3, "clInactiveCaption"},
    {SystemColor | 4, "clMenu"},
    {SystemColor | 5, "clWindow"},
    {SystemColor | 6, "clWindowFrame"},
    {SystemColor | 7, "clMenuText"},
    {SystemColor | 8, "clWindowText"},
    {SystemColor | 9, "clCaptionText"},
    {SystemColor | 10, "clActiveBorder"},
    {SystemColor | 11, "clInactiveBorder"},
    {SystemColor | 12, "clAppWorkSpace"},
    {SystemColor | 13, "clHighlight"},
    {SystemColor | 14, "clHighlightText"},
    {SystemColor | 15, "clBtnFace"},
    {SystemColor | 16, "clBtnShadow"},
    {SystemColor | 17, "clGrayText"},
    {SystemColor | 18, "clBtnText"},
    {SystemColor | 19, "clInactiveCaptionText"},
    {SystemColor | 20, "clBtnHighlight"},
    {SystemColor | 21, "cl3DDkShadow"},
    {SystemColor | 22, "cl3DLight"},
    {SystemColor | 23, "clInfoText"},
    {SystemColor | 24, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// Maps a system colour number to the nearest palette role. Qt has fewer roles than there are
// numbers, so several numbers share one: 0, 4, 10, 11 and 15 all give the button colour.
QColor systemColor(int index, const QPalette &p)
{
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
    case 4:  // menu
    case 10: // active border
    case 11: // inactive border
        return p.color(QPalette::Button);
    case 1:  // desktop
    case 12: // application work space
        return p.color(QPalette::Dark);
    case 2: // active caption
    case 13:
        // The colour group is named here because active and inactive captions differ only by
        // group, not by role.
        return p.color(QPalette::Active, QPalette::Highlight);
    case 3: // inactive caption
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case 5: // window
        return p.color(QPalette::Base);
    case 6: // window frame
    case 21:
        return p.color(QPalette::Shadow);
    case 7: // menu text
    case 18:
        return p.color(QPalette::ButtonText);
    case 8: // window text
        return p.color(QPalette::Text);
    case 9: // caption text
    case 14:
        return p.color(QPalette::Active, QPalette::HighlightedText);
    case 16: // button shadow
        return p.color(QPalette::Mid);
    case 17: // grey text
        // The palette has no role for grey text, so the text colour of the disabled group stands
        // for it.
        return p.color(QPalette::Disabled, QPalette::Text);
    case 19: // inactive caption text
        return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: // button highlight
        return p.color(QPalette::Light);
    case 22: // 3-D light
        return p.color(QPalette::Midlight);
    case 23:
        return p.color(QPalette::ToolTipText);
    case 24:
        return p.color(QPalette::ToolTipBase);
    // Numbers above 24 are painted as the window background.
    default:
        return p.color(QPalette::Base);
    }
}

} // namespace

// Only an exact match gives a name, so a colour one shade off pure red is written in digits.
QString ColorToString(qint64 code)
{
    for (const ColorName &n : kNames)
        if (n.code == code)
            return QString::fromLatin1(n.name);
    // The code is cut to 32 bits and padded with zeros: 0xFF8000 becomes "$00FF8000".
    return QStringLiteral("$%1").arg(quint32(code), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<qint64> StringToColor(const QString &text)
{
    const QString t = text.trimmed();
    // Empty text means no colour given, which differs from black, whose code is 0.
    if (t.isEmpty())
        return std::nullopt;
    // Names are tried before numbers, and in any case, so "CLWINDOW" is found as well.
    for (const ColorName &n : kNames)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.code;
    bool ok = false;
    qint64 value = 0;
    // The prefix decides the base: "$10" is 16, while "10" is ten.
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Both signed and unsigned 32-bit numbers are accepted, because a system code may be written
    // as a negative decimal.
    if (!ok || value < qint64(INT32_MIN) || value > qint64(UINT32_MAX))
        return std::nullopt;
    // Wraps negative numbers to the unsigned form used in the table: -16777211 becomes FF000005,
    // which is clWindow.
    return qint64(quint32(value));
}

QColor ColorFromCode(qint64 code, const QPalette &palette)
{
    const quint32 v = quint32(code);
    // Only the top byte marks a system colour and only the lowest byte is its number: FF000005
    // gives 5, the palette's base. The two bytes between are ignored.
    if ((v & 0xFF000000u) == 0xFF000000u)
        return systemColor(int(v & 0xFF), palette);
    // These two give an invalid QColor, so the caller must decide what to paint. Without this test
    // the byte split below would turn clNone into white and clDefault into black.
    if (code == clNone || code == clDefault)
        return QColor();
    // QColor takes red first and the code keeps it lowest: 00FF8000 gives red 0, green 128, blue
    // 255.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The reverse of the byte split above: red 0, green 128, blue 255 gives FF8000. Alpha is dropped,
// an invalid colour gives 0, and a colour that came from a system code returns as a plain code, no
// longer tied to the palette.
qint64 CodeFromColor(const QColor &color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

const QList<NamedColor> &ColorList()
{
    // Built on the first call and kept, so the returned reference stays valid for later use.
    static const QList<NamedColor> list = [] {
        // These captions pair with the first 16 rows of kNames by position, so both must keep the
        // same order.
        const char *plain[] = {"Черный",       "Бордовый",   "Зеленый",        "Оливковый",
                               "Темно-синий",  "Фиолетовый", "Бирюзовый",      "Серый",
                               "Светло-серый", "Красный",    "Светло-зеленый", "Желтый",
                               "Синий",        "Сиреневый",  "Голубой",        "Белый"};
        // The position here is the system colour number: the caption at index 5 gets the code of
        // clWindow.
        const char *system[] = {"Полоса прокрутки",
                                "Рабочая область приложения",
                                "Заголовок активного окна",
                                "Заголовок неактивного окна",
                                "Строка меню",
                                "Окно",
                                "Область окна",
                                "Текст меню",
                                "Текст в окне",
                                "Текст заголовка",
                                "Граница активного окна",
                                "Граница неактивного окна",
                                "Рабочая область приложения",
                                "Выделенный пункт меню",
                                "Текст выделенного пункта меню",
                                "Кнопки управления окном",
                                "Тень кнопки управления окном",
                                "Невыделенный текст",
                                "Текст кнопки управления окном",
                                "Текст неактивного окна",
                                "Выделенная кнопка",
                                "Тень рельефного объекта",
                                "Рельефные объекты",
                                "Текст всплывающей подсказки",
                                "Всплывающая подсказка"};
        QList<NamedColor> l;
        for (int i = 0; i < 16; ++i)
            l << NamedColor{QString::fromUtf8(plain[i]), kNames[i].code};
        // The code is computed from the index and not read from kNames; clNone and clDefault are
        // not offered.
        for (int i = 0; i < 25; ++i)
            l << NamedColor{QString::fromUtf8(system[i]), SystemColor | i};
        return l;
    }();
    return list;
}

} // namespace gridcolor
