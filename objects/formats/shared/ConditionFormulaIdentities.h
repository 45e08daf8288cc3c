#pragma once
// The numberings of condition formulas tied together: the automation id by
// which the automation model names a formula (the values of the type
// library's condition-formula enumerations), the option name it spells,
// the internal id (1 to 90) the model uses, the name a formula of that id
// carries, and the value kind handed to the field manager when such a
// formula is made. Automation ids 48, 66, 81 and 113 have no row.
#include "platform/mfc/core/CString.h"
#include "platform/base/HResult.h"

#include <cstdint>

class RDFieldManager;
class RDFormatOptionsBase;
class RDFormulaFieldDefinition;

struct ConditionFormulaIdentity {
    int32_t automationId;
    const char16_t* optionName;
    int32_t internalId;
    const char16_t* formulaName;
    uint32_t valueKind;
};

// Every row, in ascending automation id.
const ConditionFormulaIdentity* GetConditionFormulaIdentities(int32_t& count);
// The row of an automation id; none for ids without one.
const ConditionFormulaIdentity* FindConditionFormulaIdentity(int32_t automationId);

// The value kind a new formula of format attribute `internalId` (1 to 90)
// is made with: the row's for the ids with a row, the sections' boolean
// and colour kinds for 59 to 68, the display string's and the reading
// order's for 89 and 90; 0 for any other id.
uint32_t GetFormatFormulaValueChoice(int32_t internalId);

// The automation id whose option name equals `name` without regard to
// case; E_INVALIDARG with `id` unchanged for a name without a row.
HRESULT ConditionFormulaIdFromName(const CString& name, int32_t& id);

// The formula of an automation id of a format class, null for ids the
// class does not answer (the numeric format leaves 113 out, the common
// format 81).
RDFormulaFieldDefinition* LookupBooleanConditionFormula(const RDFormatOptionsBase& format, int32_t automationId);
RDFormulaFieldDefinition* LookupCommonConditionFormula(const RDFormatOptionsBase& format, int32_t automationId);
RDFormulaFieldDefinition* LookupNumericConditionFormula(const RDFormatOptionsBase& format, int32_t automationId);
// The date format answers 120 to 134, the time format 160 to 168, the
// date-time format 140 and 141, the string format 200.
RDFormulaFieldDefinition* LookupDateConditionFormula(const RDFormatOptionsBase& format, int32_t automationId);
RDFormulaFieldDefinition* LookupTimeConditionFormula(const RDFormatOptionsBase& format, int32_t automationId);
RDFormulaFieldDefinition* LookupDateTimeConditionFormula(const RDFormatOptionsBase& format, int32_t automationId);
RDFormulaFieldDefinition* LookupStringConditionFormula(const RDFormatOptionsBase& format, int32_t automationId);

// Sets the text of the formula of `automationId` of `format`: a format
// without a formula for that option gets a new one of `fields` (made with
// the row's value kind and internal id, no owner); the text goes in the
// syntax new formulas start with, and the formula is attached through the
// format's own setter, which binds its default value. Ids the format's
// class does not hold are ignored (0); a formula that cannot be made gives
// its status.
[[nodiscard]] uint32_t SetConditionFormulaText(RDFormatOptionsBase& format, int32_t automationId,
    const CString& text, RDFieldManager* fields);
