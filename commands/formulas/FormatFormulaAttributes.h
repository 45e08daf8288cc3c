#pragma once
// The format attributes of format formulas as the formula commands place
// them: an attribute id (1 to 90) is the index of the formula's name in
// the format-formula table; ids 59 to 68 belong to sections, the others to
// objects, and an attribute of the section-options category may belong to
// an area as well (on a page area, 61, 62, 65 and 66 always do).
#include "platform/mfc/core/CString.h"

#include <cstdint>

namespace FormatFormulaAttributes {

constexpr int32_t FirstSectionAttribute = 59;
constexpr int32_t LastSectionAttribute = 68;

// The attribute a format formula of that name sets; 0 for a name the table
// does not have.
int32_t attributeOfName(const CString& name);
bool isSectionAttribute(int32_t attribute);
// Whether the attribute's options are those a section and an area share.
bool mayBelongToArea(int32_t attribute);
// Whether a section of an area of `areaKind` hands the attribute to its
// area rather than keeping it.
bool goesToArea(uint32_t areaKind, int32_t attribute);

} // namespace FormatFormulaAttributes
