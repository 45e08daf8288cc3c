/*
 * Lists point sizes for a face and converts between the box's text and twips. fillSizes chooses
 * between a bitmap face's own heights, added one by one by addRasterSize, and the standard list.
 * getTwips and setTwips then work on the text alone, so a size that is not in the list can be
 * typed and read back.
 */
#include "widgets/fonts/CSFontSizeToolbarCombo.h"

#include "foundation/strings/NumberText.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/nls/Locale.h"
#include "widgets/fonts/DeviceFontProvider.h"

#include <algorithm>
#include <climits>
#include <string>

IMPLEMENT_DYNAMIC(CSFontSizeToolbarCombo, CSFormatbarCombo)

namespace {

constexpr int twipsPerInch = 1440;
constexpr int twipsPerPoint = 20;

} // namespace

CString CSFontSizeToolbarCombo::pointsText(int twips)
{
    if (twips < 0)
        return CString();
    // Rounds to the nearest half point: 193 twips give 19 halves, hence "9.5", and 195 give 20,
    // hence "10".
    const int halfPoints = (twips + 5) / 10;
    std::u16string text;
    for (char digit : std::to_string(halfPoints / 2))
        text.push_back(static_cast<char16_t>(digit));
    if (halfPoints % 2)
        text += u".5";
    return CString(text.c_str());
}

void CSFontSizeToolbarCombo::fillSizes(CDC* device, LPCWSTR face)
{
    DeviceFontProvider provider(device ? device->GetSafeHdc() : nullptr);
    fillSizes(provider, face);
}

void CSFontSizeToolbarCombo::fillSizes(FontProvider& provider, LPCWSTR face)
{
    ResetContent();
    if (!face || !*face) {
        m_nFontType = TRUETYPE_FONTTYPE;
        addStandardSizes();
        return;
    }
    // Needed by addRasterSize, so it is set before the loop.
    m_nLogPixelsY = provider.pixelsPerInchY();
    for (const FontStyleEntry& style : provider.styles(face)) {
        m_nFontType = static_cast<int>(style.fontType);
        if ((style.fontType & RASTER_FONTTYPE) && !(style.fontType & TRUETYPE_FONTTYPE)) {
            addRasterSize(style.height - style.internalLeading);
            continue;
        }
        // One style that is not purely raster settles the matter: sizes gathered so far are
        // dropped for the standard ones.
        ResetContent();
        addStandardSizes();
        return;
    }
}

void CSFontSizeToolbarCombo::addStandardSizes()
{
    for (const std::u16string& text : FontEnumerationContext::standardSizes(GetUserDefaultLangID())) {
        const int index = AddString(text.c_str());
        const auto twips = static_cast<int>(StringToDoubleWithDot(text.c_str()) * twipsPerPoint);
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(twips));
    }
}

void CSFontSizeToolbarCombo::addRasterSize(int pixels)
{
    if (m_nLogPixelsY <= 0)
        return;
    // A character height of 13 pixels at 96 dots an inch is 195 twips, listed as "10" with 195 as
    // its data.
    const int twips = MulDiv(pixels, twipsPerInch, m_nLogPixelsY);
    const CString text = pointsText(twips);
    // Compared by text, so two heights that round to the same half point share one item.
    if (FindStringExact(-1, text.GetString()) != CB_ERR)
        return;
    int before = 0;
    // The item data keeps the list in rising order; comparing the texts would put "10" before "8".
    while (before < GetCount() && static_cast<int>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(before))) <= twips)
        ++before;
    const int index = InsertString(before < GetCount() ? before : -1, text.GetString());
    SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(twips));
}

int CSFontSizeToolbarCombo::getTwips() const
{
    CString text;
    getText(text);
    if (text.IsEmpty())
        return -1;
    int16_t valid = 0;
    const double points = StringToDoubleLocale(text.GetString(), &valid);
    if (!valid)
        return -2;
    if (points <= 0)
        return 0;
    // A long run of digits stays a size too large rather than overflowing.
    return static_cast<int>(std::min(points * twipsPerPoint, static_cast<double>(INT_MAX)));
}

void CSFontSizeToolbarCombo::setTwips(int twips)
{
    // A text that already means the size stays as typed: "12.0" is not rewritten to "12" for 240.
    if (twips != getTwips())
        selectString(pointsText(twips).GetString(), TRUE);
    m_nTwips = twips;
}
