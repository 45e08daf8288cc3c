/*
 * Decides whether two grid keys stand for the same printing. The three plain members are compared
 * first, and the data sources with their alerts come last, so the alert walk is skipped once a
 * cheaper part differs.
 */
#include "totals/valuegrids/DSGridKey.h"

#include "data/sources/source/DSDataSourceBase.h"

IMPLEMENT_DYNAMIC(DSGridKey, CSObject)

bool SameDataSourceAndAlerts(DSDataSourceBase* first, DSDataSourceBase* second)
{
    if (first != second) {
        if (!first || !second || first->getBaseDataSource() != second->getBaseDataSource())
            return false;
    }
    // Null here means both are null, which counts as equal.
    if (!first)
        return true;
    const int32_t count = first->getTriggeredAlertCount(false);
    if (count != second->getTriggeredAlertCount(false))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t a = i;
        int32_t b = i;
        if (first->getTriggeredAlert(a, false) != second->getTriggeredAlert(b, false))
            return false;
    }
    return true;
}

bool DSGridKey::isEqualKey(const DSGridKey& other) const
{
    return m_groupInstance == other.m_groupInstance && m_level == other.m_level && m_object == other.m_object
        && SameDataSourceAndAlerts(m_dataSource, other.m_dataSource);
}
