/*
 * Translates between a record's others handling and the page's choice and name. The handling is
 * stored in the value range list, so applyTo must run after the order page has put its list into
 * the record.
 */
#include "designer/experts/VGroupOthersPageModel.h"

#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"

namespace {

// The handling of other records a list keeps, as the order formula hands
// it to the totaller (RDGroupOptions::isSpecifiedOthersTogether): the
// choice's own number.
constexpr int32_t othersDiscarded = 0;
constexpr int32_t othersTogether = 1;
constexpr int32_t othersInOwnGroups = 2;

} // namespace

void VGroupOthersPageModel::load(const RDGroupOptions& record)
{
    name = record.getSpecifiedOthersName();
    const RDValueRangeList* list = record.getValueRangeList();
    // A record without a list starts as TogetherChoice; a number other than 0 or 1 is read as own
    // groups.
    if (!list || list->othersOption == othersTogether)
        choice = TogetherChoice;
    else if (list->othersOption == othersDiscarded)
        choice = DiscardChoice;
    else
        choice = OwnGroupsChoice;
}

void VGroupOthersPageModel::applyTo(RDGroupOptions& record) const
{
    const RDValueRangeList* list = record.getValueRangeList();
    if (!list) {
        record.setSpecifiedOthersName(GetOthersName());
        return;
    }
    // The record gives out its list as const, so a copy is changed and set back. If copying fails,
    // the record stays unchanged.
    RDValueRangeList copy;
    if (!copy.copyFrom(*list))
        return;
    if (choice == TogetherChoice) {
        copy.othersOption = othersTogether;
        record.setSpecifiedOthersName(name);
    } else {
        copy.othersOption = choice == DiscardChoice ? othersDiscarded : othersInOwnGroups;
    }
    record.setValueRangeList(&copy);
}
