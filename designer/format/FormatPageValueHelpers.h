#pragma once
// Small value routines of the format editor's pages, the section expert and
// the report wizard: how many details fit across and down a page, the check
// of a numeric edit (digits and one decimal separator), the currency symbol
// controls and position list against a currency format, and the paragraph
// attributes and text options a field's string format starts the text
// format sheet from. None keeps state.
#include "objects/text/RDTextObject.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>

class RDFieldFormat;
class RDNumericFieldFormat;
class RDReportDefinition;
class VDefaultFieldFormatSettings;
struct FormatAttributeSet;
struct RDMultiColumnInfo;

// The details of `layout` that fit across a page `pageWidth` twips wide
// with the margins (left, right, top, bottom): 1 for a layout without a
// detail width (or whose width and gap add up to 0 or less), 0 when the
// margins leave no room.
int16_t CountDetailsAcross(int32_t pageWidth, const std::array<int32_t, 4>& margins, const RDMultiColumnInfo& layout);
// The same down a page, less `reserved` twips taken by other sections.
int16_t CountDetailsDown(int32_t pageHeight, int32_t reserved, const std::array<int32_t, 4>& margins,
    const RDMultiColumnInfo& layout);
// Both on the page of the report's printer; down, the shown sections
// outside the detail area take their room unless `leaveOutSections`.
void CountDetailsAcross(RDReportDefinition& definition, const std::array<int32_t, 4>& margins,
    const RDMultiColumnInfo& layout, int16_t& count);
void CountDetailsDown(RDReportDefinition& definition, const std::array<int32_t, 4>& margins,
    const RDMultiColumnInfo& layout, int16_t& count, bool leaveOutSections);
// The heights of the report's sections outside the detail area whose own
// options and whose area's are neither suppressed nor hidden.
int32_t SumShownNonDetailSectionHeights(const RDReportDefinition& definition);

// 1 when every character is a digit but at most one, the user's decimal
// separator (its first character, "." without one); 1 for an empty text.
int IsDigitsWithDecimalSeparator(const CString& text);
// The edit's text (its first 9 characters) checked as above: 1 when it may
// stay; else a beep, the edit shows `previousText` again and the answer is 0.
int ValidateNumericEdit(HWND dialog, int controlId, const CString& previousText);
// 1 for the value types 0 to 6 (the integer kinds and number).
int IsNonCurrencyNumberValueType(int32_t valueType);

// The enable box's state (0, 1 or 2 indeterminate) and the radio ("Fixed"
// 0, "Floating" 1, -1 none) showing a symbol type, and back (-1: not set).
void CurrencySymbolTypeToControls(bool typeSet, int32_t symbolType, int32_t& enableState, int32_t& radioIndex);
int32_t ControlsToCurrencySymbolType(int32_t radioIndex, int32_t enableState);
// The position list shows one entry per placement that looks different for
// the negative type (-1: not set, shown as brackets): two without a sign,
// three with a minus, four with brackets.
int32_t CurrencyPositionEntryCount(int32_t negativeType);
int32_t CurrencyPositionToListIndex(int32_t negativeType, int32_t position);
int32_t ListIndexToCurrencyPosition(int32_t negativeType, int32_t listIndex);
// The currency symbol, its type and position from the designer's default
// currency format, each marked as set; false (nothing changed) without
// default settings.
bool ResetCurrencySymbolFromDefaults(RDNumericFieldFormat& currency,
    const VDefaultFieldFormatSettings* settings);
bool ResetCurrencySymbolFromDefaults(RDNumericFieldFormat& currency);

// The character spacing of a string format that sets none.
constexpr int32_t NotSetCharacterSpacing = static_cast<int32_t>(0x80000000u);
// The paragraph groups (indents, reading order, line spacing) the field's
// string format sets, the others cleared and the alignment left alone;
// its character spacing; and its text options: the line limit when set and
// always the common part's suppress-if-duplicated.
void StringFormatToTextAttributes(const RDFieldFormat& format, FormatAttributeSet& attributes,
    RDTextObject::TextFormatOptions& options, int32_t& characterSpacing);
