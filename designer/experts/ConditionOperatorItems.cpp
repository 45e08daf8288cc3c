/*
 * Picks a code table by value type and pairs each code with a string id worked out from its
 * position. The order of a table therefore has to match the run of consecutive strings that starts
 * at its first id.
 */
#include "designer/experts/ConditionOperatorItems.h"

#include <span>

namespace {

constexpr int32_t BooleanCodes[] = {0, 15, 16, 25};
constexpr int32_t StringCodes[] = {0, 1, 2, 9, 10, 3, 5, 4, 6, 7, 8, 21, 22, 17, 18, 25};
constexpr int32_t DateCodes[] = {0, 1, 2, 9, 10, 3, 5, 4, 6, 7, 8, 13, 14, 25};
constexpr int32_t OtherCodes[] = {0, 1, 2, 9, 10, 3, 5, 4, 6, 7, 8, 25};

struct OperatorTable {
    uint32_t firstStringId;
    std::span<const int32_t> codes;
};

// Value types without a table of their own take the general one.
OperatorTable tableOf(int32_t valueType)
{
    switch (valueType) {
    case 8:
        return {20484, BooleanCodes};
    case 11:
        return {20587, StringCodes};
    case 9:
    case 15:
        return {21441, DateCodes};
    default:
        return {20736, OtherCodes};
    }
}

} // namespace

std::vector<ConditionOperatorItem> ConditionOperatorItems(int32_t valueType, bool withFormula)
{
    const OperatorTable table = tableOf(valueType);
    std::vector<ConditionOperatorItem> items;
    for (size_t at = 0; at < table.codes.size(); ++at) {
        // Ids count from the table position, not from the items kept: for type 8, code 15 at
        // position 1 has string 20485.
        if (table.codes[at] == 25 && !withFormula)
            continue;
        items.push_back({table.firstStringId + static_cast<uint32_t>(at), table.codes[at]});
    }
    return items;
}

int32_t OperatorItemIndex(const std::vector<ConditionOperatorItem>& items, int32_t code)
{
    for (size_t at = 0; at < items.size(); ++at)
        if (items[at].code == code)
            return static_cast<int32_t>(at);
    return -1;
}
