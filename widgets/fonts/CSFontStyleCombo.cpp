/*
 * Keeps a list of styles whose item data holds weight and slant, and finds its way in it by
 * weight. fillStyles rebuilds the list through addStyle, which relies on weightPosition for the
 * order, and then selects the style shown before. selectStyle uses the same search, so it depends
 * on the items staying sorted by weight with uprights first. The font state methods translate the
 * selection to and from a CSFontState.
 */
#include "widgets/fonts/CSFontStyleCombo.h"

#include "platform/controls/ListMessages.h"
#include "platform/gdi/Fonts.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/gdi/CDC.h"
#include "resources/ModuleResources.h"
#include "widgets/fonts/DeviceFontProvider.h"

IMPLEMENT_DYNAMIC(CSFontStyleCombo, CSComboBox)

namespace {

constexpr UINT regularStyleText = 4432;
constexpr UINT boldStyleText = 4433;
constexpr UINT italicStyleText = 4434;
constexpr UINT boldItalicStyleText = 4435;
constexpr DWORD fontTypeBits = RASTER_FONTTYPE | DEVICE_FONTTYPE | TRUETYPE_FONTTYPE;
constexpr DWORD_PTR italicStyleBit = 0x10000;

CString fontStyleText(UINT id)
{
    // Zeroed first, so a string that cannot be loaded yields an empty text.
    char16_t text[64] = {};
    (void)LoadStringW(ModuleInstanceHandle(), id, text, 64);
    return CString(text);
}

UINT standardStyleText(LONG weight, BOOL italic)
{
    // There are just two weight classes here: up to 400 counts as regular, and anything above,
    // even 500, takes a bold name.
    if (weight <= FW_NORMAL)
        return italic ? italicStyleText : regularStyleText;
    return italic ? boldItalicStyleText : boldStyleText;
}

} // namespace

void CSFontStyleCombo::insertStyle(int index, LPCWSTR text, LONG weight, BOOL italic)
{
    const int inserted = InsertString(index, text);
    if (inserted < 0)
        return;
    // The weight fills the low 16 bits and the slant the bit above: 700 italic is stored as
    // 0x102BC.
    const DWORD_PTR data = (static_cast<DWORD_PTR>(weight) & 0xFFFF) | (italic ? italicStyleBit : 0);
    SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(inserted), static_cast<LPARAM>(data));
}

BOOL CSFontStyleCombo::getStyle(int index, LONG& weight, BOOL& italic) const
{
    // Set before the index check, so the -1 of an empty selection gives 400 upright.
    weight = FW_NORMAL;
    italic = FALSE;
    if (index < 0 || index >= GetCount())
        return italic;
    const auto data = static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    weight = static_cast<LONG>(data & 0xFFFF);
    italic = (data & italicStyleBit) ? TRUE : FALSE;
    return italic;
}

void CSFontStyleCombo::getCurStyle(LONG& weight, BOOL& italic) const
{
    (void)getStyle(GetCurSel(), weight, italic);
}

// Passes over items that do not raise the highest weight so far, so the result is the first item
// of its weight. With 400, 400, 700, 700 a search for 400 gives 0, one for 500 gives 2, and one
// for 900 also gives 2.
int CSFontStyleCombo::weightPosition(LONG weight) const
{
    int position = -1;
    LONG highest = -1;
    for (int index = 0; index < GetCount(); ++index) {
        LONG itemWeight = 0;
        BOOL italic = FALSE;
        (void)getStyle(index, itemWeight, italic);
        if (itemWeight <= highest)
            continue;
        highest = itemWeight;
        position = index;
        if (itemWeight >= weight)
            break;
    }
    return position;
}

void CSFontStyleCombo::addStyle(LPCWSTR text, LONG weight, BOOL italic)
{
    if (GetCount() == 0) {
        insertStyle(0, text, weight, italic);
        return;
    }
    if (FindStringExact(-1, text) != CB_ERR)
        return;
    const int position = weightPosition(weight);
    LONG positionWeight = 0;
    BOOL positionItalic = FALSE;
    (void)getStyle(position, positionWeight, positionItalic);
    // Possible only when every listed weight is lower, so the style goes to the end (index -1).
    if (weight > positionWeight) {
        insertStyle(-1, text, weight, italic);
        return;
    }
    // An upright style goes in front of its own weight's items, which keeps uprights ahead of
    // italics.
    if (weight < positionWeight || !italic) {
        insertStyle(position, text, weight, italic);
        return;
    }
    // An italic goes behind the uprights of its weight: with Regular 400 and Bold 700 listed,
    // Italic 400 steps over item 0, stops at the 700 and is inserted at 1.
    int after = position;
    for (; after < GetCount(); ++after) {
        LONG itemWeight = 0;
        BOOL itemItalic = FALSE;
        (void)getStyle(after, itemWeight, itemItalic);
        if (itemWeight != weight || itemItalic)
            break;
    }
    insertStyle(after < GetCount() ? after : -1, text, weight, italic);
}

void CSFontStyleCombo::selectStyle(LONG weight, BOOL italic)
{
    const int position = weightPosition(weight);
    if (position < 0)
        return;
    LONG positionWeight = 0;
    BOOL positionItalic = FALSE;
    (void)getStyle(position, positionWeight, positionItalic);
    // Looks for the slant only within the weight found. With the four standard styles, 600 italic
    // starts at Bold (2) and selects Bold Italic (3); if that weight lacks the slant, its first
    // item is taken.
    for (int index = position; index < GetCount(); ++index) {
        LONG itemWeight = 0;
        BOOL itemItalic = FALSE;
        (void)getStyle(index, itemWeight, itemItalic);
        if (itemWeight != positionWeight)
            break;
        if ((itemItalic != FALSE) == (italic != FALSE)) {
            SetCurSel(index);
            return;
        }
    }
    SetCurSel(position);
}

void CSFontStyleCombo::fillStyles(CDC* device, LPCWSTR face, DWORD fontType)
{
    DeviceFontProvider provider(device ? device->GetSafeHdc() : nullptr);
    fillStyles(provider, face, fontType);
}

void CSFontStyleCombo::fillStyles(FontProvider& provider, LPCWSTR face, DWORD fontType)
{
    // A call arriving while a refill is under way is ignored, so the list is not reset in the
    // middle of being built.
    if (m_busy)
        return;
    m_busy = TRUE;
    m_fontType = fontType & fontTypeBits;
    LONG weight = FW_NORMAL;
    BOOL italic = FALSE;
    // Has to be read before ResetContent, which clears the selection.
    getCurStyle(weight, italic);
    ResetContent();
    if ((m_fontType & (DEVICE_FONTTYPE | TRUETYPE_FONTTYPE)) && face) {
        for (const FontStyleEntry& style : provider.styles(face)) {
            // The style's whole font type must equal the masked type of the face, so styles of
            // another kind under the same name are left out.
            if (style.fontType != m_fontType)
                continue;
            const CString name = style.styleName.empty()
                                     ? fontStyleText(standardStyleText(style.weight, style.italic))
                                     : CString(style.styleName.c_str());
            addStyle(name.GetString(), style.weight, style.italic);
        }
    }
    LONG onlyWeight = 0;
    BOOL onlyItalic = FALSE;
    const bool single = GetCount() == 1;
    if (single)
        (void)getStyle(0, onlyWeight, onlyItalic);
    // A lone 400 upright style is removed so that the standard four replace it; a lone style of
    // another weight or slant stays as the only choice.
    if (single && onlyWeight == FW_NORMAL && !onlyItalic)
        DeleteString(0);
    if (GetCount() == 0) {
        // These indices already follow the order addStyle keeps, which weightPosition needs.
        insertStyle(0, fontStyleText(regularStyleText).GetString(), FW_NORMAL, FALSE);
        insertStyle(1, fontStyleText(italicStyleText).GetString(), FW_NORMAL, TRUE);
        insertStyle(2, fontStyleText(boldStyleText).GetString(), FW_BOLD, FALSE);
        insertStyle(3, fontStyleText(boldItalicStyleText).GetString(), FW_BOLD, TRUE);
    }
    selectStyle(weight, italic);
    m_busy = FALSE;
}

void CSFontStyleCombo::getFontState(CSFontState& state) const
{
    LONG weight = FW_NORMAL;
    BOOL italic = FALSE;
    getCurStyle(weight, italic);
    // Only the weight and italic bits are touched; other mask and effect bits the caller has set
    // are kept.
    state.mask |= CSFontState::WeightValid | CSFontState::ItalicValid;
    state.weight = static_cast<uint32_t>(weight);
    state.effects = italic ? (state.effects | CSFontState::ItalicEffect) : (state.effects & ~CSFontState::ItalicEffect);
}

void CSFontStyleCombo::setFontState(const CSFontState& state)
{
    constexpr uint32_t both = CSFontState::WeightValid | CSFontState::ItalicValid;
    // Both bits are required: a mask of 0x1 alone, weight without slant, clears the selection.
    if ((state.mask & both) == both)
        selectStyle(static_cast<LONG>(state.weight), (state.effects & CSFontState::ItalicEffect) ? TRUE : FALSE);
    else
        SetCurSel(-1);
}
