// Qualify-dimension conditions made from the OLAP server's dimensions.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"

#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <new>

namespace {

uint32_t metaDataFailed()
{
    return ReportError(OlapStatus::MetaDataFailed);
}

// Orientations are asked for by a 16-bit index, while the items of dimension and member lists
// below use VT_I4.
VARIANT position(SHORT index)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I2;
    at.iVal = index;
    return at;
}

// The dimensions on orientation `index` of the view.
uint32_t orientationDimensions(IOlapView* view, SHORT index, ComPtr<IOlapDimensionList>& dimensions)
{
    ComPtr<IOlapOrientations> orientations;
    ComPtr<IOlapOrientation> orientation;
    // Each step is tested for a failed result and for a null object, because the next call goes
    // through the pointer just received. The order of the tests keeps a null from being used.
    if (!view || FAILED(view->getOrientations(orientations.out())) || !orientations
        || FAILED(orientations->getItem(position(index), orientation.out())) || !orientation
        || FAILED(orientation->getDimensions(dimensions.out())) || !dimensions)
        return metaDataFailed();
    return 0;
}

// The member that fixes the dimension now: the current one, else the first
// of its members, which is where a dimension without a choice stands.
HRESULT currentMember(IOlapDimension* dimension, ComPtr<IOlapMember>& member)
{
    // The call can succeed and still hand back no member, so the pointer is tested as well before
    // the first member is tried.
    if (SUCCEEDED(dimension->getCurrentMember(member.out())) && member)
        return S_OK;
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    // These lists count from 1, so this is the first member.
    at.lVal = 1;
    if (FAILED(dimension->getMembers(members.out())) || !members || FAILED(members->getMemberList(list.out()))
        || !list || FAILED(list->getItem(at, member.out())) || !member)
        return E_FAIL;
    return S_OK;
}

// Takes over the string: the text is copied and the BSTR freed here, so the caller must not use it
// again. Null gives an empty string, and SysFreeString accepts null.
CString taken(BSTR text)
{
    CString out = text ? CString(text) : CString();
    SysFreeString(text);
    return out;
}

} // namespace

// The unfinished condition stays in a unique_ptr until the last step, so every early return
// destroys it and leaves `condition` null.
uint32_t RDOlapGridQualifyDimConditionList::createForServerDimension(IOlapDimension* dimension,
    RDFieldManager& manager, RDOlapCubeInfo* cubeInfo, RDOlapGridQualifyDimCondition*& condition)
{
    condition = nullptr;
    std::unique_ptr<RDOlapGridQualifyDimCondition> made(new (std::nothrow) RDOlapGridQualifyDimCondition);
    if (!made)
        return ReportError(Status::MemoryFull);
    made->setServerDimension(dimension);
    // The matching name (text 2) is the field's key, the display name
    // (text 1) its name.
    CString matching;
    CString display;
    if (uint32_t status = GetOlapObjectText2(dimension, matching))
        return status;
    if (uint32_t status = GetOlapObjectText1(dimension, display))
        return status;
    RDOlapDimensionFieldDefinition* field = nullptr;
    if (uint32_t status = manager.findOrCreateDimensionField(cubeInfo, display, &matching, field))
        return status;
    made->setDimension(field);
    ComPtr<IOlapMember> member;
    BSTR name = nullptr;
    // `member` is used only when currentMember succeeded, which the order of the two tests
    // ensures.
    if (FAILED(currentMember(dimension, member)) || FAILED(member->getName(&name)))
        return metaDataFailed();
    made->setMemberName(taken(name), 0);
    condition = made.release();
    return 0;
}

// The condition is renamed before the server accepts the member, so a failure in the second half
// leaves the new name in place. rebuildFromServer deletes the condition in that case.
uint32_t RDOlapGridQualifyDimConditionList::setDefaultMember(RDOlapGridQualifyDimCondition& condition,
    IOlapDimension* dimension)
{
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    ComPtr<IOlapMember> first;
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = 1;
    BSTR name = nullptr;
    if (!dimension || FAILED(dimension->getMembers(members.out())) || !members
        || FAILED(members->getMemberList(list.out())) || !list || FAILED(list->getItem(at, first.out())) || !first
        || FAILED(first->getName(&name)))
        return metaDataFailed();
    const CString memberName = taken(name);
    condition.setMemberName(memberName, 0);
    ComPtr<IOlapMember> found;
    // The member is looked up again by the name just stored, so success also shows that this name
    // resolves in the dimension.
    if (FAILED(members->getMember(memberName.GetString(), found.out())) || !found
        || FAILED(dimension->setCurrentMember(found.get())))
        return metaDataFailed();
    return 0;
}

uint32_t RDOlapGridQualifyDimConditionList::rebuildFromServer(RDOlapGridQualifyDimConditionList& destination,
    RDFieldManager& manager, RDOlapCubeInfo* cubeInfo, IOlapView* view,
    const RDOlapGridQualifyDimConditionList& previous, const CString* skipName1, const CString* skipName2,
    bool setDefaultMembers)
{
    // Orientation 2 (rows) fills slot 0 and orientation 1 (columns) slot 1, which puts row
    // dimensions first in the finished list.
    ComPtr<IOlapDimensionList> collections[2];
    if (uint32_t status = orientationDimensions(view, 2, collections[0]))
        return status;
    if (uint32_t status = orientationDimensions(view, 1, collections[1]))
        return status;
    LONG counts[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (FAILED(collections[i]->getCount(&counts[i])))
            return 0;
    }
    // The largest number of conditions to make. With 3 row and 2 column dimensions, two different
    // skip names give 5 - 2 = 3, and two equal ones 5 - 1 = 4.
    LONG total = counts[0] + counts[1];
    if (skipName1)
        --total;
    // Two equal skip names leave out one place, not two.
    if (skipName2 && !(skipName1 && *skipName1 == *skipName2))
        --total;
    if (total <= 0)
        return 0;
    // Everything is gathered here first, so a failure in the loop leaves `destination` as it was.
    // It also lets `previous` be the same list as `destination`, since `previous` is not read
    // after the loop.
    RDOlapGridQualifyDimConditionList made;
    for (int i = 0; i < 2; ++i) {
        for (LONG item = 1; item <= counts[i]; ++item) {
            VARIANT at;
            VariantInit(&at);
            at.vt = VT_I4;
            at.lVal = item;
            ComPtr<IOlapDimension> dimension;
            if (FAILED(collections[i]->getItem(at, dimension.out())) || !dimension) {
                // The list does not own its conditions, so each failing exit from the loop has to
                // destroy them itself.
                made.destroyAll();
                return metaDataFailed();
            }
            CString text1;
            CString text2;
            uint32_t status = GetOlapObjectText1(dimension.get(), text1);
            status = status ? status : GetOlapObjectText2(dimension.get(), text2);
            if (status) {
                made.destroyAll();
                return status;
            }
            // Skip names are compared with the display name (text 1), while the search in
            // `previous` below uses the matching name (text 2).
            if ((skipName1 && text1 == *skipName1) || (skipName2 && text1 == *skipName2))
                continue;
            // Dimensions past the limit get no condition but are still read, so one that cannot be
            // read still fails the whole rebuild.
            if (made.getSize() >= total)
                continue;
            RDOlapGridQualifyDimCondition* kept = nullptr;
            RDOlapGridQualifyDimCondition* condition = nullptr;
            // A kept condition is copied with the member it already had; `setDefaultMembers`
            // touches only the newly made ones.
            if (previous.findByDimensionName(text2, kept))
                status = kept->copy(condition);
            else {
                status = createForServerDimension(dimension.get(), manager, cubeInfo, condition);
                if (!status && setDefaultMembers && (status = setDefaultMember(*condition, dimension.get()))) {
                    // Not yet in `made`, so destroyAll below would miss it.
                    delete condition;
                    condition = nullptr;
                }
            }
            if (!status && !made.add(condition)) {
                delete condition;
                status = ReportError(Status::MemoryFull);
            }
            if (status) {
                made.destroyAll();
                return status;
            }
        }
    }
    // From here on nothing more is asked of the server; only running out of memory can still fail.
    destination.destroyAll();
    for (int32_t i = 0; i < made.getSize(); ++i) {
        if (!destination.add(made.getAt(i))) {
            // Conditions before `i` are already in `destination` and stay there; the rest have no
            // other holder. If adding fails at i = 2 of 4, conditions 0 and 1 stay and 2 and 3 are
            // deleted.
            for (int32_t j = i; j < made.getSize(); ++j)
                delete made.condition(j);
            made.setSize(0);
            return ReportError(Status::MemoryFull);
        }
    }
    // Forgets the pointers without deleting them, as the conditions now sit in `destination`;
    // destroyAll would leave that list pointing at deleted objects.
    made.setSize(0);
    return 0;
}
