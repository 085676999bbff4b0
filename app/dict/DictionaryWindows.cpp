#include "app/dict/DictionaryWindows.h"

#include "app/dict/TFormConfig.h"
#include "app/dict/TFormDepart.h"
#include "app/dict/TFormDict.h"
#include "app/dict/TFormMeasure.h"
#include "app/dict/TFormOper.h"
#include "app/shell/ShowModalAndFree.h"
#include "data/TDM1.h"

#include <QApplication>

namespace {

template<class Dialog> RecordDialogOpener opener()
{
    return [](const RecordDialogRequest &request) {
        QWidget *owner = QApplication::activeWindow();
        return ShowModalAndFree(new Dialog(owner, request.dataset, request.gender)) ==
               QDialog::Accepted;
    };
}

} // namespace

TFormMDI *CreateFormDict(QWidget *owner)
{
    if (!DM1)
        return nullptr;
    return new TFormDict(owner, *DM1);
}

void RegisterDictionaryDialogs(TDM1 &dm)
{
    QHash<QString, RecordDialogOpener> &dialogs = dm.hooks().recordDialogs;
    dialogs.insert(QStringLiteral("OPERATION"), opener<TFormOper>());
    dialogs.insert(QStringLiteral("DEPART"), opener<TFormDepart>());
    dialogs.insert(QStringLiteral("PRODUCER"), opener<TFormDepart>());
    dialogs.insert(QStringLiteral("MEASURE"), opener<TFormMeasure>());
    dialogs.insert(QStringLiteral("CONFIG"), opener<TFormConfig>());
}
