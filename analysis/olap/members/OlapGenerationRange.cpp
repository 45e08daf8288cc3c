#include "analysis/olap/members/OlapGenerationRange.h"

#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/ComPtr.h"

uint32_t GetOlapGenerationRange(IUnknown* object, uint16_t& first, uint16_t& last)
{
    first = 0;
    last = 0;
    ComPtr<IOlapDimension> dimension;
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    if (!object || FAILED(object->QueryInterface(IID_IOlapDimension, reinterpret_cast<void**>(dimension.out())))
        || FAILED(dimension->getMembers(members.out())) || !members || FAILED(members->getMemberList(list.out()))
        || !list || FAILED(list->getCount(&count)))
        return ReportError(OlapStatus::MetaDataFailed);
    for (LONG i = 1; i <= count; ++i) {
        VARIANT at;
        VariantInit(&at);
        at.vt = VT_I4;
        at.lVal = i;
        ComPtr<IOlapMember> member;
        ComPtr<IOlapLevel> level;
        LONG number = 0;
        if (FAILED(list->getItem(at, member.out())) || !member || FAILED(member->getLevel(level.out())) || !level
            || FAILED(level->getNumber(&number)))
            return ReportError(OlapStatus::MetaDataFailed);
        if (number > 0 && (first == 0 || number < first))
            first = static_cast<uint16_t>(number);
        if (number > last)
            last = static_cast<uint16_t>(number);
    }
    return 0;
}
