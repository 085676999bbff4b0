/*
 * Fills the data module's hash of record dialogs by table name; each entry builds its dialog when
 * called, runs it modally and gives true when it was accepted.
 */
#include "goods/GoodsDialogs.h"

#include "app/shell/ShowModalAndFree.h"
#include "data/TDM1.h"
#include "goods/TFormClient.h"
#include "goods/TFormGood.h"
#include "goods/TFormInvoice.h"

#include <QApplication>

namespace {

template<class Dialog> RecordDialogOpener opener()
{
    return [](const RecordDialogRequest &request) {
        // Looked up at each call, so the dialog belongs to the window active then.
        QWidget *owner = QApplication::activeWindow();
        return ShowModalAndFree(new Dialog(owner, request.dataset, request.gender)) ==
               QDialog::Accepted;
    };
}

} // namespace

void RegisterGoodsDialogs(TDM1 &dm)
{
    QHash<QString, RecordDialogOpener> &dialogs = dm.hooks().recordDialogs;
    dialogs.insert(QStringLiteral("CLIENT"), opener<TFormClient>());
    dialogs.insert(QStringLiteral("INVOICE"), opener<TFormInvoice>());
    dialogs.insert(QStringLiteral("GOOD"), opener<TFormGood>());
}
