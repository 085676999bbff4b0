#include "platform/dataset/SetTableFilter.h"

#include "platform/dataset/Dataset.h"

namespace ds {

void SetTableFilter(Dataset &table, const QString &text)
{
    if (text == table.filter())
        return;
    const bool on = !text.trimmed().isEmpty() || table.hasOnFilterRecord();
    // One re-read: switch off before changing the text, or change the text before switching on.
    if (!on) {
        table.setFiltered(false);
        table.setFilter(text);
    } else {
        table.setFilter(text);
        table.setFiltered(true);
    }
}

} // namespace ds
