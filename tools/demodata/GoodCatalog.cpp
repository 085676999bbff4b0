/*
 * Draws random goods for a generated shop from a weighted table of kinds, and supplies the unit,
 * producer and department lists that the drawn goods refer to by index. A draw first picks a kind
 * by weight, then builds name, producer, department, price and quantity within the limits of that
 * kind. The random choices come from the generator the caller passes in, so the order of the draws
 * is part of the result: adding or moving one changes the goods that follow. Enums, tables and
 * lists are tied together by position and must be changed together.
 */
#include "tools/demodata/GoodCatalog.h"

#include <cmath>

namespace demodata {

namespace {

// The tables hold plain char pointers with Cyrillic text, so the source has to be stored and
// compiled as UTF-8 for this conversion to give the right letters.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Stored in CatalogGood::measure as a plain number, so the order must match measures(): Metre is 3
// and selects "м".
enum Measure
{
    Piece,
    Pair,
    Set,
    Metre,
    Kilogram
};
// Stored in CatalogGood::depart in the same way and must follow the order of departs(): Store is
// 2, the third name there.
enum Depart
{
    Hall,
    Technics,
    Store
};
// Only chooses a branch in sizeText and is not an index into a list, so its order is free.
enum Sizes
{
    NoSize,
    ClothSize,
    ChildSize,
    ShoeSize
};

// The rows of kKinds fill these fields by position. A field added or moved here has to be added or
// moved in every row as well.
struct Kind
{
    // Relative to the sum over the table, which is 108 now: a weight of 14 comes up in about 13
    // per cent of draws.
    int weight; // how often the shop takes such goods in
    Measure measure;
    Depart depart;
    double priceLo;
    double priceHi;
    // Not consulted for goods in metres or kilograms, whose quantity is settled by an earlier
    // branch in draw.
    double bulk; // chance that more than one comes in (a firm's lots are larger anyway)
    Sizes sizes;
    bool colours;
    // Equal bounds mean that the kind has no producers. With 16 and 28 the last one that can be
    // drawn is 27.
    int producersFrom; // slice of kProducers this kind uses, [from, to)
    int producersTo;
    double withProducer;
    // Refers to an array that lives as long as kKinds itself. It must not be empty, as draw picks
    // one entry without checking.
    std::initializer_list<const char *> items;
};

// A producer's position is its number, both in the slices of kKinds and in CatalogGood::producer.
// Inserting a name in the middle shifts the ones after it, so the slices and the group comments
// have to be adjusted too.
const char *const kProducers[] = {
    // 0..15 technics
    "Samsung",
    "LG",
    "Philips",
    "Sony",
    "Panasonic",
    "Bosch",
    "Indesit",
    "Атлант",
    "Горизонт",
    "Витязь",
    "Braun",
    "Tefal",
    "Moulinex",
    "Zanussi",
    "Electrolux",
    "Canon",
    // 16..27 clothing and shoes
    "Большевичка",
    "Глория Джинс",
    "Zarina",
    "Sela",
    "Henderson",
    "Salamander",
    "Ralf Ringer",
    "Befree",
    "Savage",
    "Снежная Королева",
    "Paolo Conte",
    "Mango",
    // 28..35 furniture and home
    "Шатура",
    "Лазурит",
    "Ikea",
    "Пинскдрев",
    "Мебель Черноземья",
    "Дятьково",
    "Гжель",
    "Императорский фарфоровый завод",
    // 36..41 sport, watches, toys
    "Stels",
    "Stern",
    "Восток",
    "Заря",
    "Полесье",
    "Lego",
};

// The index is not checked. A good without a producer carries -1 and must not be passed here.
QString producerName(int i)
{
    return u(kProducers[i]);
}

// Its length, 15, is written out where draw picks a colour, so both change together.
const char *const kColours[] = {"чёрный",      "белый",   "серый",      "бежевый", "синий",
                                "тёмно-синий", "красный", "бордовый",   "зелёный", "коричневый",
                                "голубой",     "розовый", "фиолетовый", "жёлтый",  "хаки"};

// Slices may overlap: furniture takes 28 to 33 and tableware 33 to 35. Both price bounds must be
// above zero, because the price is drawn on a logarithmic scale.
const Kind kKinds[] = {
    {14,
     Piece,
     Hall,
     300,
     15000,
     0.05,
     ClothSize,
     true,
     16,
     28,
     0.3,
     {"Платье вечернее", "Платье летнее", "Блузка шёлковая", "Юбка прямая", "Юбка плиссе",
      "Пальто женское демисезонное", "Куртка женская", "Жакет", "Джемпер женский", "Костюм женский",
      "Брюки женские", "Кардиган", "Плащ женский", "Сарафан"}},
    {10,
     Piece,
     Hall,
     300,
     12000,
     0.05,
     ClothSize,
     true,
     16,
     28,
     0.3,
     {"Костюм мужской", "Пиджак", "Брюки мужские", "Рубашка мужская", "Куртка мужская", "Пуховик",
      "Свитер", "Джинсы", "Пальто мужское", "Плащ мужской", "Жилет"}},
    {3,
     Piece,
     Hall,
     15000,
     180000,
     0.0,
     ClothSize,
     false,
     16,
     28,
     0.1,
     {"Шуба норковая", "Шуба из мутона", "Дублёнка", "Полушубок", "Шапка норковая",
      "Жилет меховой"}},
    {8,
     Piece,
     Hall,
     100,
     3500,
     0.2,
     ChildSize,
     true,
     16,
     28,
     0.2,
     {"Комбинезон детский", "Куртка детская", "Платье детское", "Костюм школьный", "Брюки детские",
      "Свитер детский", "Пижама детская", "Шапка детская"}},
    {9,
     Pair,
     Hall,
     500,
     14000,
     0.05,
     ShoeSize,
     true,
     16,
     28,
     0.4,
     {"Сапоги женские", "Туфли женские", "Ботинки мужские", "Туфли мужские", "Кроссовки",
      "Полусапожки", "Босоножки", "Валенки", "Угги"}},
    {7,
     Piece,
     Technics,
     1500,
     90000,
     0.03,
     NoSize,
     false,
     0,
     16,
     0.9,
     {"Телевизор", "Холодильник", "Стиральная машина", "Микроволновая печь", "Пылесос",
      "Музыкальный центр", "Ноутбук", "Монитор", "Посудомоечная машина", "Фотоаппарат",
      "Видеокамера", "Кондиционер"}},
    {6,
     Piece,
     Technics,
     400,
     9000,
     0.1,
     NoSize,
     false,
     0,
     16,
     0.85,
     {"Утюг", "Фен", "Чайник электрический", "Кофеварка", "Миксер", "Блендер", "Тостер",
      "Мясорубка электрическая", "Электробритва", "Радиоприёмник", "Телефон", "Обогреватель"}},
    {5,
     Piece,
     Store,
     1500,
     70000,
     0.02,
     NoSize,
     false,
     28,
     34,
     0.5,
     {"Шкаф платяной", "Стол обеденный", "Стул венский", "Диван-кровать", "Кресло", "Комод",
      "Сервант", "Книжный шкаф", "Тумба прикроватная", "Трюмо", "Кровать", "Стенка мебельная"}},
    {6,
     Set,
     Hall,
     200,
     25000,
     0.15,
     NoSize,
     false,
     33,
     36,
     0.5,
     {"Сервиз чайный на 6 персон", "Сервиз столовый на 12 персон", "Набор кастрюль",
      "Набор бокалов", "Набор столовых приборов", "Набор рюмок", "Набор тарелок",
      "Сервиз кофейный"}},
    {4,
     Piece,
     Hall,
     200,
     30000,
     0.1,
     NoSize,
     false,
     33,
     36,
     0.5,
     {"Ваза хрустальная", "Статуэтка фарфоровая", "Самовар", "Шкатулка", "Подсвечник", "Графин",
      "Блюдо"}},
    {6,
     Piece,
     Hall,
     50,
     1500,
     0.35,
     NoSize,
     false,
     0,
     0,
     0.0,
     {"Книга: Л. Н. Толстой «Война и мир»", "Книга: Ф. М. Достоевский «Идиот»",
      "Книга: А. С. Пушкин «Евгений Онегин»", "Книга: М. А. Булгаков «Мастер и Маргарита»",
      "Книга: А. П. Чехов «Рассказы»", "Книга: Н. В. Гоголь «Мёртвые души»",
      "Книга: И. Ильф, Е. Петров «Двенадцать стульев»", "Книга: И. А. Гончаров «Обломов»",
      "Книга: «Книга о вкусной и здоровой пище»", "Книга: Большая советская энциклопедия, том",
      "Книга: А. Дюма «Три мушкетёра»", "Книга: Ж. Верн «Дети капитана Гранта»", "Альбом «Эрмитаж»",
      "Собрание сочинений А. П. Чехова, том"}},
    {4,
     Metre,
     Hall,
     150,
     1800,
     1.0,
     NoSize,
     true,
     0,
     0,
     0.0,
     {"Ткань шерстяная", "Ткань шёлковая", "Ткань хлопковая", "Тюль", "Драп", "Бархат", "Лён",
      "Ситец", "Кружево"}},
    {1,
     Kilogram,
     Hall,
     300,
     2500,
     1.0,
     NoSize,
     true,
     0,
     0,
     0.0,
     {"Пряжа шерстяная", "Пряжа мохеровая", "Пряжа хлопковая"}},
    {4,
     Piece,
     Hall,
     1000,
     60000,
     0.02,
     NoSize,
     false,
     38,
     41,
     0.4,
     {"Часы наручные мужские", "Часы наручные женские", "Часы настенные", "Кольцо серебряное",
      "Серьги серебряные", "Цепочка серебряная", "Брошь", "Браслет", "Часы карманные"}},
    {4,
     Piece,
     Hall,
     500,
     35000,
     0.03,
     NoSize,
     true,
     36,
     38,
     0.5,
     {"Велосипед", "Лыжи беговые", "Палатка туристическая", "Рюкзак туристический", "Тренажёр",
      "Гантели", "Спальный мешок", "Удочка", "Сноуборд"}},
    {2,
     Pair,
     Hall,
     500,
     8000,
     0.05,
     ShoeSize,
     false,
     36,
     38,
     0.3,
     {"Коньки фигурные", "Коньки хоккейные", "Ботинки лыжные", "Ролики"}},
    {5,
     Piece,
     Hall,
     200,
     25000,
     0.15,
     NoSize,
     true,
     40,
     42,
     0.4,
     {"Коляска детская", "Кроватка детская", "Автокресло детское", "Конструктор", "Кукла",
      "Железная дорога игрушечная", "Самокат", "Велосипед детский", "Манеж",
      "Стульчик для кормления"}},
    {5,
     Piece,
     Hall,
     500,
     40000,
     0.05,
     NoSize,
     true,
     28,
     36,
     0.2,
     {"Ковёр шерстяной", "Люстра", "Торшер", "Настольная лампа", "Зеркало в раме", "Швейная машина",
      "Покрывало", "Плед", "Шторы", "Картина маслом", "Гобелен"}},
    {2,
     Piece,
     Hall,
     2000,
     250000,
     0.0,
     NoSize,
     false,
     0,
     0,
     0.0,
     {"Икона в окладе", "Часы каминные, XIX век", "Подстаканник серебряный", "Портсигар серебряный",
      "Граммофон", "Монеты, набор", "Фотоаппарат «Зоркий»", "Патефон"}},
    {3,
     Piece,
     Hall,
     150,
     6000,
     0.2,
     NoSize,
     true,
     16,
     28,
     0.3,
     {"Сумка женская", "Сумка кожаная", "Портфель", "Чемодан", "Зонт", "Ремень кожаный",
      "Перчатки кожаные", "Шарф", "Платок павловопосадский", "Кошелёк"}},
};

// Returns the size with its leading comma, ready to append to a name, or an empty string for
// NoSize, in which case no random number is used up. There is no default branch, so a compiler can
// warn when a new enumerator lacks a case.
QString sizeText(Random &random, Sizes sizes)
{
    switch (sizes) {
    case ClothSize:
        // Even sizes only, from 2 * 20 = 40 to 2 * 29 = 58.
        return u(", р. ") + QString::number(2 * random.integer(20, 29));
    case ChildSize:
        // Heights in steps of 6, from 6 * 14 + 2 = 86 to 6 * 27 + 2 = 164.
        return u(", рост ") + QString::number(6 * random.integer(14, 27) + 2);
    case ShoeSize:
        return u(", р. ") + QString::number(random.integer(34, 46));
    case NoSize:
        break;
    }
    return QString();
}

// Gives texts such as " KM4521" or, in about three cases of ten, " KM4521-17". The leading space
// lets draw append it straight after the producer's name. The 17 passed to pick is the number of
// letters in the table.
QString modelText(Random &random)
{
    static const char *const letters[] = {"A", "B", "C", "D", "E", "F", "H", "K", "M",
                                          "N", "P", "R", "S", "T", "V", "X", "Z"};
    QString text = u(" ") + u(random.pick(letters, 17)) + u(random.pick(letters, 17));
    text += QString::number(random.integer(10, 9999));
    if (random.chance(0.3))
        text += u("-") + QString::number(random.integer(1, 99));
    return text;
}

} // namespace

// Listed in the order of Measure, whose values are used as indexes here.
const QStringList &GoodCatalog::measures()
{
    static const QStringList list = {u("шт."), u("пара"), u("компл."), u("м"), u("кг")};
    return list;
}

const QStringList &GoodCatalog::producers()
{
    // Built on the first call by a lambda that takes the count from the array itself, so a name
    // added to kProducers appears without further change and keeps its index.
    static const QStringList list = [] {
        QStringList names;
        for (int i = 0; i < int(sizeof kProducers / sizeof kProducers[0]); ++i)
            names << producerName(i);
        return names;
    }();
    return list;
}

const QStringList &GoodCatalog::departs()
{
    // Listed in the order of Depart, whose values are used as indexes here.
    static const QStringList list = {u("Торговый зал"), u("Отдел бытовой техники"),
                                     u("Склад крупногабаритных товаров")};
    return list;
}

// The step grows with the price: 1234 falls in the 50 band, 1234 / 50 = 24.68 rounds to 25, and
// the result is 1250. The band is chosen before rounding, so 19960 uses 100 and becomes 20000.
double GoodCatalog::roundPrice(double price)
{
    double step = 5;
    if (price >= 20000)
        step = 500;
    else if (price >= 5000)
        step = 100;
    else if (price >= 1000)
        step = 50;
    else if (price >= 200)
        step = 10;
    const double rounded = std::round(price / step) * step;
    // Ten is the floor: 7 would round to 5 and is lifted to 10, and so are zero and negative
    // prices.
    return rounded < 10 ? 10 : rounded;
}

// Fields that no branch sets keep the defaults of CatalogGood, so a good may leave with producer
// -1 and quantity 1. The firm flag affects the quantity alone.
CatalogGood GoodCatalog::draw(Random &random, bool firm)
{
    static const int totalWeight = [] {
        int sum = 0;
        for (const Kind &k : kKinds)
            sum += k.weight;
        return sum;
    }();
    // Weights are subtracted until the number goes below zero. With x = 25, 14 leaves 11, 10
    // leaves 1 and 3 leaves -2, so the third kind is taken. As x is below the total, some row
    // always ends the loop.
    int x = int(random.integer(0, totalWeight - 1));
    const Kind *kind = &kKinds[0];
    for (const Kind &k : kKinds) {
        x -= k.weight;
        if (x < 0) {
            kind = &k;
            break;
        }
    }

    CatalogGood good;
    // An initializer_list has no index operator, hence the pointer arithmetic. Both bounds of
    // integer are inclusive, which is why one is taken off the size.
    const char *item = *(kind->items.begin() + random.integer(0, qint64(kind->items.size()) - 1));
    good.name = u(item);
    // The slice is tested first, so kinds without producers neither ask for a number from an empty
    // range nor use up a chance.
    if (kind->producersTo > kind->producersFrom && random.chance(kind->withProducer)) {
        good.producer = int(random.integer(kind->producersFrom, kind->producersTo - 1));
        // Looks at the kind's department, as the good's own is not set yet and may still be
        // changed to the hall. For other kinds the producer is kept as an index only and stays out
        // of the name.
        if (kind->depart == Technics)
            good.name += u(" ") + producerName(good.producer) + modelText(random);
    }
    if (kind->colours && random.chance(0.6))
        good.name += u(", ") + u(random.pick(kColours, 15));
    // The size comes last, as in "Платье летнее, синий, р. 46".
    good.name += sizeText(random, kind->sizes);

    good.measure = int(kind->measure);
    good.depart = int(kind->depart);
    // Now and then a good lies in the hall whatever its kind.
    if (good.depart != Hall && random.chance(0.1))
        good.depart = Hall;
    good.fractional = kind->measure == Metre || kind->measure == Kilogram;
    // On a logarithmic scale equal ratios are equally likely: between 300 and 15000 about half the
    // goods cost less than 2121. This keeps dear goods rarer than an even spread would.
    good.price = roundPrice(random.logUniform(kind->priceLo, kind->priceHi));

    if (good.fractional) {
        // Whole numbers are halved, so the quantity is a multiple of 0.5: up to 6 for a person and
        // up to 30 for a firm.
        good.quantity = 0.5 * double(random.integer(1, firm ? 60 : 12));
    } else if (firm && random.chance(0.5)) {
        // The other half of a firm's goods falls through to the kind's own bulk chance below and
        // may still be a single piece.
        good.quantity = double(random.integer(2, 30));
    } else if (random.chance(kind->bulk)) {
        good.quantity = double(random.integer(2, 6));
    }
    return good;
}

} // namespace demodata
