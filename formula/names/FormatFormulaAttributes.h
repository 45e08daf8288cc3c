#pragma once
// The format-formula attributes (ids 1 to 90): the name a format formula
// carries and the title the designer shows for it, the titles of the other
// kinds of formula, and the group the format-formula dialog files each
// attribute under. Names are compared exactly: case counts.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;

// The highest attribute id; the table has two empty rows after it.
constexpr uint32_t LastFormatAttribute = 90;

// The row whose attribute name equals `name` exactly; 0 when none does.
uint32_t FindFormatFormulaIndex(const CString& name);
// The row's title and name for 1 to 92 (91 and 92 are empty rows); empty
// for 0 and 93 upward.
CString GetFormatFormulaTitle(uint32_t index);
CString GetFormatFormulaName(uint32_t index);
// The title of a formula by its use kind: the selection, search, running
// total and alert kinds from the string table, a format formula the title
// of its attribute; empty for any other kind.
CString GetFormulaTitle(const RDFieldDefinitionInterface& formula);
// Fixed English names of kinds 1 to 4 and 8, never translated; empty for
// the other kinds.
CString GetFormulaKindName(uint32_t kind);
// The dialog's group of an attribute id; 23 for ids without a group of
// their own.
uint32_t GetFormatAttributeGroup(uint32_t attribute);
