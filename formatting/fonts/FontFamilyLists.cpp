/*
 * Runs GDI font enumerations on a printer device context and turns the results into VARIANT arrays
 * of texts. The two callbacks get the context back through the LPARAM and pass what GDI reports to
 * addFamily or addStyle, whose result tells GDI to go on (1) or stop (0). Families gather in
 * m_families until takeFamilies sorts and empties it; sizes gather in m_sizes until
 * enumerateFontSizes has answered. The fixed-pitch filter acts as families arrive, so it must be
 * set before the enumeration.
 */
#include "formatting/fonts/FontFamilyLists.h"

#include "foundation/strings/TextComparison.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/nls/Locale.h"

#include <algorithm>

namespace {

// Faces offered for this character set only are never listed.
constexpr uint8_t ExcludedCharSet = 77;
constexpr LANGID JapaneseLanguage = 17;

int32_t familyCallback(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD fontType, LPARAM data)
{
    // The copy stops at the terminator or at LF_FACESIZE, so a name that fills the whole array is
    // not read past its end.
    std::u16string face;
    for (int i = 0; i < LF_FACESIZE && logFont->lfFaceName[i]; ++i)
        face.push_back(logFont->lfFaceName[i]);
    return reinterpret_cast<FontEnumerationContext*>(data)->addFamily(face, logFont->lfPitchAndFamily,
                                                                       logFont->lfCharSet, fontType);
}

int32_t styleCallback(const LOGFONTW*, const TEXTMETRICW*, DWORD fontType, LPARAM data)
{
    return reinterpret_cast<FontEnumerationContext*>(data)->addStyle(fontType);
}

// An array of texts (indexes from 0) in `out`; 0 when it cannot be made.
int16_t answerTexts(const std::vector<std::u16string>& texts, VARIANT& out)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    if (!array)
        return 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        BSTR text = SysAllocString(texts[i].c_str());
        auto index = static_cast<LONG>(i);
        // SafeArrayPutElement stores its own copy of the BSTR, so the local one is freed whether
        // the put succeeded or not.
        HRESULT put = text ? SafeArrayPutElement(array, &index, text) : E_OUTOFMEMORY;
        SysFreeString(text);
        if (FAILED(put)) {
            SafeArrayDestroy(array);
            return 0;
        }
    }
    // Cleared only once the array is complete, so a failure leaves the caller's value as it was.
    // The VARIANT must be initialized, because VariantClear reads its type.
    VariantClear(&out);
    out.vt = static_cast<VARTYPE>(VT_ARRAY | VT_BSTR);
    out.parray = array;
    return 1;
}

} // namespace

FontEnumerationContext::FontEnumerationContext(HDC printerDC) : m_printerDC(printerDC) {}

int32_t FontEnumerationContext::addFamily(const std::u16string& faceName, uint8_t pitchAndFamily, uint8_t charSet,
                                          uint32_t fontType)
{
    m_lastFontType = fontType;
    if (charSet == ExcludedCharSet)
        return 1;
    // The low two bits hold the pitch and the high ones the family: 0x31 masks to 1 (fixed) and is
    // kept, 0x22 masks to 2 (variable) and is skipped.
    if (m_fixedPitchOnly && (pitchAndFamily & 0x03) != FIXED_PITCH)
        return 1;
    FontFamilyEntry entry;
    entry.faceName = faceName;
    entry.pitchAndFamily = pitchAndFamily;
    entry.fontType = fontType;
    // GDI reports a face once for each character set it supports, so the same name can arrive
    // several times.
    auto existing = std::find_if(m_families.begin(), m_families.end(),
                                 [&](const FontFamilyEntry& known) { return known.faceName == faceName; });
    if (existing == m_families.end()) {
        m_families.push_back(std::move(entry));
        return 1;
    }
    // A TrueType face wins over any other, an outline face over a raster one.
    bool trueType = (fontType & TRUETYPE_FONTTYPE) != 0;
    bool raster = (fontType & RASTER_FONTTYPE) != 0;
    // A raster face that is already listed gives way to a device or TrueType one; once a TrueType
    // record is in, only another TrueType record replaces it.
    if (trueType || (!raster && (existing->fontType & TRUETYPE_FONTTYPE) == 0))
        *existing = std::move(entry);
    return 1;
}

int32_t FontEnumerationContext::addStyle(uint32_t fontType)
{
    m_lastFontType = fontType;
    // A raster style that is not TrueType adds no sizes and the search goes on. The first other
    // style adds the standard list and stops, so the list is added once per enumeration.
    if ((fontType & TRUETYPE_FONTTYPE) == 0 && (fontType & RASTER_FONTTYPE) != 0)
        return 1;
    std::vector<std::u16string> sizes = standardSizes(PRIMARYLANGID(GetUserDefaultLangID()));
    m_sizes.insert(m_sizes.end(), sizes.begin(), sizes.end());
    return 0;
}

std::vector<FontFamilyEntry> FontEnumerationContext::takeFamilies()
{
    std::vector<FontFamilyEntry> sorted = std::move(m_families);
    m_families.clear();
    // Stable, so names that collate as equal keep the order in which they were found.
    std::stable_sort(sorted.begin(), sorted.end(), [](const FontFamilyEntry& a, const FontFamilyEntry& b) {
        return CompareStrings(a.faceName.c_str(), b.faceName.c_str()) < 0;
    });
    return sorted;
}

std::vector<FontFamilyEntry> FontEnumerationContext::collectFamilies()
{
    LOGFONTW wanted{};
    // With this character set and an empty face name GDI reports the families of all character
    // sets.
    wanted.lfCharSet = DEFAULT_CHARSET;
    (void)EnumFontFamiliesExW(m_printerDC, &wanted, &familyCallback, reinterpret_cast<LPARAM>(this), 0);
    return takeFamilies();
}

std::vector<std::u16string> FontEnumerationContext::takeFaceNames()
{
    std::vector<FontFamilyEntry> sorted = takeFamilies();
    std::vector<std::u16string> names;
    names.reserve(sorted.size());
    for (FontFamilyEntry& entry : sorted)
        names.push_back(std::move(entry.faceName));
    return names;
}

int16_t FontEnumerationContext::enumerateFontFamilies(VARIANT& out)
{
    std::vector<std::u16string> names;
    for (FontFamilyEntry& family : collectFamilies())
        names.push_back(std::move(family.faceName));
    return names.empty() ? 0 : answerTexts(names, out);
}

int16_t FontEnumerationContext::enumerateFontSizes(const std::u16string& faceName, VARIANT& out)
{
    m_pixelsPerInch = GetDeviceCaps(m_printerDC, LOGPIXELSY);
    // Without a face nothing is enumerated: a pretended TrueType style puts the standard sizes in
    // the list.
    if (faceName.empty()) {
        (void)addStyle(TRUETYPE_FONTTYPE);
    } else {
        // LF_FACESIZE counts the terminator, so at most 31 characters of the name are used.
        std::u16string face = faceName.substr(0, LF_FACESIZE - 1);
        (void)EnumFontFamiliesW(m_printerDC, face.c_str(), &styleCallback, reinterpret_cast<LPARAM>(this));
    }
    if (m_sizes.empty())
        return 0;
    int16_t answered = answerTexts(m_sizes, out);
    // Emptied even when the array could not be made, so a later call does not add to old sizes.
    m_sizes.clear();
    return answered;
}

std::vector<std::u16string> FontEnumerationContext::standardSizes(LANGID language)
{
    std::vector<std::u16string> sizes{u"8",  u"9",  u"10", u"11", u"12", u"14", u"16", u"18",
                                      u"20", u"22", u"24", u"26", u"28", u"36", u"48", u"72"};
    // Index 3 is the place after "10", giving 8, 9, 10, 10.5, 11; a change to the start of the
    // list must move it.
    if (PRIMARYLANGID(language) == JapaneseLanguage)
        sizes.insert(sizes.begin() + 3, u"10.5");
    return sizes;
}
