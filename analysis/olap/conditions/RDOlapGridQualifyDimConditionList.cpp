// Finding, copying and comparing lists of qualify-dimension conditions.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"

#include "database/olap/OlapDimensionTexts.h"
#include "engines/olap/IOlapComponent.h"
#include "platform/com/ComPtr.h"

namespace {

// Each finder goes through this scan, so they share one contract: empty slots are passed over, the
// first match wins, and `found` is null after a miss.
template <typename Match>
bool findFirst(const RDOlapGridQualifyDimConditionList& list, RDOlapGridQualifyDimCondition*& found, int16_t* index,
    Match match)
{
    found = nullptr;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = list.condition(i);
        if (condition && match(*condition)) {
            found = condition;
            // Written on a match only; after a miss the caller's index keeps its old value.
            if (index)
                *index = static_cast<int16_t>(i);
            return true;
        }
    }
    return false;
}

// The name text by which dimensions are matched; empty when it cannot be had.
CString serverDimensionName(IUnknown* object)
{
    ComPtr<IOlapDimension> dimension;
    if (!object || FAILED(object->QueryInterface(IID_IOlapDimension, reinterpret_cast<void**>(dimension.out()))))
        return CString();
    CString name;
    if (GetOlapObjectText2(dimension.get(), name))
        return CString();
    return name;
}

} // namespace

// Compares field pointers, not names. A null `dimension` therefore matches the first condition
// that has no dimension field.
bool RDOlapGridQualifyDimConditionList::findByDimension(const RDFieldDefinitionInterface* dimension,
    RDOlapGridQualifyDimCondition*& found, int16_t* index) const
{
    return findFirst(*this, found, index,
        [&](const RDOlapGridQualifyDimCondition& condition) { return condition.getDimension() == dimension; });
}

bool RDOlapGridQualifyDimConditionList::findByDimensionName(const CString& name,
    RDOlapGridQualifyDimCondition*& found, int16_t* index) const
{
    return findFirst(*this, found, index,
        [&](const RDOlapGridQualifyDimCondition& condition) { return condition.hasDimensionName(name); });
}

bool RDOlapGridQualifyDimConditionList::findByServerDimension(IUnknown* dimension,
    RDOlapGridQualifyDimCondition*& found, int16_t* index) const
{
    const CString wanted = serverDimensionName(dimension);
    // An empty name stands for a null object, one without the dimension interface, or a text that
    // could not be read. Going on would match the first condition whose own server dimension is
    // unreadable too, since both names would be empty.
    if (wanted.IsEmpty()) {
        found = nullptr;
        return false;
    }
    return findFirst(*this, found, index, [&](const RDOlapGridQualifyDimCondition& condition) {
        // The getter adds a reference, so it is given back before the answer leaves the lambda,
        // match or not.
        IUnknown* own = condition.getServerDimension();
        const bool same = own && serverDimensionName(own) == wanted;
        if (own)
            own->Release();
        return same;
    });
}

bool RDOlapGridQualifyDimConditionList::copyList(RDOlapGridQualifyDimConditionList& destination,
    const RDOlapGridQualifyDimConditionList& source)
{
    // The old conditions go before the source is read, so the two must be different lists.
    destination.destroyAll();
    for (int32_t i = 0; i < source.getSize(); ++i) {
        const RDOlapGridQualifyDimCondition* condition = source.condition(i);
        if (!condition)
            continue;
        RDOlapGridQualifyDimCondition* copied = nullptr;
        if (condition->copy(copied))
            return false;
        // The copy belongs to no one until the list takes it, so a failed add deletes it here.
        if (!destination.add(copied)) {
            delete copied;
            return false;
        }
    }
    return true;
}

// Position plays no part: {Time, Store} equals {Store, Time} when the members agree. Two empty
// lists are equal, and an empty slot reached in `a` makes the lists unequal.
bool RDOlapGridQualifyDimConditionList::equalLists(const RDOlapGridQualifyDimConditionList& a,
    const RDOlapGridQualifyDimConditionList& b)
{
    if (a.getSize() != b.getSize())
        return false;
    for (int32_t i = 0; i < a.getSize(); ++i) {
        const RDOlapGridQualifyDimCondition* condition = a.condition(i);
        if (!condition)
            return false;
        RDOlapGridQualifyDimCondition* other = nullptr;
        // Either name may be the one the other list knows the dimension by. Once one of the
        // searches succeeds, `other` is not null and can be read below.
        if (!b.findByDimensionName(condition->getDimensionPreferredName(), other)
            && !b.findByDimensionName(condition->getDimensionFirstName(), other))
            return false;
        if (other->getMemberName() != condition->getMemberName())
            return false;
    }
    return true;
}
