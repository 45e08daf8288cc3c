#pragma once
// The field-format members of IFieldObject as data: one row per member
// that reads or changes one option of a field object's field format, with
// the sub-format that holds the option, the values a put accepts, when the
// check runs, how a put finds that nothing changes, the condition formula
// it removes and whether it stops the format following the system
// defaults. RDFieldObjectProxy runs every put and get of these members
// through its rows (RDFieldObjectProxyFormats.cpp); the three line-spacing
// members, whose option is a pair, are its own.
#include "platform/base/HResult.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldFormat;
class RDFormatOptionsBase;

// The sub-format of a row's option. NumberOrCurrency is the currency
// sub-format for a currency field and the numeric one for any other.
enum class FieldFormatSlot : uint8_t { Common, NumberOrCurrency, Boolean, Date, Time, DateTime, String };

enum class FieldFormatValueKind : uint8_t { Flag, Number, Text };

// How a put judges its value. The range checks compare as unsigned
// numbers, so a negative value is out of range.
enum class FieldFormatCheck : uint8_t {
    None,
    // low to high, after the edit request; else E_INVALIDARG.
    Range,
    // low to high, before the edit request (a vetoed put still fails).
    RangeBeforeEdit,
    // low to high, then a calendar the system offers (string 31424).
    Calendar,
    // 0 or more; a negative value is string 30475.
    NotNegative,
};

// How a put finds it has nothing to do.
enum class FieldFormatUnchanged : uint8_t {
    // The option has the value and no condition formula; a put that goes
    // on removes the option's formula.
    ValueAndNoFormula,
    // The value alone; no formula is looked at or removed.
    ValueOnly,
    // Never: the member's own steps run every time.
    Never,
};

// Whether an accepted put stops the format following the system defaults
// (the leave-system-defaults flag of the apply step).
// ForNotUsingWindowsDefaults: only for the value 2, lmNotUsingWindowsDefaults.
enum class LeaveSystemDefaults : uint8_t { No, Yes, ForCurrencyField, ForNotUsingWindowsDefaults };

// The member's road: the common put pattern, or one of the two members
// with steps of their own.
enum class FieldFormatRoad : uint8_t { Pattern, UseSystemDefaults, DateWindowsDefaultType };

struct FieldFormatMember {
    DISPID dispid;
    const char16_t* name;
    FieldFormatRoad road;
    FieldFormatSlot slot;
    FieldFormatValueKind kind;
    FieldFormatCheck check;
    int32_t low;
    int32_t high;
    FieldFormatUnchanged unchanged;
    // The internal id of the option's condition formula; 0 for none.
    int32_t formulaId;
    LeaveSystemDefaults leave;
    // Numbers and flags (flags as 0 or 1).
    int32_t (*getNumber)(const RDFormatOptionsBase& format);
    void (*setNumber)(RDFormatOptionsBase& format, int32_t value);
    // Texts.
    const CString& (*getText)(const RDFormatOptionsBase& format);
    void (*setText)(RDFormatOptionsBase& format, const CString& text);
};

// Every row, in ascending dispid.
const FieldFormatMember* GetFieldFormatMembers(int32_t& count);
// The row of a dispid; none for a member that has no row.
const FieldFormatMember* FindFieldFormatMember(DISPID dispid);

// The sub-format of `slot` in `format`, which must be complete.
RDFormatOptionsBase& FieldFormatSubFormat(RDFieldFormat& format, FieldFormatSlot slot, bool currencyField);
const RDFormatOptionsBase& FieldFormatSubFormat(const RDFieldFormat& format, FieldFormatSlot slot,
    bool currencyField);

// The leave-system-defaults flag of a row's put on a field that is, or is
// not, a currency field.
bool LeavesSystemDefaults(const FieldFormatMember& member, bool currencyField);

// The stored number of a line spacing: for exact spacing (1) the spacing
// truncated toward zero, for multiple spacing (0) the factor times 65536
// truncated toward zero (16.16 fixed point). E_INVALIDARG for another
// type, a negative spacing, and one of 32768 or more, whose multiple would
// not fit the 32-bit number (refused for exact spacing too, so that one
// bound holds for both); 0 is accepted.
HRESULT StoredLineSpacing(double spacing, int32_t type, uint32_t& stored);
// The spacing a stored number stands for: exact as an unsigned number,
// multiple as a signed 16.16 factor.
double LineSpacingOfStored(uint32_t stored, int32_t type);
