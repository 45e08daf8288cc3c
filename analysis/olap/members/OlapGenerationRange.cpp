/*
 * Scans a dimension's member list once, keeping the lowest positive and the highest level number
 * met.
 */
#include "analysis/olap/members/OlapGenerationRange.h"

#include "analysis/olap/members/OlapDimensionMembers.h"
#include "database/olap/OlapServerLists.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/ComPtr.h"

uint32_t GetOlapGenerationRange(IUnknown* object, uint16_t& first, uint16_t& last)
{
    // An empty list, or one with only level 0, leaves both at 0.
    first = 0;
    last = 0;
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    if (const uint32_t status = OpenOlapDimensionMembers(object, list, count))
        return status;
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<IOlapMember> member;
        ComPtr<IOlapLevel> level;
        LONG number = 0;
        if (FAILED(list->getItem(OlapListPosition(i), member.out())) || !member
            || FAILED(member->getLevel(level.out())) || !level || FAILED(level->getNumber(&number)))
            return ReportError(OlapStatus::MetaDataFailed);
        // Here first == 0 means none found yet, and level 0 is skipped: levels 0, 2, 1, 3 give
        // first 2, then 1, and last 3.
        if (number > 0 && (first == 0 || number < first))
            first = static_cast<uint16_t>(number);
        if (number > last)
            last = static_cast<uint16_t>(number);
    }
    return 0;
}
