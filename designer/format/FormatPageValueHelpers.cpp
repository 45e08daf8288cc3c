/*
 * Holds the arithmetic and conversions behind the format pages: how many details fit on a page,
 * which text a numeric edit accepts, and how currency and string formats translate to controls and
 * text attributes. The counting functions that take a report definition fetch the page size, and
 * going down also the height of the other sections, then hand over to the plain overloads. The
 * currency position functions share tables indexed by negative type, which have to agree with one
 * another. Nothing is remembered between calls.
 */
#include "designer/format/FormatPageValueHelpers.h"

#include "foundation/strings/NumberText.h"
#include "objects/formats/fieldformats/NumericFormatCodes.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/text/FormatAttributeSet.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBeep.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <string_view>

namespace {

constexpr int32_t NotSetValue = -1;
constexpr int numericEditCharacters = 9;

// Expects one gap already added to the room, because the last detail needs none after it. Room
// 1100 with size 300 and gap 100 arrives as 1200, and 1200 / 400 = 3 details; without the added
// gap the division would give 2.
int16_t fitDetails(int64_t available, int32_t size, int32_t gap)
{
    if (size == 0)
        return 1;
    // A size and gap that take no room fit no count: one detail, as without a size.
    const int64_t step = static_cast<int64_t>(size) + gap;
    if (step <= 0)
        return 1;
    // No room left answers 0, unlike a missing size, which answers 1.
    if (available <= 0)
        return 0;
    const int64_t count = available / step;
    // Capped first, since a larger count would not survive the cast to 16 bits.
    return static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count);
}

// By negative type (a type not set reads as brackets): the list entry of
// each position, and the position of each entry.
constexpr int32_t positionEntries[NegativeSignCodeCount][CurrencyPositionCodeCount] = {
    {0, 0, 1, 1}, {0, 1, 2, 2}, {0, 0, 2, 1}, {0, 1, 3, 2}};
// Turns an entry back into a position; the NotSetValue slots lie beyond entryCounts and are not
// read. Rows with fewer than four entries fold positions together, so a round trip can change one:
// in the first row positions 2 and 3 both show as entry 1, which reads back as
// TrailingInsideNegative.
constexpr int32_t entryPositions[NegativeSignCodeCount][CurrencyPositionCodeCount] = {
    {CodeValue(CurrencyPositionCode::LeadingOutsideNegative), CodeValue(CurrencyPositionCode::TrailingInsideNegative),
        NotSetValue, NotSetValue},
    {CodeValue(CurrencyPositionCode::LeadingOutsideNegative), CodeValue(CurrencyPositionCode::LeadingInsideNegative),
        CodeValue(CurrencyPositionCode::TrailingOutsideNegative), NotSetValue},
    {CodeValue(CurrencyPositionCode::LeadingInsideNegative), CodeValue(CurrencyPositionCode::TrailingInsideNegative),
        CodeValue(CurrencyPositionCode::TrailingOutsideNegative), NotSetValue},
    {CodeValue(CurrencyPositionCode::LeadingOutsideNegative), CodeValue(CurrencyPositionCode::LeadingInsideNegative),
        CodeValue(CurrencyPositionCode::TrailingInsideNegative),
        CodeValue(CurrencyPositionCode::TrailingOutsideNegative)}};
// One more than the largest entry in the same row of positionEntries; change the three tables
// together.
constexpr int32_t entryCounts[NegativeSignCodeCount] = {2, 3, 3, 4};

// The table row of a negative type; -1 for a type outside the codes.
int32_t negativeRow(int32_t negativeType)
{
    if (negativeType == NotSetValue)
        return CodeValue(NegativeSignCode::Bracketed);
    return negativeType >= 0 && negativeType < NegativeSignCodeCount ? negativeType : NotSetValue;
}

bool shownOptions(const RDSectionOptions& options)
{
    return options.visible != 0;
}

} // namespace

int16_t CountDetailsAcross(int32_t pageWidth, const std::array<int32_t, 4>& margins, const RDMultiColumnInfo& layout)
{
    if (layout.detailWidth == 0)
        return 1;
    // The gap is widened first, so the whole sum runs in 64 bits.
    const int64_t available =
        static_cast<int64_t>(layout.horizontalGap) - margins[1] - margins[0] + static_cast<int64_t>(pageWidth);
    return fitDetails(available, layout.detailWidth, layout.horizontalGap);
}

int16_t CountDetailsDown(int32_t pageHeight, int32_t reserved, const std::array<int32_t, 4>& margins,
    const RDMultiColumnInfo& layout)
{
    if (layout.detailHeight == 0)
        return 1;
    // Going down, the reserved height comes off as well as the two margins.
    const int64_t available = static_cast<int64_t>(layout.verticalGap) - margins[3] - margins[2] - reserved
        + static_cast<int64_t>(pageHeight);
    return fitDetails(available, layout.detailHeight, layout.verticalGap);
}

void CountDetailsAcross(RDReportDefinition& definition, const std::array<int32_t, 4>& margins,
    const RDMultiColumnInfo& layout, int16_t& count)
{
    // Set before the early return, so the caller has a count even when no detail width is given
    // and the page is not asked for.
    count = 1;
    if (layout.detailWidth == 0)
        return;
    SIZE page{0, 0};
    definition.getPrintablePageWidth(page);
    count = CountDetailsAcross(page.cx, margins, layout);
}

void CountDetailsDown(RDReportDefinition& definition, const std::array<int32_t, 4>& margins,
    const RDMultiColumnInfo& layout, int16_t& count, bool leaveOutSections)
{
    count = 1;
    if (layout.detailHeight == 0)
        return;
    SIZE page{0, 0};
    definition.getPrintablePageWidth(page);
    // With leaveOutSections nothing is reserved and the details get the full height between the
    // margins; otherwise the other shown sections take their room first.
    const int32_t reserved = leaveOutSections ? 0 : SumShownNonDetailSectionHeights(definition);
    count = CountDetailsDown(page.cy, reserved, margins, layout);
}

int32_t SumShownNonDetailSectionHeights(const RDReportDefinition& definition)
{
    const RDSectionList& sections = definition.getSections();
    int64_t sum = 0;
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        const RDSection* section = sections.section(i);
        const RDArea* area = section ? section->getArea() : nullptr;
        // A section without an area is skipped like a detail section, since its kind cannot be
        // told.
        if (!area || area->getAreaCode().getKind() == RDAreaPairCode::DetailKind)
            continue;
        const RDSectionOptions& areaOptions = area->getAreaOptions();
        // A section counts only when it is visible itself and its area is both visible and shown.
        if (shownOptions(section->getSectionOptions()) && shownOptions(areaOptions) && areaOptions.showArea != 0)
            sum += section->getHeight();
    }
    // Summed in 64 bits and capped, so many tall sections cannot turn the height negative.
    return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
}

int IsDigitsWithDecimalSeparator(const CString& text)
{
    // A point stands in when the user's settings give no decimal symbol.
    const char16_t separator = UserDecimalChar() ? UserDecimalChar() : u'.';
    bool separatorSeen = false;
    for (const char16_t c : std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength()))) {
        if (c >= u'0' && c <= u'9')
            continue;
        // Signs, blanks and grouping symbols are refused, and so is a second separator: with a
        // point as separator "12.5" passes and "1.2.5" does not. An empty text or a lone separator
        // passes, so 1 does not promise a readable number.
        if (c != separator || separatorSeen)
            return 0;
        separatorSeen = true;
    }
    return 1;
}

int ValidateNumericEdit(HWND dialog, int controlId, const CString& previousText)
{
    HWND edit = ::GetDlgItem(dialog, controlId);
    const CString text = CString(ControlText(edit)).Left(numericEditCharacters);
    // An empty edit is accepted, so the user can clear it before typing a new number.
    if (text.IsEmpty() || IsDigitsWithDecimalSeparator(text))
        return 1;
    MessageBeep(0xFFFFFFFF);
    ::SetWindowTextW(edit, previousText.GetString());
    return 0;
}

int IsNonCurrencyNumberValueType(int32_t valueType)
{
    // Value type 7 stays out: it is the one whose defaults supply the currency symbol below.
    return valueType >= 0 && valueType <= 6 ? 1 : 0;
}

// Splits one symbol type into a three-state check and a radio choice: type 0 gives state 0 and
// radio 0, type 1 gives 1 and 0, type 2 gives 1 and 1. A type not set gives state 2 with no radio
// chosen.
void CurrencySymbolTypeToControls(bool typeSet, int32_t symbolType, int32_t& enableState, int32_t& radioIndex)
{
    if (!typeSet) {
        enableState = 2;
        radioIndex = NotSetValue;
        return;
    }
    enableState = symbolType == 0 ? 0 : 1;
    radioIndex = symbolType == 0 || symbolType == 1 ? 0 : 1;
}

int32_t ControlsToCurrencySymbolType(int32_t radioIndex, int32_t enableState)
{
    if (enableState == 2)
        return NotSetValue;
    // State 0 wins over whatever radio is chosen; with state 1, radio 1 gives type 2.
    return enableState == 0 ? 0 : radioIndex + 1;
}

int32_t CurrencyPositionEntryCount(int32_t negativeType)
{
    const int32_t row = negativeRow(negativeType);
    return row == NotSetValue ? 0 : entryCounts[row];
}

int32_t CurrencyPositionToListIndex(int32_t negativeType, int32_t position)
{
    // Not set stays not set, leaving the list without a selection, while a position or negative
    // type outside the codes falls back to the first entry.
    if (position == NotSetValue)
        return NotSetValue;
    const int32_t row = negativeRow(negativeType);
    if (row == NotSetValue || position < 0 || position >= CurrencyPositionCodeCount)
        return 0;
    return positionEntries[row][position];
}

int32_t ListIndexToCurrencyPosition(int32_t negativeType, int32_t listIndex)
{
    if (listIndex == NotSetValue)
        return NotSetValue;
    const int32_t row = negativeRow(negativeType);
    // The bound is the row's own entry count, which keeps the filler slots from being returned;
    // the 0 answered here is a position code, not an entry.
    if (row == NotSetValue || listIndex < 0 || listIndex >= entryCounts[row])
        return 0;
    return entryPositions[row][listIndex];
}

bool ResetCurrencySymbolFromDefaults(RDNumericFieldFormat& currency, const VDefaultFieldFormatSettings* settings)
{
    const RDFieldFormat* defaults = settings ? settings->getSettingsForValueType(7) : nullptr;
    // Without defaults the format is left untouched.
    if (!defaults)
        return false;
    const RDNumericFieldFormat& from = defaults->getCurrencyFormat();
    // The three bits are added to the mask, so options already set stay set.
    currency.setSetMask(currency.getSetMask() | RDNumericFieldFormat::CurrencySymbolBit
        | RDNumericFieldFormat::CurrencySymbolTypeBit | RDNumericFieldFormat::CurrencyPositionTypeBit);
    currency.setCurrencySymbol(from.getCurrencySymbol());
    currency.setCurrencySymbolType(from.getCurrencySymbolType());
    currency.setCurrencyPositionType(from.getCurrencyPositionType());
    return true;
}

bool ResetCurrencySymbolFromDefaults(RDNumericFieldFormat& currency)
{
    return ResetCurrencySymbolFromDefaults(currency, GetDefaultFieldFormatSettings());
}

// Each group the format carries is marked in the mask word and its words are written; a group it
// lacks is cleared, so that values from an earlier use do not count as set.
void StringFormatToTextAttributes(const RDFieldFormat& format, FormatAttributeSet& attributes,
    RDTextObject::TextFormatOptions& options, int32_t& characterSpacing)
{
    const RDStringFieldFormat& string = format.getStringFormat();
    if (string.carries(RDStringFieldFormat::IndentsBit)) {
        attributes.words[FormatAttributeSet::MaskWord] |= FormatAttributeSet::IndentsGroup;
        attributes.words[FormatAttributeSet::LeftIndentWord] = string.getLeftIndent();
        attributes.words[FormatAttributeSet::FirstLineIndentWord] = string.getFirstLineIndent();
        attributes.words[FormatAttributeSet::RightIndentWord] = string.getRightIndent();
    } else {
        attributes.clearGroup(FormatAttributeSet::IndentsGroup);
    }
    if (string.carries(RDStringFieldFormat::ReadingOrderBit)) {
        attributes.words[FormatAttributeSet::MaskWord] |= FormatAttributeSet::ReadingOrderGroup;
        attributes.words[FormatAttributeSet::ReadingOrderWord] = string.getReadingOrder();
    } else {
        attributes.clearGroup(FormatAttributeSet::ReadingOrderGroup);
    }
    if (string.carries(RDStringFieldFormat::LineSpacingBit)) {
        attributes.words[FormatAttributeSet::MaskWord] |= FormatAttributeSet::LineSpacingGroup;
        attributes.words[FormatAttributeSet::LineSpacingWord] = static_cast<int32_t>(string.getLineSpacing());
        attributes.words[FormatAttributeSet::LineSpacingKindWord] = string.getLineSpacingType();
    } else {
        attributes.clearGroup(FormatAttributeSet::LineSpacingGroup);
    }
    // Character spacing has no mask bit here, so a special value says that it is not set.
    characterSpacing = string.carries(RDStringFieldFormat::CharacterSpacingBit) ? string.getCharacterSpacing()
                                                                               : NotSetCharacterSpacing;
    if (string.carries(RDStringFieldFormat::MaxNumberOfLinesBit)) {
        options.mask = static_cast<uint16_t>(options.mask | RDTextObject::MaxLinesOption);
        options.maxNumberOfLines = string.getMaxNumberOfLines();
    } else {
        // Only the bit is dropped and the old line count stays behind, so readers must test the
        // mask first.
        options.mask = static_cast<uint16_t>(options.mask & ~RDTextObject::MaxLinesOption);
    }
    // Suppressing duplicates is marked as set in every case and suppressing blank lines as not
    // set, whatever the mask held before.
    options.mask = static_cast<uint16_t>((options.mask | RDTextObject::SuppressIfDuplicatedOption)
        & ~RDTextObject::SuppressBlankLinesOption);
    options.suppressIfDuplicated = format.getCommonFormat().getSuppressIfDuplicated();
}
