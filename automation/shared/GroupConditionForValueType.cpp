/*
 * Checks whether a grouping condition suits a field's value type and turns it into the code kept
 * in the group options. SetGroupConditionForValueType first turns away types that cannot group,
 * then asks StoredGroupCondition for the code and stores it when that returns true. An unsuitable
 * type gives a plain E_INVALIDARG, an unsuitable condition gives error info.
 */
#include "automation/shared/GroupConditionForValueType.h"

#include "foundation/automation/AutomationResults.h"
#include "report/sections/RDGroupOptions.h"
#include "typelib/Lumora/LMGroupCondition.h"

namespace {

// The internal value types the group condition depends on.
constexpr int32_t GroupBooleanValueType = 8;
constexpr int32_t GroupDateValueType = 9;
constexpr int32_t GroupTimeValueType = 10;
constexpr int32_t GroupDateTimeValueType = 15;
constexpr uint32_t InvalidGroupConditionStatus = 30425;

} // namespace

bool RefusesGroupCondition(int32_t valueType)
{
    return valueType == 12 || valueType == 13 || valueType == 14 || (valueType >= 20 && valueType <= 24);
}

bool StoredGroupCondition(int32_t valueType, int32_t condition, int32_t& code)
{
    // `code` is written even when the result is false, so it has meaning only after true.
    const bool dateCondition = condition >= lmGCDaily && condition <= lmGCAnnually;
    const bool timeCondition = condition >= lmGCBySecond && condition <= lmGCByAMPM;
    switch (valueType) {
    case GroupDateValueType:
        code = condition;
        return dateCondition;
    case GroupTimeValueType:
        // Clock steps count from 0 for times: lmGCBySecond is stored as 0.
        code = condition - lmGCBySecond;
        return timeCondition;
    case GroupDateTimeValueType:
        // Date-times keep the date conditions' own numbers and count clock steps from 8, so
        // lmGCBySecond is stored as 8 here.
        code = dateCondition ? condition : condition - lmGCBySecond + 8;
        return dateCondition || timeCondition;
    case GroupBooleanValueType:
        // "Any value" is 0 and the changes follow from 1, with lmGCToYes as 1.
        code = condition == lmGCAnyValue ? 0 : condition - lmGCToYes + 1;
        return condition == lmGCAnyValue || (condition >= lmGCToYes && condition <= lmGCNextIsNo);
    default:
        code = 0;
        return condition == lmGCAnyValue;
    }
}

HRESULT SetGroupConditionForValueType(int32_t valueType, int32_t condition, RDGroupOptions& options, REFIID iid)
{
    if (RefusesGroupCondition(valueType))
        return E_INVALIDARG;
    int32_t code = 0;
    if (!StoredGroupCondition(valueType, condition, code))
        return SetAutomationErrorFromStringId(iid, InvalidGroupConditionStatus);
    options.setCondition(code);
    return S_OK;
}
