/*
 * Turns the members currently selected in a server dimension into a selection object holding
 * member paths. ReadOlapViewSelection first loads the members into a vector linked by index, then
 * marks those the selection cursor yields, and last writes the entries, folding children into a
 * parent whose children are all selected. Marking relies on the identifier map filled by the
 * loading, and the paths rely on its parent links.
 */
#include "analysis/olap/members/OlapViewSelection.h"

#include "analysis/olap/members/OlapDimensionMembers.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapServerLists.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <new>
#include <vector>

namespace {

constexpr size_t NoParent = static_cast<size_t>(-1);

// Links are indexes into the vector that readMembers fills, not pointers; markSelected sets the
// flag later.
struct DimensionMember {
    CString name;
    size_t parent = NoParent;
    std::vector<size_t> children;
    bool selected = false;
};

bool identifierOf(IOlapMember* member, CString& text)
{
    return ReadOlapText([member](BSTR* out) { return member->getIdentifier(out); }, text);
}

// Every member with its own name and its parent, in the server's order, and
// each member's index by its identifying text.
uint32_t readMembers(IOlapMemberList* list, LONG count, std::vector<DimensionMember>& members,
    std::map<CString, size_t>& byIdentifier)
{
    // Parent texts wait here until the whole list is indexed, since a parent may come later than
    // its child.
    std::vector<CString> parents(static_cast<size_t>(count));
    members.resize(static_cast<size_t>(count));
    for (LONG i = 1; i <= count; ++i) {
        ComPtr<IOlapMember> member;
        CString identifier;
        DimensionMember& each = members[static_cast<size_t>(i - 1)];
        // Identifier and name must be read before stepUp below changes what this object refers to.
        if (FAILED(list->getItem(OlapListPosition(i), member.out())) || !member
            || !identifierOf(member.get(), identifier) || !ReadOlapText([&member](BSTR* out) { return member->getName(out); }, each.name))
            return ReportError(OlapStatus::MetaDataFailed);
        byIdentifier[identifier] = static_cast<size_t>(i - 1);
        // Stepping up turns the member into its parent; a top member has none.
        if (SUCCEEDED(member->stepUp(nullptr)) && !identifierOf(member.get(), parents[static_cast<size_t>(i - 1)]))
            return ReportError(OlapStatus::MetaDataFailed);
    }
    // A parent missing from the index leaves the member at the top, and one that resolves to the
    // member itself is ignored, so no member becomes its own child.
    for (size_t i = 0; i < members.size(); ++i) {
        const auto found = parents[i].IsEmpty() ? byIdentifier.end() : byIdentifier.find(parents[i]);
        if (found == byIdentifier.end() || found->second == i)
            continue;
        members[i].parent = found->second;
        members[found->second].children.push_back(i);
    }
    return 0;
}

uint32_t markSelected(IOlapDimension* dimension, const std::map<CString, size_t>& byIdentifier,
    std::vector<DimensionMember>& members, size_t& selected)
{
    selected = 0;
    ComPtr<IOlapSelection> selection;
    ComPtr<IOlapSelectedMembers> chosen;
    ComPtr<IOlapMemberCursor> cursor;
    if (FAILED(dimension->getSelection(selection.out())) || !selection
        || FAILED(selection->getSelectedMembers(chosen.out())) || !chosen || FAILED(chosen->getCursor(cursor.out()))
        || !cursor)
        return ReportError(OlapStatus::MetaDataFailed);
    VARIANT_BOOL end = VARIANT_FALSE;
    // A cursor never walks past the members it holds: it stops at their count.
    for (size_t steps = 0; steps <= members.size(); ++steps) {
        // The loop allows one pass more than there are members: with 3, the fourth pass is there
        // to find the end, and if it does not, the read fails.
        if (FAILED(cursor->isAtEnd(&end)))
            return ReportError(OlapStatus::MetaDataFailed);
        if (end != VARIANT_FALSE)
            return 0;
        ComPtr<IOlapMember> member;
        CString identifier;
        if (FAILED(cursor->getMember(member.out())) || !member || !identifierOf(member.get(), identifier))
            return ReportError(OlapStatus::MetaDataFailed);
        const auto found = byIdentifier.find(identifier);
        // A member counts once even if the cursor repeats it, so the total can be compared with
        // members.size().
        if (found != byIdentifier.end() && !members[found->second].selected) {
            members[found->second].selected = true;
            ++selected;
        }
        if (FAILED(cursor->moveNext(nullptr)))
            return ReportError(OlapStatus::MetaDataFailed);
    }
    return ReportError(OlapStatus::MetaDataFailed);
}

// Only direct children are looked at, and a leaf is never expanded.
bool expanded(const std::vector<DimensionMember>& members, size_t i)
{
    if (!members[i].selected || members[i].children.empty())
        return false;
    for (size_t child : members[i].children)
        if (!members[child].selected)
            return false;
    return true;
}

// The level names from the top down to the member, joined by two
// backslashes.
CString memberPath(const std::vector<DimensionMember>& members, size_t i)
{
    CString path = members[i].name;
    size_t steps = 0;
    // Built upwards: Jan, then Q1\\Jan, then 2024\\Q1\\Jan. The step limit ends the walk if the
    // parent links form a loop.
    for (size_t at = members[i].parent; at != NoParent && steps < members.size(); at = members[at].parent, ++steps)
        path = members[at].name + CString(u"\\\\") + path;
    return path;
}

} // namespace

uint32_t ReadOlapViewSelection(IUnknown* object, RDOlapDimensionSelection*& selection)
{
    selection = nullptr;
    ComPtr<IOlapMemberList> list;
    LONG count = 0;
    if (uint32_t status = OpenOlapDimensionMembers(object, list, count))
        return status;
    auto dimension = ComPtr<IOlapDimension>::query(object, IID_IOlapDimension);
    CString caption;
    if (uint32_t status = GetOlapObjectText1(dimension.get(), caption))
        return status;
    std::vector<DimensionMember> members;
    std::map<CString, size_t> byIdentifier;
    size_t selected = 0;
    try {
        if (uint32_t status = readMembers(list.get(), count, members, byIdentifier))
            return status;
        if (uint32_t status = markSelected(dimension.get(), byIdentifier, members, selected))
            return status;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    RDOlapDimensionSelection* made = RDOlapDimensionSelection::createNamed(caption);
    if (!made)
        return ReportError(Status::MemoryFull);
    // With none or all of the members selected, no entries are written and the object stays as
    // createNamed made it.
    if (selected > 0 && selected < members.size()) {
        made->setSelectionValue(1);
        int32_t entry = 0;
        for (size_t i = 0; i < members.size(); ++i) {
            // If a top member Q1 has the leaves Jan and Feb and all three are selected, only Q1 is
            // written, with 1. Without Feb, Q1 and Jan are both written, with 0. A child that is
            // itself expanded keeps its own entry.
            const bool own = expanded(members, i);
            const size_t parent = members[i].parent;
            // A child of an expanded member comes back with the expansion.
            if (!members[i].selected || (parent != NoParent && expanded(members, parent) && !own))
                continue;
            if (!made->getMembers().setItem(entry++, memberPath(members, i), own ? 1 : 0)) {
                made->release();
                return ReportError(Status::MemoryFull);
            }
        }
    }
    // Assigned only here, so the caller sees null after a failure and otherwise receives the
    // object unreleased.
    selection = made;
    return 0;
}
