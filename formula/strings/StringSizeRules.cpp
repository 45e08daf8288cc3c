/*
 * Turns a table written by function name into an array indexed by function id, so a lookup while
 * sizing is a plain array read. The names are resolved once, on the first lookup, through the
 * built-in name table. A function without a row gets the default rule, OnlyArgument.
 */
#include "formula/strings/StringSizeRules.h"

#include "formula/names/FormulaNameTables.h"

#include <array>

namespace {

struct NamedSizeRule {
    const char16_t* function;
    FLStringSizeRuleRow row;
};

using R = FLStringSizeRule;

// After the rule come `fixedSize`, `firstValue` and `valueStep`. Fixed sizes are bytes with the
// terminator: 6 holds two UTF-16 units and the 2-byte end. IIf with {0, 1, 1} compares arguments 1
// and 2 and skips the condition at 0; Switch with step 2 takes 1, 3, 5 and so on, skipping its
// conditions.
constexpr NamedSizeRule namedSizeRules[] = {
    {u"TrimLeft", {R::FirstArgument}},
    {u"TrimRight", {R::FirstArgument}},
    {u"UpperCase", {R::FirstArgument}},
    {u"LowerCase", {R::FirstArgument}},
    {u"ProperCase", {R::FirstArgument}},
    {u"Trim", {R::FirstArgument}},
    {u"StrReverse", {R::FirstArgument}},
    {u"Filter", {R::FirstArgument}},
    {u"Split", {R::FirstArgument}},
    {u"Left", {R::LeftOrRight}},
    {u"Right", {R::LeftOrRight}},
    {u"Mid", {R::Mid}},
    {u"Replace", {R::Replace}},
    {u"ReplicateString", {R::ReplicateString}},
    {u"Space", {R::Space}},
    {u"Chr", {R::Fixed, 6}},
    {u"ChrW", {R::Fixed, 6}},
    {u"Roman", {R::Fixed, 32}},
    {u"MonthName", {R::Fixed, 100}},
    {u"WeekdayName", {R::Fixed, 100}},
    {u"ToWords", {R::Fixed, 1400}},
    {u"ToText", {R::ToText}},
    // Choose(index, values...), IIf(condition, then, else) and
    // Switch(condition, value, condition, value ...).
    {u"Choose", {R::LargestValue, 0, 1, 1}},
    {u"IIf", {R::LargestValue, 0, 1, 1}},
    {u"Switch", {R::LargestValue, 0, 1, 2}},
    {u"Maximum", {R::Unbounded}},
    {u"Minimum", {R::Unbounded}},
    {u"NthLargest", {R::Unbounded}},
    {u"NthSmallest", {R::Unbounded}},
    {u"Mode", {R::Unbounded}},
    {u"NthMostFrequent", {R::Unbounded}},
    {u"Join", {R::Unbounded}},
    {u"DefaultAttribute", {R::Unbounded}},
    {u"GridRowColumnValue", {R::Unbounded}},
    {u"CurrentFieldValue", {R::CurrentFieldValue}},
};

// Function ids run from 0 to 349.
constexpr uint32_t FunctionIdCount = 350;

const std::array<FLStringSizeRuleRow, FunctionIdCount>& rulesById()
{
    static const std::array<FLStringSizeRuleRow, FunctionIdCount> rules = [] {
        // The empty braces give each id the default row, which the loop then overwrites where a
        // name is found.
        std::array<FLStringSizeRuleRow, FunctionIdCount> byId{};
        for (const NamedSizeRule& named : namedSizeRules) {
            const FLNameRow* row = FindNameRow(FLBuiltInFunctionNames, named.function);
            // A name missing from the name table is passed over without an error, so a misspelt
            // row leaves its function on OnlyArgument.
            if (row && row->code < FunctionIdCount)
                byId[row->code] = named.row;
        }
        return byId;
    }();
    return rules;
}

} // namespace

const FLStringSizeRuleRow& GetStringSizeRule(uint32_t functionId)
{
    // Ids from 350 up get this row instead of reading past the array.
    static const FLStringSizeRuleRow onlyArgument;
    return functionId < FunctionIdCount ? rulesById()[functionId] : onlyArgument;
}
