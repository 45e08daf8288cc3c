/*
 * Holds the font page's values and converts between what the boxes show and the stored twips, mask
 * bits and effect bits. A clear mask bit marks an attribute as mixed, so the setters change the
 * mask together with the value, and the clearing methods change the mask alone. Spacing has no
 * mask bit; a mixed flag, the loaded twips and an edited flag work together so that an untouched
 * value returns exactly as it was loaded. Text that is refused returns a message number and leaves
 * the state unchanged.
 */
#include "designer/format/TextFontValues.h"

#include "designer/format/ScaledDecimal.h"
#include "foundation/strings/NumberText.h"

#include <cmath>
#include <memory>

namespace {

constexpr uint32_t textFontEffects =
    CSFontDescription::EffectItalic | CSFontDescription::EffectUnderline | CSFontDescription::EffectStrikeOut;

double textFontOneDecimal(double value)
{
    return std::round(value * 10.0) / 10.0;
}

} // namespace

void TextFontValues::load(uint32_t fontColour, const CSFontDescription& font, int32_t spacingTwips)
{
    colour = fontColour;
    description = font;
    m_loadedSpacing = spacingTwips;
    m_spacingEdited = false;
    spacingMixed = spacingTwips == MixedSpacing;
    // The shown value may be coarser than the stored one: 25 twips is 1.25 points and is shown as
    // 1.3.
    spacing = spacingMixed ? 0.0 : textFontOneDecimal(spacingTwips / 20.0);
}

int32_t TextFontValues::spacingTwips() const
{
    if (spacingMixed)
        return MixedSpacing;
    // Returning the loaded twips keeps that loss out of the report: 25 stays 25, where converting
    // the shown 1.3 back would give 26. The mixed flag is tested before this because emptying the
    // box sets it without marking an edit.
    if (!m_spacingEdited && m_loadedSpacing != MixedSpacing)
        return m_loadedSpacing;
    return static_cast<int32_t>(std::lround(spacing * 20.0));
}

UINT TextFontValues::takeSizeText(const CString& text, char16_t decimalChar)
{
    CString trimmed = text;
    trimmed.TrimLeft().TrimRight();
    if (trimmed.IsEmpty()) {
        description.mask &= ~CSFontDescription::Size;
        return 0;
    }
    ScaledDecimal points;
    if (!points.parse(trimmed, decimalChar))
        return NotANumberMessage;
    // Rounding to twips comes before the range test, so 0.99 points is 19.8, becomes 20 and is
    // accepted, while 0.9 becomes 18 and is refused.
    const int64_t twips = points.rounded(20);
    if (twips < SmallestSize || twips > LargestSize)
        return SizeRangeMessage;
    description.size = static_cast<int32_t>(twips);
    description.mask |= CSFontDescription::Size;
    return 0;
}

UINT TextFontValues::takeReportedSize(int32_t twips)
{
    // The value -1 has to be caught before the range test, which would refuse it; the old size
    // stays in place but no longer counts as known.
    if (twips == -1) {
        description.mask &= ~CSFontDescription::Size;
        return 0;
    }
    if (twips < SmallestSize || twips > LargestSize)
        return SizeRangeMessage;
    description.size = twips;
    description.mask |= CSFontDescription::Size;
    return 0;
}

UINT TextFontValues::takeSpacingText(const CString& text, char16_t decimalChar)
{
    CString trimmed = text;
    trimmed.TrimLeft().TrimRight();
    // Text equal to what is shown is no edit. Without this test, merely leaving the box would set
    // the edited flag and replace the loaded twips by the rounded ones.
    if (trimmed == spacingText(decimalChar))
        return 0;
    if (trimmed.IsEmpty()) {
        // Only the flag changes. Typing a number afterwards differs from the now empty text, so
        // even the former number then counts as an edit.
        spacingMixed = true;
        return 0;
    }
    ScaledDecimal points;
    if (!points.parse(trimmed, decimalChar))
        return EnterNumberMessage;
    // Both ends are allowed, so 0 and 500 points are taken.
    if (points.value() < 0.0 || points.value() > LargestSpacing)
        return EnterNumberBetweenMessage;
    spacing = points.value();
    spacingMixed = false;
    m_spacingEdited = true;
    return 0;
}

CString TextFontValues::spacingText(char16_t decimalChar) const
{
    if (spacingMixed)
        return CString();
    const std::unique_ptr<char16_t[]> text = FormatDouble(spacing, 7, false, decimalChar);
    return text ? CString(text.get()) : CString();
}

void TextFontValues::setFace(const CString& name, uint32_t pitchAndFamily)
{
    description.faceName = name;
    description.pitchAndFamily = pitchAndFamily;
    description.mask |= CSFontDescription::Face | FaceCharsetBit;
}

void TextFontValues::clearFace()
{
    description.mask &= ~(CSFontDescription::Face | FaceCharsetBit);
}

void TextFontValues::setStyle(int32_t weight, bool italic)
{
    description.weight = weight;
    if (italic)
        description.effects |= CSFontDescription::EffectItalic;
    else
        description.effects &= ~CSFontDescription::EffectItalic;
    description.mask |= CSFontDescription::Weight | CSFontDescription::Italic;
}

void TextFontValues::clearStyle()
{
    description.mask &= ~(CSFontDescription::Weight | CSFontDescription::Italic);
}

// The same bit is looked up in the mask and in the effects, so `effect` must be a constant that
// has the same value in both.
int TextFontValues::effectState(uint32_t effect) const
{
    if (!description.has(effect))
        return Indeterminate;
    return (description.effects & effect) != 0 ? Checked : Clear;
}

void TextFontValues::setEffectState(uint32_t effect, int state)
{
    // The effect bit itself is left as it was; with its mask bit clear it is not reported.
    if (state == Indeterminate) {
        description.mask &= ~effect;
        return;
    }
    description.mask |= effect;
    if (state == Checked)
        description.effects |= effect;
    else
        description.effects &= ~effect;
}

// A box that began mixed goes from indeterminate to checked, clear and back to indeterminate; any
// other alternates between checked and clear.
int TextFontValues::nextEffectState(int state, bool threeState)
{
    if (state == Indeterminate)
        return Checked;
    if (state == Checked)
        return Clear;
    return threeState ? Indeterminate : Checked;
}

CSFontDescription TextFontValues::sampleDescription(const CSFontDescription& defaults) const
{
    CSFontDescription sample = defaults;
    sample.mask |= CSFontDescription::AllProperties;
    if (!description.has(CSFontDescription::Size))
        sample.size = SampleSize;
    if (!description.has(CSFontDescription::Weight))
        sample.weight = RegularWeight;
    // One mixed effect clears all three, which is why this precedes the merge: with underline
    // known and set but italic mixed, the merge puts underline back, and clearing later would lose
    // it. A mixed face has no such fallback and keeps the one from `defaults`.
    if (!description.has(CSFontDescription::StrikeOut) || !description.has(CSFontDescription::Italic)
        || !description.has(CSFontDescription::Underline))
        sample.effects &= ~textFontEffects;
    CSFontDescription::merge(sample, description);
    return sample;
}
