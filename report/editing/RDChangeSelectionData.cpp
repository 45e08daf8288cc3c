/*
 * Supplies both records' run-time class information, and the dual interface ID that only
 * RDChangeSelectionObjects overrides.
 */
#include "report/editing/RDChangeSelectionData.h"

#include "typelib/Lumora.h"

IMPLEMENT_DYNAMIC(RDChangeSelectionObjects, RDChangeData)
IMPLEMENT_DYNAMIC(RDUpdateSelectionData, RDChangeData)

GUID RDChangeSelectionObjects::getDualIID() const
{
    return IID_IDRChangeSelectionObjects;
}
