/*
 * Converts paragraph attributes between stored integers and the numbers a user edits. load() fills
 * the values from an attribute set, the text methods show them, save() checks the typed texts and
 * takes them over, and getResults() writes a set again. The stored integers are kept beside the
 * rounded numbers, so a text left unchanged gives back its exact original value. A group missing
 * from the set is carried as mixed or -1 and is left out of the result again.
 */
#include "designer/format/ParagraphValues.h"

#include "designer/format/ScaledDecimal.h"
#include "foundation/strings/NumberText.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Alignment values of the attribute set by combo index: Left, Right, Centered, Justified.
constexpr std::array<int32_t, 4> paragraphAlignmentValues = {1, 3, 2, 4};
// A Multiple spacing is stored in 65536ths: 98304 is 1.5 lines.
constexpr int32_t paragraphMultipleOne = 65536;
constexpr int32_t paragraphTwipsPerPoint = 20;

CString paragraphNumberText(double value, char16_t decimalChar, int32_t precision, bool fixed)
{
    const std::unique_ptr<char16_t[]> text = FormatDouble(value, precision, fixed, decimalChar);
    return text ? CString(text.get()) : CString();
}

CString paragraphTrimmed(const CString& text)
{
    CString trimmed = text;
    trimmed.TrimLeft().TrimRight();
    return trimmed;
}

// Whether the typed number lies from low to high hundredths, compared digit for digit.
bool paragraphWithin(const ScaledDecimal& number, int64_t lowHundredths, int64_t highHundredths)
{
    // Scales the limits up by the number's decimals instead of dividing the number, so no digit is
    // lost. For 1.255 against a high of 125 hundredths, power is 1000 and 125500 is compared with
    // 125000: outside, though it would pass if cut to two decimals.
    int64_t power = 1;
    for (int32_t i = 0; i < number.decimals; ++i)
        power *= 10;
    const int64_t value = (number.negative ? -number.digits : number.digits) * 100;
    return value >= lowHundredths * power && value <= highHundredths * power;
}

int64_t paragraphHundredths(double units)
{
    // Rounds because a product such as 1.15 * 100.0 falls just below 115, and a plain cast would
    // give 114.
    return std::llround(units * 100.0);
}

} // namespace

double ParagraphValues::roundTwoDecimals(double value)
{
    // Shifts by half a hundredth away from 0 and then cuts: 1.236 becomes 1.241 and gives 1.24,
    // and -1.236 gives -1.24.
    const double shifted = value > 0 ? value + 0.005 : value - 0.005;
    // Adding 0 turns the -0 of a small negative into 0.
    return std::trunc(shifted * 100.0) / 100.0 + 0.0;
}

// unitTwips is the divisor for the indents here and for the width in save(), so it must not be 0.
void ParagraphValues::load(const FormatAttributeSet& set, int32_t textInterpretationValue, int32_t widthTwips,
    int32_t unitTwips)
{
    attributes.assign(set);
    width = widthTwips;
    twipsPerUnit = unitTwips;
    textInterpretation = textInterpretationValue >= 0 && textInterpretationValue <= 2 ? textInterpretationValue : -1;
    if (set.has(FormatAttributeSet::IndentsGroup)) {
        m_indentTwips[FirstLine] = set.words[FormatAttributeSet::FirstLineIndentWord];
        m_indentTwips[Left] = set.words[FormatAttributeSet::LeftIndentWord];
        m_indentTwips[Right] = set.words[FormatAttributeSet::RightIndentWord];
        for (size_t which = 0; which < indents.size(); ++which)
            indents[which] = roundTwoDecimals(static_cast<double>(m_indentTwips[which]) / twipsPerUnit);
        indentsMixed = false;
    } else {
        // The -1.0 is a filler; indentText() checks indentsMixed first and returns an empty text.
        indents = {-1.0, -1.0, -1.0};
        indentsMixed = true;
    }
    alignment = -1;
    if (set.has(FormatAttributeSet::AlignmentGroup)) {
        const int32_t value = set.words[FormatAttributeSet::AlignmentWord];
        // The index found is the combo index: a stored 3 gives 1, Right. A value not in the table
        // leaves -1, and getResults() then omits the group.
        const auto* found = std::find(paragraphAlignmentValues.begin(), paragraphAlignmentValues.end(), value);
        if (found != paragraphAlignmentValues.end())
            alignment = static_cast<int32_t>(found - paragraphAlignmentValues.begin());
    }
    readingOrder = set.has(FormatAttributeSet::ReadingOrderGroup)
        ? (set.words[FormatAttributeSet::ReadingOrderWord] != 0 ? 1 : 0)
        : -1;
    if (set.has(FormatAttributeSet::LineSpacingGroup)) {
        lineSpacingType = set.words[FormatAttributeSet::LineSpacingKindWord];
        m_lineSpacingValue = set.words[FormatAttributeSet::LineSpacingWord];
        // The kind decides the scale of the stored value: 65536 as Multiple shows 1, while 240 as
        // Exact shows 12 points.
        if (lineSpacingType == Multiple)
            lineSpacing = roundTwoDecimals(static_cast<double>(m_lineSpacingValue) / paragraphMultipleOne);
        else if (lineSpacingType == Exact)
            lineSpacing = roundTwoDecimals(static_cast<double>(static_cast<uint32_t>(m_lineSpacingValue))
                / paragraphTwipsPerPoint);
        else
            lineSpacing = -1.0;
        if (lineSpacingType != Multiple && lineSpacingType != Exact)
            lineSpacingType = -1;
        lineSpacingMixed = false;
    } else {
        lineSpacingType = -1;
        lineSpacing = -1.0;
        lineSpacingMixed = true;
    }
    // Remembers which kind m_lineSpacingValue is scaled for, so save() can tell when
    // lineSpacingType has been changed since.
    m_lineSpacingValueType = lineSpacingType;
}

CString ParagraphValues::indentText(int which, char16_t decimalChar) const
{
    if (indentsMixed)
        return CString();
    // save() compares the typed text with this one to see whether it was edited, so both have to
    // use the same format and decimal character.
    return paragraphNumberText(indents[static_cast<size_t>(which)], decimalChar, 7, false);
}

CString ParagraphValues::lineSpacingText(char16_t decimalChar) const
{
    if (lineSpacingMixed)
        return CString();
    return paragraphNumberText(lineSpacing, decimalChar, 7, false);
}

// Works on local copies and assigns the members only after the last check, so a refusal leaves the
// values as they were. Success returns the Refusal untouched.
ParagraphValues::Refusal ParagraphValues::save(const Texts& texts, char16_t decimalChar)
{
    Refusal refusal;
    const auto refuse = [&](UINT message, int field, double low, double high) {
        refusal.message = message;
        refusal.field = field;
        // Only the range message carries limits, written with two fixed decimals; the other
        // callers pass 0 for both.
        if (message == EnterNumberBetweenMessage) {
            refusal.low = paragraphNumberText(low, decimalChar, 2, true);
            refusal.high = paragraphNumberText(high, decimalChar, 2, true);
        }
        return refusal;
    };
    std::array<CString, 3> indentTexts;
    for (size_t which = 0; which < indentTexts.size(); ++which)
        indentTexts[which] = paragraphTrimmed(texts.indents[which]);
    const CString spacingText = paragraphTrimmed(texts.lineSpacing);
    // Indents count as mixed only when all three texts are blank; a single blank among filled ones
    // goes on to the parser.
    const bool newIndentsMixed = indentTexts[0].IsEmpty() && indentTexts[1].IsEmpty() && indentTexts[2].IsEmpty();
    // A blank spacing is accepted only while no kind is chosen.
    const bool newSpacingMixed = spacingText.IsEmpty() && lineSpacingType == -1;

    // May still hold the -1.0 fillers from load(). The loop replaces each side before a later one
    // reads it, so a filler never enters a limit.
    std::array<double, 3> newIndents = indents;
    std::array<int32_t, 3> newTwips = m_indentTwips;
    if (!newIndentsMixed) {
        const double widthUnits = roundTwoDecimals(static_cast<double>(width) / twipsPerUnit);
        // Left first, then right within what left leaves, then the first line within both.
        for (const int which : {Left, Right, FirstLine}) {
            const auto index = static_cast<size_t>(which);
            // An unedited text keeps its stored twips. At 1440 twips per unit, 1000 twips show as
            // 0.69; converting that text back would give 994.
            const bool untouched = !indentsMixed && indentTexts[index] == indentText(which, decimalChar);
            ScaledDecimal number;
            if (!untouched && !number.parse(indentTexts[index], decimalChar))
                return refuse(EnterNumberMessage, which, 0, 0);
            const double value = untouched ? indents[index] : number.value();
            double low = 0.0;
            double high = 0.0;
            if (which == Left) {
                // At least 0.01 unit of text width remains. For a width of 6 units Left may reach
                // 5.99; with Left at 1, Right may reach 4.99; with both at 1, the first line may
                // run from -1 to 3.99.
                high = roundTwoDecimals(std::max(0.0, widthUnits - 0.01));
            } else if (which == Right) {
                high = roundTwoDecimals(std::max(0.0, widthUnits - newIndents[Left] - 0.01));
            } else {
                // A negative first line may hang out by as much as the left indent, back to where
                // that indent starts.
                low = -newIndents[Left];
                high = roundTwoDecimals(std::max(0.0, widthUnits - newIndents[Left] - newIndents[Right] - 0.01));
            }
            // An unedited indent is checked as well, since a new left or right indent may have
            // narrowed its range. It was never parsed, so its stored number is compared in
            // hundredths.
            const bool inside = untouched
                ? paragraphHundredths(value) >= paragraphHundredths(low)
                    && paragraphHundredths(value) <= paragraphHundredths(high)
                : paragraphWithin(number, paragraphHundredths(low), paragraphHundredths(high));
            if (!inside)
                return refuse(EnterNumberBetweenMessage, which, low, high);
            newIndents[index] = value;
            // A typed 0.5 at 1440 twips per unit becomes 720 twips.
            if (!untouched)
                newTwips[index] = static_cast<int32_t>(number.rounded(twipsPerUnit));
        }
    }

    double newSpacing = lineSpacing;
    int32_t newSpacingValue = m_lineSpacingValue;
    int32_t newSpacingValueType = m_lineSpacingValueType;
    if (!newSpacingMixed) {
        if (lineSpacingType == -1)
            return refuse(ChooseLineSpacingMessage, Refusal::LineSpacingTypeField, 0, 0);
        // The kind has to match too: the same text "1" means 65536 as Multiple but 20 as Exact, so
        // a changed kind forces a new conversion.
        const bool untouched = !lineSpacingMixed && lineSpacingType == m_lineSpacingValueType
            && spacingText == lineSpacingText(decimalChar);
        ScaledDecimal number;
        if (!untouched && !number.parse(spacingText, decimalChar))
            return refuse(EnterNumberMessage, Refusal::LineSpacingField, 0, 0);
        if (!untouched) {
            if (!paragraphWithin(number, paragraphHundredths(LeastLineSpacing),
                    paragraphHundredths(GreatestLineSpacing)))
                return refuse(EnterNumberBetweenMessage, Refusal::LineSpacingField, LeastLineSpacing,
                    GreatestLineSpacing);
            newSpacing = number.value();
            newSpacingValue = static_cast<int32_t>(
                lineSpacingType == Multiple ? number.rounded(paragraphMultipleOne)
                                            : number.rounded(paragraphTwipsPerPoint));
            newSpacingValueType = lineSpacingType;
        }
    }

    // Past this point nothing can refuse. With blank texts the old numbers stay in place, but the
    // mixed flags keep getResults() from writing them.
    indentsMixed = newIndentsMixed;
    if (!indentsMixed) {
        indents = newIndents;
        m_indentTwips = newTwips;
    }
    lineSpacingMixed = newSpacingMixed;
    if (!lineSpacingMixed) {
        lineSpacing = newSpacing;
        m_lineSpacingValue = newSpacingValue;
        m_lineSpacingValueType = newSpacingValueType;
    }
    return refusal;
}

void ParagraphValues::getResults(FormatAttributeSet& set, int32_t& textInterpretationValue) const
{
    // Starts from a fresh set that claims all groups, then withdraws those without one common
    // value; nothing of the caller's earlier set remains.
    set = FormatAttributeSet();
    set.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::AllGroups;
    if (indentsMixed) {
        set.clearGroup(FormatAttributeSet::IndentsGroup);
    } else {
        set.words[FormatAttributeSet::LeftIndentWord] = m_indentTwips[Left];
        set.words[FormatAttributeSet::FirstLineIndentWord] = m_indentTwips[FirstLine];
        set.words[FormatAttributeSet::RightIndentWord] = m_indentTwips[Right];
    }
    if (alignment < 0 || alignment > 3)
        set.clearGroup(FormatAttributeSet::AlignmentGroup);
    else
        set.words[FormatAttributeSet::AlignmentWord] = paragraphAlignmentValues[static_cast<size_t>(alignment)];
    // Only -1 omits the group; a value other than 1 is written as 0.
    if (readingOrder == -1)
        set.clearGroup(FormatAttributeSet::ReadingOrderGroup);
    else
        set.words[FormatAttributeSet::ReadingOrderWord] = readingOrder == 1 ? 1 : 0;
    // A chosen kind alone is not enough: without a spacing value the group is dropped and both
    // words are zeroed.
    if (lineSpacingType == -1 || lineSpacingMixed) {
        set.clearGroup(FormatAttributeSet::LineSpacingGroup);
        set.words[FormatAttributeSet::LineSpacingKindWord] = 0;
        set.words[FormatAttributeSet::LineSpacingWord] = 0;
    } else {
        set.words[FormatAttributeSet::LineSpacingKindWord] = lineSpacingType;
        set.words[FormatAttributeSet::LineSpacingWord] = m_lineSpacingValue;
    }
    // Applies the same 0 to 2 range as load(), because the value may have been changed in between.
    textInterpretationValue = textInterpretation >= 0 && textInterpretation <= 2 ? textInterpretation : -1;
}
