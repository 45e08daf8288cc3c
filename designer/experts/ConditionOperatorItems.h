#pragma once
// The operator items the condition panels offer for a field: each item's
// string id and condition code, chosen by the field's value type. The
// select expert offers "formula:" last when it edits a selection formula;
// the wizard's select page never does.
#include <cstdint>
#include <vector>

struct ConditionOperatorItem {
    uint32_t stringId = 0;
    int32_t code = 0;
};

// The items for a field of `valueType`, in list order; without
// `withFormula` the last item (code 25) is left out.
std::vector<ConditionOperatorItem> ConditionOperatorItems(int32_t valueType, bool withFormula);
// The index of the first item of `code`, or -1.
int32_t OperatorItemIndex(const std::vector<ConditionOperatorItem>& items, int32_t code);
