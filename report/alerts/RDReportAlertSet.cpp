/*
 * Appends an alert to an array unless it is null or an equal element is already there, which costs
 * a search for each addition.
 */
#include "report/alerts/RDReportAlertSet.h"

#include "report/alerts/RDReportAlert.h"

IMPLEMENT_DYNAMIC(RDReportAlertSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(RDReportAlertSet, RDReportAlertSetBase)

namespace {

bool addIfNoEqual(CSObjectArray& set, CSObject* element)
{
    if (!element || set.contains(element))
        return false;
    // The qualified name calls the array's own append directly, without virtual dispatch.
    return set.CSObjectArray::add(element);
}

} // namespace

bool RDReportAlertSetBase::add(RDReportAlert* alert)
{
    return addIfNoEqual(*this, alert);
}

RDReportAlert* RDReportAlertSet::alert(int32_t index) const
{
    return static_cast<RDReportAlert*>(getAt(index));
}
