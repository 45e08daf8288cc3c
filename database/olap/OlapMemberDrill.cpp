/*
 * Turns a name into a list of members, then makes such a list the dimension's selection and opens
 * it level by level. CollectOlapMembers fills the vector that DrillOlapMembers takes. Level
 * numbers start at 0 for the top and grow with depth, which both the top-member filter and the
 * drill range rely on.
 */
#include "database/olap/OlapMemberDrill.h"

#include "database/olap/OlapServerLists.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

namespace {

uint32_t metaDataFailed()
{
    return ReportError(OlapStatus::MetaDataFailed);
}

bool levelOf(IOlapMember* member, LONG& number)
{
    ComPtr<IOlapLevel> level;
    return SUCCEEDED(member->getLevel(level.out())) && level && SUCCEEDED(level->getNumber(&number));
}

// Turns a failed allocation into false, so that the callers can answer with a status instead of
// letting the exception through.
bool keep(std::vector<ComPtr<IOlapMember>>& members, IOlapMember* member)
{
    try {
        members.emplace_back(member);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

uint32_t topMembers(IOlapMemberCollection* collection, std::vector<ComPtr<IOlapMember>>& members)
{
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    if (FAILED(collection->getMemberList(list.out())) || !list || FAILED(list->getCount(&count)))
        return metaDataFailed();
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<IOlapMember> member;
        LONG number = -1;
        if (FAILED(list->getItem(OlapListPosition(i), member.out())) || !member || !levelOf(member.get(), number))
            return metaDataFailed();
        // The collection's list may hold deeper members too; just those of level 0 are taken.
        if (number == 0 && !keep(members, member.get()))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

} // namespace

uint32_t CollectOlapMembers(IOlapDimension* dimension, const CString& name,
    std::vector<ComPtr<IOlapMember>>& members)
{
    members.clear();
    ComPtr<IOlapMemberCollection> collection;
    CString dimensionName;
    if (!dimension || FAILED(dimension->getMembers(collection.out())) || !collection
        || !ReadOlapText([&collection](BSTR* out) { return collection->getDimensionName(out); }, dimensionName))
        return metaDataFailed();
    if (name == dimensionName || name == CString(u"[") + dimensionName + CString(u"]"))
        return topMembers(collection.get(), members);
    ComPtr<IOlapMember> member;
    if (FAILED(collection->getMember(name.GetString(), member.out())) || !member)
        return metaDataFailed();
    return keep(members, member.get()) ? 0 : ReportError(Status::MemoryFull);
}

uint32_t DrillOlapMembers(IOlapDimension* dimension, const std::vector<ComPtr<IOlapMember>>& members, int32_t level)
{
    ComPtr<IOlapSelection> selection;
    // Cleared first, so that members selected earlier do not get drilled along with the new ones.
    if (!dimension || FAILED(dimension->getSelection(selection.out())) || !selection || FAILED(selection->clear()))
        return metaDataFailed();
    // Starting at the target means that members at or below it leave nothing to drill. With
    // `level` 3 and members on levels 1 and 2, `from` ends as 1 and levels 1 and 2 are drilled, in
    // that order.
    LONG from = level;
    for (const ComPtr<IOlapMember>& member : members) {
        LONG number = -1;
        VARIANT object{};
        object.vt = VT_UNKNOWN;
        // The variant borrows the pointer; the vector keeps the reference, so the variant is not
        // cleared.
        object.punkVal = member.get();
        if (!member || !levelOf(member.get(), number) || FAILED(selection->add(object)))
            return metaDataFailed();
        from = std::min(from, number);
    }
    for (LONG at = from; at < level; ++at) {
        if (FAILED(selection->drillDown(at)))
            return metaDataFailed();
    }
    return 0;
}
