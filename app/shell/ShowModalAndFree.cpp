#include "app/shell/ShowModalAndFree.h"

#include <QDialog>
#include <QPointer>

int ShowModalAndFree(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    // The dialog may delete itself on close (WA_DeleteOnClose): watch it instead of owning it
    // blindly.
    QPointer<QDialog> guard(dialog);
    struct Free
    {
        QPointer<QDialog> &d;
        ~Free() { delete d.data(); }
    } free{guard};
    return dialog->exec();
}
