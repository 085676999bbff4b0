/*
 * Builds two in-memory tables, a data source over the goods and a dialog, then puts data-bound
 * controls into that dialog and drives them with simulated keys. A test constructs a bed, calls
 * add() for its controls, then show(), and only after that moves the focus or types, because focus
 * needs an active window. The free functions read controls of different classes back as one
 * string, so a single table of cases can cover many kinds. The message list is one static shared
 * by the whole process and has to be cleared between tests.
 */
#include "ControlsTestBed.h"

#include "platform/controls/DBCalcEdit.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBComboBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupCombo.h"
#include "platform/controls/DBMemo.h"
#include "platform/controls/DBNumberEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/DBSpinEdit.h"
#include "platform/controls/DBText.h"
#include "platform/controls/InputErrors.h"
#include "platform/dataset/DatabaseError.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ds;
using namespace ctl;

// The departments come first because the DepartLookup field of the goods stores departs.get(). The
// source then needs the goods, and the controls made later need both the source and the dialog.
ControlsBed::ControlsBed()
{
    departs = std::make_unique<MemTable>();
    departs->setObjectName(QStringLiteral("Depart"));
    departs->addFields({
        {.name = "DEPID", .type = FieldType::Integer},
        {.name = "NAME", .type = FieldType::String, .size = 30},
    });
    departs->open();
    departs->loadRows({{1, "Обувь"}, {2, "Одежда"}, {3, "Посуда"}, {4, "Игрушки"}});

    goods = std::make_unique<MemTable>();
    goods->setObjectName(QStringLiteral("Goods"));
    goods->addFields({
        {.name = "ID", .type = FieldType::Integer},
        {.name = "NAME",
         .type = FieldType::String,
         .size = 40,
         .label = "Наименование",
         .required = true},
        {.name = "PRICE", .type = FieldType::Float},
        {.name = "QTY", .type = FieldType::Float},
        {.name = "DT", .type = FieldType::Date},
        {.name = "FLAG", .type = FieldType::String, .size = 1},
        {.name = "TYPE", .type = FieldType::String, .size = 1},
        {.name = "DEPART", .type = FieldType::Integer},
        {.name = "NOTE", .type = FieldType::Memo},
        {.name = "DepartLookup",
         .kind = FieldKind::Lookup,
         .type = FieldType::String,
         .size = 30,
         .lookup = {.dataset = departs.get(),
                    .keyFields = "DEPART",
                    .lookupKeyFields = "DEPID",
                    .resultField = "NAME"}},
    });
    goods->open();
    // Values go by position to the nine fields before DepartLookup, which gets none because it is
    // looked up: DEPART 2 in the first row finds DEPID 2 and gives "Одежда". The second row
    // differs in every column, so a control that fails to follow a scroll is noticed.
    goods->loadRows({
        {1, "Сапоги", 1234.5, 2.0, QDate(2024, 3, 5), "1", "0", 2, "Две\nстроки"},
        {2, "Ваза", -3.0, 0.3, QDate(2025, 12, 31), "0", "1", 3, "Хрупкая"},
    });
    source = std::make_unique<DataSource>(goods.get());

    dialog = std::make_unique<QDialog>();
    dialog->setWindowTitle(QStringLiteral("Товар"));
    // The dialog owns the layout, the edit and the button through Qt parenting; the raw pointers
    // in the bed only refer to them.
    layout = new QVBoxLayout(dialog.get());
    after = new QLineEdit(dialog.get());
    after->setObjectName(QStringLiteral("After"));
    ok = new QPushButton(QStringLiteral("OK"), dialog.get());
    // As the default button, OK is clicked when Enter reaches the dialog, so Enter in a control
    // can end in the post below.
    ok->setDefault(true);
    layout->addWidget(after);
    layout->addWidget(ok);
    // accept() runs only if post() did not throw, so a refused post leaves the dialog open. The
    // error is caught here because an exception must not travel through Qt's event handling; tests
    // read it from postErrors.
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), [this] {
        try {
            goods->post();
            dialog->accept();
        } catch (const DatabaseError &e) {
            postErrors << e.message();
        }
    });
}

// Deleting the dialog deletes its children too, so layout, after, ok and the pointers returned by
// add() are dangling from here on. The other members then go in reverse order of declaration:
// source, goods, departs, which keeps the lookup's dataset alive longer than the goods.
ControlsBed::~ControlsBed()
{
    // The controls go before the datasets they are bound to.
    dialog.reset();
}

// Each branch makes its own class, sets formats and lists first and binds source and field last.
// The dialog owns the result. An unknown kind leaves w null and trips the assertion.
QWidget *ControlsBed::add(const QString &kind, const QString &field)
{
    QWidget *w = nullptr;
    QWidget *parent = dialog.get();
    if (kind == u"edit") {
        auto *c = new DBEdit(parent);
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"number") {
        auto *c = new DBNumberEdit(parent);
        c->setDecimals(3);
        c->setDisplayFormat(QStringLiteral(",0.###;-,0.###"));
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"calc") {
        auto *c = new DBCalcEdit(parent);
        c->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"spin") {
        auto *c = new DBSpinEdit(parent);
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"date") {
        auto *c = new DBDateEdit(parent);
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"memo") {
        auto *c = new DBMemo(parent);
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"check") {
        auto *c = new DBCheckBox(QStringLiteral("&Использовать коды товаров"), parent);
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"combo") {
        // Items and values pair up by position: a field holding "0" matches the second value and
        // shows "Юридическое лицо". The radio group below follows the same rule.
        auto *c = new DBComboBox(parent);
        c->setItems({QStringLiteral("Физическое лицо"), QStringLiteral("Юридическое лицо")});
        c->setValues({QStringLiteral("1"), QStringLiteral("0")});
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"radio") {
        auto *c = new DBRadioGroup(QStringLiteral(" Тип "), parent);
        c->setItems({QStringLiteral("&Поступление товара"), QStringLiteral("&Убытие товара")});
        c->setValues({QStringLiteral("1"), QStringLiteral("0")});
        c->setColumns(2);
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"lookup" || kind == u"lookupfield") {
        auto *c = new DBLookupCombo(parent);
        c->setEmptyText(QStringLiteral("(нет)"));
        // A "lookup" control is bound to the key field itself, so it has to be told where to find
        // the list and which fields to use. For "lookupfield" nothing is set here, since the bound
        // field's own definition names dataset, keys and result.
        if (kind == u"lookup") {
            c->setListDataset(departs.get());
            c->setKeyField(QStringLiteral("DEPID"));
            c->setListField(QStringLiteral("NAME"));
        }
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    } else if (kind == u"text") {
        auto *c = new DBText(parent);
        c->setDataSource(source.get());
        c->setDataField(field);
        w = c;
    }
    Q_ASSERT(w);
    w->setObjectName(kind + u'_' + field);
    // The last two layout items are the plain edit and OK, so inserting at count - 2 keeps them at
    // the bottom and the controls in the order they were added: index 0 with two items, index 1
    // with three.
    layout->insertWidget(layout->count() - 2, w);
    return w;
}

bool ControlsBed::show()
{
    dialog->show();
    return QTest::qWaitForWindowActive(dialog.get());
}

// A radio group takes the focus through one of its buttons: the checked one, or the first when the
// index is negative. The Tab reason matters because a line edit selects its whole text on that
// kind of focus.
void ControlsBed::focus(QWidget *control)
{
    if (auto *radio = qobject_cast<DBRadioGroup *>(control)) {
        const int i = qMax(0, radio->itemIndex());
        radio->button(i)->setFocus(Qt::TabFocusReason);
        return;
    }
    control->setFocus(Qt::TabFocusReason);
}

// The first matching cast wins, and the QLineEdit one covers every edit class derived from it. The
// last two differ: for a field holding "0" a radio group gives the stored "0", a combo box the
// item's text. An unknown widget gives an empty string.
QString shownState(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        return e->text();
    if (auto *m = qobject_cast<DBMemo *>(control))
        return m->toPlainText();
    if (auto *t = qobject_cast<DBText *>(control))
        return t->text();
    if (auto *l = qobject_cast<DBLookupCombo *>(control))
        return l->displayText();
    if (auto *c = qobject_cast<DBCheckBox *>(control))
        return c->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    if (auto *r = qobject_cast<DBRadioGroup *>(control))
        return r->value();
    if (auto *b = qobject_cast<DBComboBox *>(control))
        return b->currentText();
    return {};
}

// ASCII characters go through keyClick, which takes a plain char. Others need the event built by
// hand, with the upper-case code as the key and the character itself as the text: "ж" is sent as
// key "Ж" with text "ж". A line feed becomes Return.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128 && ch != u'\n') {
            QTest::keyClick(widget, char(ch.unicode()));
            continue;
        }
        const Qt::Key key = ch == u'\n' ? Qt::Key_Return : Qt::Key(ch.toUpper().unicode());
        const QString t = ch == u'\n' ? QStringLiteral("\r") : QString(ch);
        QTest::sendKeyEvent(QTest::Press, widget, key, t, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, t, Qt::NoModifier);
    }
}

bool acceptsInput(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        return !e->isReadOnly();
    if (auto *m = qobject_cast<DBMemo *>(control))
        return !m->isReadOnly();
    return control->isEnabled();
}

QString ru(const char *text)
{
    QString t = QString::fromUtf8(text);
    t.replace(u' ', QChar(0x00a0));
    return t;
}

// Works through a real Backspace, so the control sees a user's edit and not a programmatic change.
// Kinds other than line edits and memos are left as they are.
void clearText(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
    } else if (auto *m = qobject_cast<DBMemo *>(control)) {
        m->selectAll();
        QTest::keyClick(m, Qt::Key_Backspace);
    }
}

void retype(QWidget *control, const QString &text)
{
    ControlsBed::focus(control);
    clearText(control);
    typeText(control, text);
}

void leave(QWidget *control)
{
    QTest::keyClick(control, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

Field *fieldOf(ControlsBed &bed, const char *name)
{
    return bed.goods->fieldByName(QString::fromLatin1(name));
}

// The type of the expected value picks the comparison, so a case must give 2.5 and not "2.5" to be
// compared as a double. A failed check returns from this helper only; the calling test is marked
// failed but runs on.
void compareValue(const QVariant &actual, const QVariant &expected)
{
    if (expected.typeId() == QMetaType::Double)
        QCOMPARE(actual.toDouble(), expected.toDouble());
    else if (!expected.isValid())
        QVERIFY2(Field::isNullValue(actual), qPrintable(actual.toString()));
    else
        QCOMPARE(actual, expected);
}

// The search starts with w itself and climbs the parents; null means that no listed control holds
// it.
QWidget *ownerAmong(QWidget *w, const QList<QWidget *> &controls)
{
    while (w && !controls.contains(w))
        w = w->parentWidget();
    return w;
}

// A name edit that trims and capitalises, as the program's own name edits do.

QStringList &userMessages()
{
    static QStringList messages;
    return messages;
}

void catchUserMessages()
{
    InputErrors::setReporter([](QWidget *, const QString &message) { userMessages() << message; });
}
