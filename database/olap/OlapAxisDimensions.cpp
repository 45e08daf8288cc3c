#include "database/olap/OlapAxisDimensions.h"

#include "database/olap/OlapServerLists.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/IOlapDimensionLevels.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

uint32_t GetOlapAxisDimensions(IOlapView* view, LONG orientation, std::vector<ComPtr<IOlapDimension>>& dimensions)
{
    ComPtr<IOlapOrientations> orientations;
    ComPtr<IOlapOrientation> axis;
    ComPtr<IOlapDimensionList> list;
    LONG count = 0;
    if (!view || FAILED(view->getOrientations(orientations.out())) || !orientations
        || FAILED(orientations->getItem(OlapListPosition(orientation), axis.out())) || !axis
        || FAILED(axis->getDimensions(list.out())) || !list || FAILED(list->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    try {
        for (LONG i = 1; i <= count; ++i) {
            ComPtr<IOlapDimension> dimension;
            if (FAILED(list->getItem(OlapListPosition(i), dimension.out())) || !dimension)
                return ReportError(OlapStatus::MetaDataFailed);
            dimensions.push_back(std::move(dimension));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t GetOlapAxisMembers(IOlapDimension* dimension, ComPtr<IOlapMemberList>& members, LONG& count)
{
    count = 0;
    if (!dimension)
        return ReportError(OlapStatus::MetaDataFailed);
    bool listed = false;
    if (auto levels = ComPtr<IOlapDimensionLevels>::query(dimension, IID_IOlapDimensionLevels)) {
        listed = SUCCEEDED(levels->getPositionMembers(members.out())) && members;
    } else {
        ComPtr<IOlapMemberCollection> collection;
        listed = SUCCEEDED(dimension->getMembers(collection.out())) && collection
            && SUCCEEDED(collection->getMemberList(members.out())) && members;
    }
    if (!listed || FAILED(members->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    return Status::Ok;
}
