/*
 * Draws Russian names, firms, addresses, passport details and bank details from constant tables
 * and joins them into text. A call takes the caller's Random, picks table rows with it, decodes
 * them through u() and glues the pieces together. Nothing is remembered between calls, so a result
 * depends on the arguments and on where the generator stands. The tables are therefore part of the
 * result: adding a row or a draw changes what later calls on the same generator return. Surnames
 * are stored in the male form, and the gender is settled before a name is put together so that its
 * parts agree.
 */
#include "tools/demodata/NameBook.h"

#include <QStringList>

namespace demodata {

namespace {

// A man's name with the patronymics formed from it. They are written out because the endings do
// not follow one rule: Илья gives Ильич and Ильинична, Павел gives Павлович.
struct MaleName
{
    // Used when the row is picked for the man himself; the two columns below are used when the row
    // is picked as somebody's father.
    const char *name;
    const char *sonOf;      // the patronymic of his son
    const char *daughterOf; // and of his daughter
};

// Each name stands here once, so all are equally likely, both as a given name and as the source of
// a patronymic.
const MaleName kMaleNames[] = {
    {"Александр", "Александрович", "Александровна"},
    {"Алексей", "Алексеевич", "Алексеевна"},
    {"Анатолий", "Анатольевич", "Анатольевна"},
    {"Андрей", "Андреевич", "Андреевна"},
    {"Антон", "Антонович", "Антоновна"},
    {"Борис", "Борисович", "Борисовна"},
    {"Вадим", "Вадимович", "Вадимовна"},
    {"Валентин", "Валентинович", "Валентиновна"},
    {"Валерий", "Валерьевич", "Валерьевна"},
    {"Василий", "Васильевич", "Васильевна"},
    {"Виктор", "Викторович", "Викторовна"},
    {"Виталий", "Витальевич", "Витальевна"},
    {"Владимир", "Владимирович", "Владимировна"},
    {"Вячеслав", "Вячеславович", "Вячеславовна"},
    {"Геннадий", "Геннадьевич", "Геннадьевна"},
    {"Георгий", "Георгиевич", "Георгиевна"},
    {"Григорий", "Григорьевич", "Григорьевна"},
    {"Денис", "Денисович", "Денисовна"},
    {"Дмитрий", "Дмитриевич", "Дмитриевна"},
    {"Евгений", "Евгеньевич", "Евгеньевна"},
    {"Егор", "Егорович", "Егоровна"},
    {"Иван", "Иванович", "Ивановна"},
    {"Игорь", "Игоревич", "Игоревна"},
    {"Илья", "Ильич", "Ильинична"},
    {"Кирилл", "Кириллович", "Кирилловна"},
    {"Константин", "Константинович", "Константиновна"},
    {"Леонид", "Леонидович", "Леонидовна"},
    {"Максим", "Максимович", "Максимовна"},
    {"Михаил", "Михайлович", "Михайловна"},
    {"Николай", "Николаевич", "Николаевна"},
    {"Олег", "Олегович", "Олеговна"},
    {"Павел", "Павлович", "Павловна"},
    {"Пётр", "Петрович", "Петровна"},
    {"Роман", "Романович", "Романовна"},
    {"Сергей", "Сергеевич", "Сергеевна"},
    {"Станислав", "Станиславович", "Станиславовна"},
    {"Степан", "Степанович", "Степановна"},
    {"Фёдор", "Фёдорович", "Фёдоровна"},
    {"Юрий", "Юрьевич", "Юрьевна"},
    {"Ярослав", "Ярославович", "Ярославовна"},
};

// Plain names with no further columns, since a patronymic comes from the father and is taken from
// kMaleNames for women too.
const char *const kFemaleNames[] = {
    "Александра", "Алла",     "Анастасия", "Анна",      "Валентина", "Вера",    "Виктория",
    "Галина",     "Дарья",    "Евгения",   "Екатерина", "Елена",     "Жанна",   "Зинаида",
    "Ирина",      "Кристина", "Лариса",    "Лидия",     "Любовь",    "Людмила", "Маргарита",
    "Марина",     "Мария",    "Надежда",   "Наталья",   "Нина",      "Оксана",  "Ольга",
    "Полина",     "Раиса",    "Светлана",  "София",     "Тамара",    "Татьяна", "Юлия",
};

// Male forms; the female form is derived (Иванов -> Иванова, Лесной -> Лесная).
const char *const kSurnames[] = {
    "Иванов",     "Смирнов",        "Кузнецов",   "Попов",      "Васильев",   "Петров",
    "Соколов",    "Михайлов",       "Новиков",    "Фёдоров",    "Морозов",    "Волков",
    "Алексеев",   "Лебедев",        "Семёнов",    "Егоров",     "Павлов",     "Козлов",
    "Степанов",   "Николаев",       "Орлов",      "Андреев",    "Макаров",    "Никитин",
    "Захаров",    "Зайцев",         "Соловьёв",   "Борисов",    "Яковлев",    "Григорьев",
    "Романов",    "Воробьёв",       "Сергеев",    "Кузьмин",    "Фролов",     "Александров",
    "Дмитриев",   "Королёв",        "Гусев",      "Киселёв",    "Ильин",      "Максимов",
    "Поляков",    "Сорокин",        "Виноградов", "Ковалёв",    "Белов",      "Медведев",
    "Антонов",    "Тарасов",        "Жуков",      "Баранов",    "Филиппов",   "Комаров",
    "Давыдов",    "Беляев",         "Герасимов",  "Богданов",   "Осипов",     "Сидоров",
    "Матвеев",    "Титов",          "Марков",     "Миронов",    "Крылов",     "Куликов",
    "Карпов",     "Власов",         "Мельников",  "Денисов",    "Гаврилов",   "Тихонов",
    "Казаков",    "Афанасьев",      "Данилов",    "Савельев",   "Тимофеев",   "Фомин",
    "Чернов",     "Абрамов",        "Мартынов",   "Ефимов",     "Федотов",    "Щербаков",
    "Назаров",    "Калинин",        "Исаев",      "Чернышёв",   "Быков",      "Маслов",
    "Родионов",   "Коновалов",      "Лазарев",    "Воронин",    "Климов",     "Филатов",
    "Пономарёв",  "Голубев",        "Кудрявцев",  "Прохоров",   "Наумов",     "Потапов",
    "Журавлёв",   "Овчинников",     "Трофимов",   "Леонов",     "Соболев",    "Ермаков",
    "Колесников", "Гончаров",       "Емельянов",  "Никифоров",  "Грачёв",     "Котов",
    "Гришин",     "Ефремов",        "Архипов",    "Громов",     "Кириллов",   "Малышев",
    "Панов",      "Моисеев",        "Румянцев",   "Акимов",     "Кондратьев", "Бирюков",
    "Горбунов",   "Анисимов",       "Ерёмин",     "Тихомиров",  "Галкин",     "Лукьянов",
    "Михеев",     "Скворцов",       "Юдин",       "Белоусов",   "Нестеров",   "Симонов",
    "Прокофьев",  "Харитонов",      "Князев",     "Цветков",    "Левин",      "Митрофанов",
    "Воронцов",   "Глебов",         "Евдокимов",  "Островский", "Вишневский", "Ковальский",
    "Покровский", "Рождественский", "Троицкий",   "Лесной",     "Толстой",    "Шевченко",
    "Бондаренко", "Ткаченко",       "Кравченко",  "Коваленко",  "Лях",        "Гуревич",
    "Рабинович",  "Шапиро",         "Цой",        "Ким",        "Пак",
};

// Repetition is the weight: ООО fills four of the seven places, so a plain pick returns it four
// times in seven.
const char *const kFirmForms[] = {"ООО", "ООО", "ООО", "ООО", "АО", "ЗАО", "ПАО"};

// Bare words without quotation marks; firmName() puts the marks around the root and its suffix
// together.
const char *const kFirmRoots[] = {
    "Вектор",    "Альянс",     "Меридиан",  "Гарант",     "Север",    "Восток",   "Прогресс",
    "Радуга",    "Ромашка",    "Эталон",    "Стимул",     "Фортуна",  "Горизонт", "Импульс",
    "Триумф",    "Олимп",      "Каскад",    "Магистраль", "Престиж",  "Лидер",    "Стиль",
    "Элегант",   "Модерн",     "Ретро",     "Старина",    "Наследие", "Антик",    "Уют",
    "Домострой", "Мебельград", "Техносила", "Электрон",   "Спектр",   "Квант",    "Бриз",
    "Сфера",     "Паритет",    "Легион",    "Маяк",       "Янтарь",   "Малахит",  "Сапфир",
    "Аметист",   "Ладога",     "Волга",     "Кама",       "Урал",     "Сибирь",   "Байкал",
};

// A suffix brings its own hyphen or space, because firmName() appends it directly to the root.
const char *const kFirmSuffixes[] = {"",        "",          "",       "",     "-Плюс",
                                     "-Сервис", "-Трейд",    "-М",     " и К", "-Групп",
                                     "-Торг",   "-Комплект", "-Регион"};

// The trailing space belongs to the entry, as the opening quotation mark follows at once. A
// non-empty prefix takes the place of the legal form.
const char *const kFirmPrefixes[] = {
    "", "", "", "", "", "Торговый дом ", "Компания ", "Фирма ", "Салон ", "Магазин "};

// A town in the two forms the texts need: the plain name for an address and the region for a
// passport office.
struct City
{
    const char *name;
    const char *region; // for the passport office, in the dative after "по"
};

// Runs parallel to kCityWeights, index by index. A town added here needs a weight at the same
// position, otherwise pickCity() would read past the end of the weights.
const City kCities[] = {
    {"Москва", "г. Москве"},           {"Санкт-Петербург", "г. Санкт-Петербургу"},
    {"Тверь", "Тверской обл."},        {"Клин", "Московской обл."},
    {"Подольск", "Московской обл."},   {"Химки", "Московской обл."},
    {"Мытищи", "Московской обл."},     {"Зеленоград", "г. Москве"},
    {"Калуга", "Калужской обл."},      {"Тула", "Тульской обл."},
    {"Рязань", "Рязанской обл."},      {"Владимир", "Владимирской обл."},
    {"Ярославль", "Ярославской обл."}, {"Смоленск", "Смоленской обл."},
};
// The shop's own town comes up most often.
const int kCityWeights[] = {55, 6, 4, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2};

// The kind of street is part of the entry because its place varies: it stands first in "ул.
// Ленина" and last in "Ленинский пр-т". address() can then use an entry as it is.
const char *const kStreets[] = {
    "ул. Ленина",         "ул. Садовая",     "ул. Советская",
    "ул. Мира",           "ул. Гагарина",    "ул. Пушкина",
    "ул. Лесная",         "ул. Школьная",    "ул. Молодёжная",
    "ул. Новая",          "ул. Центральная", "ул. Набережная",
    "ул. Заводская",      "ул. Строителей",  "ул. Победы",
    "ул. Комсомольская",  "ул. Кирова",      "ул. Чехова",
    "ул. Первомайская",   "ул. Полевая",     "пр-т Мира",
    "пр-т Ленина",        "Ленинский пр-т",  "Кутузовский пр-т",
    "пер. Тихий",         "пер. Почтовый",   "б-р Победы",
    "Тверской б-р",       "ш. Энтузиастов",  "Варшавское ш.",
    "ул. Профсоюзная",    "ул. Вавилова",    "ул. Академика Королёва",
    "ул. Маршала Жукова", "ул. 8 Марта",     "ул. 1905 года",
};

// Templates for documentPlace(): %1 takes the region of a town and %2 a district. Each has %1, but
// only two have %2.
const char *const kDocOffices[] = {
    "Отделом УФМС России по %1",
    "ОУФМС России по %1",
    "ГУ МВД России по %1",
    "ОВД района %2 %1",
    "ТП УФМС России по %1 в р-не %2",
    "Отделением по вопросам миграции ОМВД России по %1",
};

// Shows up only with the two office templates that contain %2.
const char *const kDistricts[] = {"Центральный", "Северный",    "Южный",
                                  "Западный",    "Восточный",   "Заречный",
                                  "Ленинский",   "Октябрьский", "Советский"};

// One bank's details, picked as a whole row so that the name and both codes belong together. In
// each row the correspondent account ends in the last three digits of the bic, 225 and 225 in the
// first, so the two are to be changed together.
struct Bank
{
    const char *name;
    // Twenty digits, kept as text: a value such as 30101810400000000225 does not fit in a 64-bit
    // integer.
    const char *correspondent;
    // Text as well, since a number would lose the leading zero.
    const char *bic;
};

const Bank kBanks[] = {
    {"ПАО Сбербанк", "30101810400000000225", "044525225"},
    {"Банк ВТБ (ПАО)", "30101810700000000187", "044525187"},
    {"АО «Альфа-Банк»", "30101810200000000593", "044525593"},
    {"АО «Райффайзенбанк»", "30101810200000000700", "044525700"},
    {"ПАО «Промсвязьбанк»", "30101810400000000555", "044525555"},
    {"АО «Тинькофф Банк»", "30101810145250000974", "044525974"},
};

const char *const kNotes[] = {
    "Постоянный комитент.",
    "Звонить перед выплатой.",
    "Выплату получает доверенное лицо.",
    "Просит не снижать цену без согласования.",
    "Приносит товар партиями раз в месяц.",
    "Переехал, новый адрес уточнить.",
    "Выплату переводить на карту.",
};

// Deduces the length from the array type, so a list can grow without a count to maintain. A plain
// pointer does not match the parameter and fails to compile.
template<class T, size_t N> constexpr qsizetype count(const T (&)[N])
{
    return qsizetype(N);
}

// Turns the UTF-8 bytes of a table entry into UTF-16 text. This has to come before any cutting:
// left(1) on the QString takes a whole Cyrillic letter, while one byte would be half of it.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Decides by the ending alone, and the first rule that matches wins. A surname with none of these
// endings comes back unchanged, so the ending of any surname added to kSurnames has to be checked
// against these rules.
QString femaleSurname(const QString &male)
{
    // An adjective in form: the last two letters give way to "ая", so Троицкий becomes Троицкая.
    if (male.endsWith(u("ский")) || male.endsWith(u("цкий")))
        return male.left(male.size() - 2) + u("ая");
    if (male.endsWith(u("ой")))
        return male.left(male.size() - 2) + u("ая");
    // These only gain a letter: Ильин becomes Ильина, Королёв becomes Королёва. The ending with ё
    // is tested separately because ё and е are different characters.
    if (male.endsWith(u("ов")) || male.endsWith(u("ев")) || male.endsWith(u("ёв")) ||
        male.endsWith(u("ин")) || male.endsWith(u("ын")))
        return male + u("а");
    return male; // Шевченко, Лях, Ким ...
}

// Returns text and not a number so that leading zeros stay: n = 2 can give "07". With n of zero or
// less the result is empty.
QString digits(Random &random, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + int(random.integer(0, 9)));
    return s;
}

// Weighted draw by subtraction: x starts somewhere in 0..total - 1 and loses one weight after
// another until it drops below zero. With x = 57 the first weight leaves 2 and the second leaves
// -4, so the second town is returned. Values 0 to 54 give the first town.
const City &pickCity(Random &random)
{
    // Summed here so that the weights need not add up to a round figure; at present they make 99.
    int total = 0;
    for (int w : kCityWeights)
        total += w;
    int x = int(random.integer(0, total - 1));
    for (qsizetype i = 0; i < count(kCities); ++i) {
        x -= kCityWeights[i];
        if (x < 0)
            return kCities[i];
    }
    // Not reached while the weights are positive and match the towns: x is below their sum, so one
    // of them takes it under zero.
    return kCities[0];
}

// The short form used for a sole trader. Анна, daughter of Сергей, gives "А. С."; the gender
// chooses the list of first names and the patronymic column, while the father comes from the same
// list either way.
QString initials(Random &random, bool female)
{
    const MaleName &father = random.pick(kMaleNames, count(kMaleNames));
    const QString first = female ? u(random.pick(kFemaleNames, count(kFemaleNames)))
                                 : u(random.pick(kMaleNames, count(kMaleNames)).name);
    const QString patronymic = u(female ? father.daughterOf : father.sonOf);
    return first.left(1) + u(". ") + patronymic.left(1) + u(".");
}

} // namespace

// The gender is drawn first because three parts depend on it: the surname's ending, the list of
// given names and the patronymic column. Иванов, Анна and a father Сергей make "Иванова Анна
// Сергеевна". A little over half of the people, 55 in 100, are women.
QString NameBook::personName(Random &random)
{
    const bool female = random.chance(0.55);
    const QString surname = u(random.pick(kSurnames, count(kSurnames)));
    // The father is drawn independently of the given name, so a son may bear his father's name.
    const MaleName &father = random.pick(kMaleNames, count(kMaleNames));
    if (female) {
        return femaleSurname(surname) + u(" ") + u(random.pick(kFemaleNames, count(kFemaleNames))) +
               u(" ") + u(father.daughterOf);
    }
    return surname + u(" ") + u(random.pick(kMaleNames, count(kMaleNames)).name) + u(" ") +
           u(father.sonOf);
}

// Gives one of three shapes: a sole trader in 30 of 100 cases, otherwise a quoted name after
// either a trade prefix or a legal form.
QString NameBook::firmName(Random &random)
{
    if (random.chance(0.3)) {
        const bool female = random.chance(0.5);
        const QString surname = u(random.pick(kSurnames, count(kSurnames)));
        return u("ИП ") + (female ? femaleSurname(surname) : surname) + u(" ") +
               initials(random, female);
    }
    // Both parts go inside the quotation marks: Вектор and -Сервис make «Вектор-Сервис».
    const QString root = u(random.pick(kFirmRoots, count(kFirmRoots))) +
                         u(random.pick(kFirmSuffixes, count(kFirmSuffixes)));
    const QString prefix = u(random.pick(kFirmPrefixes, count(kFirmPrefixes)));
    // Prefix and legal form exclude each other, so the form is drawn only when there is no prefix.
    if (!prefix.isEmpty())
        return prefix + u("«") + root + u("»");
    return u(random.pick(kFirmForms, count(kFirmForms))) + u(" «") + root + u("»");
}

// Town, street and house are present in each address; the block number is optional, and the firm
// flag decides between an office and a flat.
QString NameBook::address(Random &random, bool firm)
{
    const City &city = pickCity(random);
    QString text = u("г. ") + u(city.name) + u(", ") + u(random.pick(kStreets, count(kStreets))) +
                   u(", д. ") + QString::number(random.integer(1, 120));
    if (random.chance(0.15))
        text += u(", корп. ") + QString::number(random.integer(1, 5));
    // An office number is a room from 1 to 40 plus a hundred for each floor from 0 to 5: room 12
    // with 3 gives 312, and the highest is 540. A private address has a flat in 85 of 100 cases
    // and otherwise ends with the house.
    if (firm)
        text += u(", оф. ") + QString::number(random.integer(1, 40) + 100 * random.integer(0, 5));
    else if (random.chance(0.85))
        text += u(", кв. ") + QString::number(random.integer(1, 300));
    return text;
}

// Two pairs of digits as text, so a pair such as 07 keeps its zero.
QString NameBook::documentSeries(Random &random)
{
    return digits(random, 2) + u(" ") + digits(random, 2);
}

// Starting at 100000 gives six digits without leading zeros, which an int could not hold. It also
// keeps the result away from 0, which means "no document" in PlanClient.
int NameBook::documentNumber(Random &random)
{
    return int(random.integer(100000, 999999));
}

// Fills the markers with replace(), which does nothing when a marker is absent, so templates with
// and without %2 take the same path.
QString NameBook::documentPlace(Random &random)
{
    const City &city = pickCity(random);
    QString text = u(random.pick(kDocOffices, count(kDocOffices)));
    text.replace(u("%1"), u(city.region));
    // A district is picked even if the template has no %2, so the choice of template does not
    // alter how many picks a call makes.
    text.replace(u("%2"), u(random.pick(kDistricts, count(kDistricts))));
    return text;
}

// The eight fixed digits and twelve random ones give the twenty digits of a settlement account.
// The remaining details are copied from a single row of kBanks.
QString NameBook::bankAccount(Random &random)
{
    const Bank &bank = random.pick(kBanks, count(kBanks));
    return u("р/с 40702810") + digits(random, 12) + u(" в ") + u(bank.name) + u(", к/с ") +
           u(bank.correspondent) + u(", БИК ") + u(bank.bic);
}

// One call in twenty returns a note. The others return a null QString, for which isEmpty() holds.
QString NameBook::note(Random &random)
{
    if (!random.chance(0.05))
        return QString();
    return u(random.pick(kNotes, count(kNotes)));
}

// The agreement number joins the client id to a drawn digit, as in 152/3 for client 152. The date
// is the since argument, which the planner fills with the consignor's first day and not with the
// day of the invoice.
QString NameBook::invoicePurpose(Random &random, int clientId, const QDate &since)
{
    return u("Договор комиссии № ") + QString::number(clientId) + u("/") +
           QString::number(random.integer(1, 9)) + u(" от ") +
           since.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace demodata
