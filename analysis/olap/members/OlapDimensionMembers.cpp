/*
 * Walks from an object through its dimension interface and member collection to a counted list,
 * giving one status for any failure.
 */
#include "analysis/olap/members/OlapDimensionMembers.h"

#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"

uint32_t OpenOlapDimensionMembers(IUnknown* object, ComPtr<IOlapMemberList>& list, LONG& count)
{
    count = 0;
    ComPtr<IOlapDimension> dimension;
    ComPtr<IOlapMemberCollection> members;
    // A null collection or list also fails, as the next call goes through it.
    if (!object || FAILED(object->QueryInterface(IID_IOlapDimension, reinterpret_cast<void**>(dimension.out())))
        || FAILED(dimension->getMembers(members.out())) || !members || FAILED(members->getMemberList(list.out()))
        || !list || FAILED(list->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    return 0;
}
