#pragma once
// What the font and colour dialog edits and its rules, apart from its
// window: the caller's font record (height in twips) and the colour, the
// last size that passed validation, the size checks with their messages,
// the description of a face's kind and how the record takes the choices.
// Only the face, pitch and family, height, weight, italic, underline and
// strike-out of the record are ever changed.
#include "platform/gdi/GdiTypes.h"

#include <string>

class VFontColorDialogModel {
public:
    // The smallest and largest sizes, in twips (1 and 1638 points).
    static constexpr int SmallestSize = 20;
    static constexpr int LargestSize = 32760;
    // "This is not a valid number." and "The number must be between 1 and 1638."
    static constexpr UINT NotANumberMessage = 4364;
    static constexpr UINT OutOfRangeMessage = 4365;
    // The descriptions of an outline face, a printer face and any other.
    static constexpr UINT TrueTypeDescription = 4436;
    static constexpr UINT DeviceDescription = 4437;
    static constexpr UINT OtherDescription = 4438;

    // Neither is owned; the record is edited in place.
    VFontColorDialogModel(LOGFONTW* font, COLORREF colour);

    struct SizeCheck {
        BOOL valid = FALSE;
        // The size the list is to show: the size itself, or the last valid one.
        int size = 0;
        // The message to show; 0 for none.
        UINT message = 0;
    };
    // The size list's twips (-1 empty, -2 no number, 0 not above 0): a size
    // of 1 to 1638 points becomes the last valid one.
    SizeCheck validateSize(int twips);
    // What a size the size list reports (WM_FONTSIZE_CHANGED) does: nothing
    // for -1; a size in range becomes the record's height; another is refused.
    enum class ReportedSize { Ignored, Taken, Refused };
    ReportedSize takeReportedSize(int twips);

    static UINT descriptionFor(DWORD fontType);

    // The face's name (at most 31 characters) and its pitch and family.
    void storeFace(const std::u16string& face, BYTE pitchAndFamily);
    void storeSize(int twips);
    void storeStyle(LONG weight, BOOL italic);
    void storeEffects(BOOL underline, BOOL strikeOut);
    // Whether the sample takes the record's font: not for a height that is
    // no size (up to 19 twips) or too large.
    bool sampleTakesFont() const;

    LOGFONTW* m_font;
    COLORREF m_colour;
    int m_lastValidSize;
};
