/*
 * Turns changes in the master's state, position, fields and rows into one call, masterChanged() on
 * the detail, without saying what changed. After release() the pointer is null and nothing is
 * called.
 */
#include "platform/dataset/MasterLink.h"

#include "platform/dataset/Dataset.h"

namespace ds {

void MasterLink::activeChanged()
{
    if (m_detail)
        m_detail->masterChanged();
}

void MasterLink::dataSetChanged()
{
    if (m_detail)
        m_detail->masterChanged();
}

void MasterLink::dataSetScrolled(int)
{
    if (m_detail)
        m_detail->masterChanged();
}

void MasterLink::recordChanged(Field *)
{
    if (m_detail)
        m_detail->masterChanged();
}

void MasterLink::rowsInserted(int, int)
{
    if (m_detail)
        m_detail->masterChanged();
}

void MasterLink::rowsRemoved(int, int)
{
    if (m_detail)
        m_detail->masterChanged();
}

} // namespace ds
