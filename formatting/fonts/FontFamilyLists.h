#pragma once
// The face and size lists that designer hosts offer in their font pickers,
// taken from the fonts of the report's printer so that they match what the
// report can print.
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

#include <string>
#include <vector>

struct VARIANT;

struct FontFamilyEntry {
    uint32_t kind = 0x20000000;
    std::u16string faceName;
    uint8_t pitchAndFamily = 0;
    uint32_t fontType = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    uint32_t reserved3 = 0;
};

// One enumeration: made with the printer's device context (not owned) for one
// call of enumerateFontFamilies or enumerateFontSizes.
class FontEnumerationContext {
public:
    explicit FontEnumerationContext(HDC printerDC);

    // Fills `out` with an array of the printer's face names in collation
    // order; leaves it untouched when no face was found. 1 when filled.
    int16_t enumerateFontFamilies(VARIANT& out);
    // Fills `out` with the size texts of `faceName`; untouched when the face
    // has raster styles only. 1 when filled.
    int16_t enumerateFontSizes(const std::u16string& faceName, VARIANT& out);

    // One family as the enumeration reports it. Returns 1 to go on.
    int32_t addFamily(const std::u16string& faceName, uint8_t pitchAndFamily, uint8_t charSet, uint32_t fontType);
    // One style of the face whose sizes are asked for. Returns 0 once the
    // standard sizes are in the list.
    int32_t addStyle(uint32_t fontType);

    // The family list sorted by the locale's collation; the list is emptied.
    std::vector<std::u16string> takeFaceNames();
    // The same with each family's record.
    std::vector<FontFamilyEntry> takeFamilies();
    // The printer's families as enumerateFontFamilies finds them, with their records.
    std::vector<FontFamilyEntry> collectFamilies();
    // Only fixed-pitch families are kept from now on.
    void setFixedPitchOnly(bool fixedOnly) { m_fixedPitchOnly = fixedOnly ? 1 : 0; }
    const std::vector<std::u16string>& sizeTexts() const { return m_sizes; }
    LONG pixelsPerInch() const { return m_pixelsPerInch; }

    // "8" … "72": 16 texts, or 17 with "10.5" for primary language id 17.
    static std::vector<std::u16string> standardSizes(LANGID language);

private:
    uint16_t m_fixedPitchOnly = 0;
    std::vector<std::u16string> m_sizes;
    std::vector<FontFamilyEntry> m_families;
    LONG m_pixelsPerInch = 0;
    uint32_t m_lastFontType = 0;
    HDC m_printerDC = nullptr;
};
