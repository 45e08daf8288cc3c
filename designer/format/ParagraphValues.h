#pragma once
// What the Paragraph page edits, apart from its window: the three indents
// in the user's measurement unit (limited by the width of the text box),
// the line spacing as a multiple of single spacing or in points, the
// alignment, the reading order and the text interpretation, each of which
// may differ over the selection. It loads from and returns a
// FormatAttributeSet; a value whose shown text was not edited returns the
// twips it was loaded with.
#include "objects/text/FormatAttributeSet.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>

class ParagraphValues {
public:
    // Which indent: the index into the indent arrays.
    static constexpr int FirstLine = 0;
    static constexpr int Left = 1;
    static constexpr int Right = 2;
    // Line spacing types (combo indices); -1 is mixed.
    static constexpr int32_t Multiple = 0;
    static constexpr int32_t Exact = 1;
    // The line spacing range, for both types.
    static constexpr double LeastLineSpacing = 0.06;
    static constexpr double GreatestLineSpacing = 132.0;
    // "Enter a number.", "Enter a number between %1 and %2.", "Please choose a value for line spacing."
    static constexpr UINT EnterNumberMessage = 61713;
    static constexpr UINT EnterNumberBetweenMessage = 61715;
    static constexpr UINT ChooseLineSpacingMessage = 26000;

    // What the edits hold when the page is saved.
    struct Texts {
        std::array<CString, 3> indents;
        CString lineSpacing;
    };
    // A refused value: the message, the field at fault (an indent index,
    // or 3 for the line spacing edit, 4 for its type combo) and the range
    // for the message with a range.
    struct Refusal {
        static constexpr int LineSpacingField = 3;
        static constexpr int LineSpacingTypeField = 4;
        UINT message = 0;
        int field = 0;
        CString low;
        CString high;
    };

    // The owner's attributes and text interpretation value (0 none, 1 RTF,
    // 2 HTML, else mixed), the text box's width in twips and the twips of
    // one unit (1440 or 567).
    void load(const FormatAttributeSet& set, int32_t textInterpretationValue, int32_t widthTwips,
        int32_t twipsPerUnit);

    // Two decimals, as the page rounds: half away from zero at the third.
    static double roundTwoDecimals(double value);
    // The texts the edits show: empty when mixed, else up to seven significant digits.
    CString indentText(int which, char16_t decimalChar) const;
    CString lineSpacingText(char16_t decimalChar) const;
    // The label beside the line spacing: 22799 "Custom" for no type, 22800
    // "times normal" for Multiple, 22801 "pts" for Exact.
    static UINT lineSpacingLabelId(int32_t type) { return static_cast<UINT>(22800 + type); }

    // The edits' texts read back with the combos' and radio buttons'
    // indices already stored; a refusal (message 0 when none) names the
    // field to focus and leaves the values as they were.
    Refusal save(const Texts& texts, char16_t decimalChar);

    // The attributes (mask 15 less the mixed groups) and the text
    // interpretation value (-1 mixed).
    void getResults(FormatAttributeSet& set, int32_t& textInterpretationValue) const;

    std::array<double, 3> indents{};
    int32_t alignment = -1;
    int32_t lineSpacingType = -1;
    double lineSpacing = 0.0;
    int32_t textInterpretation = 0;
    int32_t readingOrder = -1;
    bool indentsMixed = true;
    bool lineSpacingMixed = true;
    int32_t width = 0;
    int32_t twipsPerUnit = 1440;
    FormatAttributeSet attributes;

private:
    std::array<int32_t, 3> m_indentTwips{};
    int32_t m_lineSpacingValue = 0;
    int32_t m_lineSpacingValueType = -1;
};
