/*
 * Maps format formula names to attribute ids and decides by id whether a section, an object or an
 * area can own the formula.
 */
#include "commands/formulas/FormatFormulaAttributes.h"

#include "fields/formulas/ConditionFormulas.h"
#include "report/sections/RDAreaPairCode.h"

namespace FormatFormulaAttributes {

namespace {
constexpr int32_t LastAttribute = 90;
} // namespace

int32_t attributeOfName(const CString& name)
{
    // The search starts at 1 because 0 is the answer for no match.
    for (int32_t attribute = 1; attribute <= LastAttribute; ++attribute) {
        const char16_t* named = GetFormatFormulaName(attribute);
        if (named && *named && name == named)
            return attribute;
    }
    return 0;
}

bool isSectionAttribute(int32_t attribute)
{
    return attribute >= FirstSectionAttribute && attribute <= LastSectionAttribute;
}

bool mayBelongToArea(int32_t attribute)
{
    return GetFormatFormulaCategory(attribute) == ConditionFormulaCategory::SectionOptions;
}

bool goesToArea(uint32_t areaKind, int32_t attribute)
{
    // On a page area 62 gives true and 63 false; on another kind of area both give false.
    return areaKind == RDAreaPairCode::PageKind
        && (attribute == 61 || attribute == 62 || attribute == 65 || attribute == 66);
}

} // namespace FormatFormulaAttributes
