#include "tests/data/ModuleTestBed.h"

#include "data/WorkDate.h"
#include "platform/dataset/Field.h"

namespace {

QString stateName(ds::DatasetState state)
{
    switch (state) {
    case ds::DatasetState::Browse:
        return QStringLiteral("browse");
    case ds::DatasetState::Edit:
        return QStringLiteral("edit");
    case ds::DatasetState::Insert:
        return QStringLiteral("insert");
    default:
        return QStringLiteral("other");
    }
}

} // namespace

ModuleTestBed::ModuleTestBed(const QString &name) : m_shop(name), m_dm(std::make_unique<TDM1>())
{
    DataModuleHooks &h = m_dm->hooks();
    h.confirm = [this](const QString &text) {
        log << QStringLiteral("confirm: ") + text;
        return answers.isEmpty() ? false : answers.takeFirst();
    };
    h.message = [this](const QString &text, MessageIcon icon) {
        log << QStringLiteral("message %1: %2").arg(int(icon)).arg(text);
    };
    h.showMovingDialog = [this](int kind, bool viewOnly) {
        log << QStringLiteral("moving dialog %1 %2").arg(kind).arg(viewOnly ? "view" : "edit");
        return moving ? moving(kind, viewOnly) : true;
    };
    ClientWindowHooks &w = h.clientWindow;
    w.isOpen = [this] { return clientWindow.open; };
    w.caption = [this] { return clientWindow.caption; };
    w.setCaption = [this](const QString &c) { clientWindow.caption = c; };
    w.setReceiptsHeading = [this](const QString &t) { clientWindow.receiptsHeading = t; };
    w.setReceiptPrintVisible = [this](bool v) { clientWindow.receiptPrintVisible = v; };
    w.clearTotals = [this] {
        clientWindow.totalsShown = false;
        ++clientWindow.totalsCleared;
    };
    w.totalsShown = [this] { return clientWindow.totalsShown; };
    w.recomputeTotals = [this] {
        ++clientWindow.totalsComputed;
        clientWindow.totalsShown = true;
    };
    h.moveListOpen = [this] { return moveListOpen; };
}

ModuleTestBed::~ModuleTestBed()
{
    m_dm.reset();
}

void ModuleTestBed::connect(const QDate &workDate)
{
    WorkDate = workDate;
    m_dm->Tarn.attach(m_shop.temp().params());
    m_dm->TarnAfterConnect(m_dm->Tarn);
    m_dm->OpenTables();
}

ds::Dataset *ModuleTestBed::dataset(const QString &component)
{
    TDM1 &dm = *m_dm;
    for (ds::Dataset *d : std::initializer_list<ds::Dataset *>{
             &dm.Config, &dm.Operation, &dm.Depart, &dm.Measure, &dm.Producer, &dm.Client,
             &dm.ClientClone, &dm.Invoice, &dm.Good, &dm.GoodClone, &dm.TCalcNum, &dm.Moving,
             &dm.Price, &dm.TextStyle, &dm.BarStyle})
        if (d->objectName() == component)
            return d;
    return nullptr;
}

void ModuleTestBed::registerDialogs()
{
    for (const char *table : {"CLIENT", "INVOICE", "GOOD", "PRICE", "OPERATION", "DEPART",
                              "PRODUCER", "MEASURE", "CONFIG", "TEXTSTYLE", "BARSTYLE"}) {
        const QString name = QLatin1String(table);
        m_dm->hooks().recordDialogs.insert(name, [this, name](const RecordDialogRequest &r) {
            QStringList tables;
            for (ds::Dataset *t : r.tables)
                tables << t->objectName();
            log << QStringLiteral("dialog %1 %2 %3 %4%5")
                       .arg(name, r.dataset->objectName(), GenderWord(r.gender),
                            stateName(r.dataset->state()),
                            tables.isEmpty() ? QString()
                                             : QStringLiteral(" with ") + tables.join(','));
            const DialogAction action = dialogActions.value(name);
            if (action)
                return action(*r.dataset, r);
            r.dataset->cancel();
            return false;
        });
    }
}

ModuleTestBed::DialogAction ModuleTestBed::post(const QVariantMap &values)
{
    return [values](ds::Dataset &d, const RecordDialogRequest &) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            d.fieldByName(it.key())->setValue(it.value());
        d.post();
        return true;
    };
}
