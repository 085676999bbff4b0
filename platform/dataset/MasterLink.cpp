#include "platform/dataset/MasterLink.h"

#include "platform/dataset/Dataset.h"

namespace ds {

void MasterLink::activeChanged()
{
    m_detail->masterChanged();
}

void MasterLink::dataSetChanged()
{
    m_detail->masterChanged();
}

void MasterLink::dataSetScrolled(int)
{
    m_detail->masterChanged();
}

void MasterLink::recordChanged(Field *)
{
    m_detail->masterChanged();
}

void MasterLink::rowsInserted(int, int)
{
    m_detail->masterChanged();
}

void MasterLink::rowsRemoved(int, int)
{
    m_detail->masterChanged();
}

} // namespace ds
