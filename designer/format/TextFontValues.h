#pragma once
// What the Font page of the text sheets edits, apart from its window: the
// colour, the font description whose clear mask bits mean "differs over the
// selection", and the character spacing in points, with the page's rules
// for sizes, spacings, the three-state effects and the sample's font.
#include "foundation/fonts/CSFontDescription.h"

#include <cstdint>

class TextFontValues {
public:
    // A colour and a spacing that differ over the selection.
    static constexpr uint32_t MixedColour = 0xFF000000;
    static constexpr int32_t MixedSpacing = static_cast<int32_t>(0x80000000);
    // Set and cleared with the face: its character set is known with it.
    static constexpr uint32_t FaceCharsetBit = 0x08000000;
    // Sizes from 1 to 1638 points, in twips.
    static constexpr int32_t SmallestSize = 20;
    static constexpr int32_t LargestSize = 32760;
    // Spacings from 0 to 500 points.
    static constexpr double LargestSpacing = 500.0;
    // "This is not a valid number.", "The number must be between 1 and 1638."
    static constexpr UINT NotANumberMessage = 4364;
    static constexpr UINT SizeRangeMessage = 4365;
    // "Enter a number.", "Enter a number between %1 and %2."
    static constexpr UINT EnterNumberMessage = 61713;
    static constexpr UINT EnterNumberBetweenMessage = 61715;
    // Check-box states of the effects.
    static constexpr int Clear = 0;
    static constexpr int Checked = 1;
    static constexpr int Indeterminate = 2;
    // The size of a sample whose size is mixed, and the weight of one whose style is.
    static constexpr int32_t SampleSize = 220;
    static constexpr int32_t RegularWeight = 400;
    static constexpr int32_t BoldWeight = 700;

    // The values and the spacing in twips (0x80000000 mixed), shown in
    // points rounded to one decimal, half away from zero.
    void load(uint32_t colour, const CSFontDescription& description, int32_t spacingTwips);
    // The spacing in twips: the shown points × 20 rounded to the twip; the
    // loaded twips while the shown text was not edited; 0x80000000 mixed.
    int32_t spacingTwips() const;

    // The text of the size box, checked: 0 with the size taken (an empty
    // text makes it mixed), else the message that refuses it.
    UINT takeSizeText(const CString& text, char16_t decimalChar);
    // A size the size box reports in twips: -1 mixed, 20 to 32760 taken,
    // anything else refused with 4365.
    UINT takeReportedSize(int32_t twips);
    // The spacing edit's text: empty is mixed; else 0 to 500 points. 0
    // when taken, else the message (61713, or 61715 for the range).
    UINT takeSpacingText(const CString& text, char16_t decimalChar);
    // The spacing as the edit shows it (empty when mixed).
    CString spacingText(char16_t decimalChar) const;

    // Face chosen (known, with its pitch and family) or its text emptied (mixed).
    void setFace(const CString& name, uint32_t pitchAndFamily);
    void clearFace();
    // A style chosen: bold and italic known; or no style: both mixed.
    void setStyle(int32_t weight, bool italic);
    void clearStyle();
    // The state of an effect's box, and the effect from a clicked box.
    int effectState(uint32_t effect) const;
    void setEffectState(uint32_t effect, int state);
    // The state a click gives a box: checked, clear, indeterminate (only
    // for a box that began indeterminate), and round again.
    static int nextEffectState(int state, bool threeState);

    // The sample's description: `defaults` with every attribute marked,
    // a mixed size 220 twips, a mixed style weight 400, all effects cleared
    // when any of them is mixed, then the known attributes merged over it.
    CSFontDescription sampleDescription(const CSFontDescription& defaults) const;

    uint32_t colour = MixedColour;
    CSFontDescription description;
    // The spacing in points, and whether it is mixed (the edit empty).
    double spacing = 0.0;
    bool spacingMixed = true;

private:
    int32_t m_loadedSpacing = MixedSpacing;
    bool m_spacingEdited = false;
};
