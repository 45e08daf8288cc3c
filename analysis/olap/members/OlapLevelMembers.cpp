/*
 * Gathers the distinct member names of one level by walking the dimension's member list in order
 * and comparing level numbers.
 */
#include "analysis/olap/members/OlapLevelMembers.h"

#include "analysis/olap/members/OlapDimensionMembers.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"

#include <algorithm>
#include <new>

uint32_t GetOlapLevelMemberNames(IUnknown* object, int32_t level, std::vector<CString>& names)
{
    names.clear();
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    if (const uint32_t status = OpenOlapDimensionMembers(object, list, count))
        return status;
    try {
        // The list counts from 1. The cap applies to the distinct names kept, so members of other
        // levels and repeated names do not use it up.
        for (LONG i = 1; i <= count && names.size() < MaxOlapLevelMembers; ++i) {
            VARIANT at;
            VariantInit(&at);
            at.vt = VT_I4;
            at.lVal = i;
            ComPtr<IOlapMember> member;
            ComPtr<IOlapLevel> memberLevel;
            LONG number = 0;
            if (FAILED(list->getItem(at, member.out())) || !member || FAILED(member->getLevel(memberLevel.out()))
                || !memberLevel || FAILED(memberLevel->getNumber(&number)))
                return ReportError(OlapStatus::MetaDataFailed);
            if (number != level)
                continue;
            BSTR text = nullptr;
            if (FAILED(member->getName(&text)))
                return ReportError(OlapStatus::MetaDataFailed);
            // The text is copied before the BSTR is freed, and a null one becomes an empty name.
            const CString name(text ? text : u"");
            SysFreeString(text);
            // A name under several parents (the same month in two years) is
            // one value of the level.
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory drops the partial list, while a failed server read returns with
        // the names gathered so far.
        names.clear();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
