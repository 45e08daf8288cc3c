#pragma once
// The style chooser: the styles (weight and slant) of one face, ordered by
// weight with each weight's upright style first; a face with no styles of
// its own (a bitmap face, or one with a single regular style) gets the four
// standard ones.
#include "widgets/combos/CSComboBox.h"
#include "widgets/fonts/FontProvider.h"

#include <cstdint>

// The fields of a text font page's font state that the style chooser reads and sets.
struct CSFontState {
    static constexpr uint32_t WeightValid = 0x1;
    static constexpr uint32_t ItalicValid = 0x2;
    static constexpr uint32_t ItalicEffect = 0x2;
    uint32_t mask = 0;
    uint32_t effects = 0;
    uint32_t weight = FW_NORMAL;
};

class CSFontStyleCombo : public CSComboBox {
    DECLARE_DYNAMIC(CSFontStyleCombo)
public:
    CSFontStyleCombo() = default;

    // Refills the list with the styles of the face (font type: its RASTER,
    // DEVICE and TRUETYPE bits) and selects the nearest to the style shown before.
    void fillStyles(CDC* device, LPCWSTR face, DWORD fontType);
    void fillStyles(FontProvider& provider, LPCWSTR face, DWORD fontType);
    // Inserts the text at the index with weight and italic as its data.
    void insertStyle(int index, LPCWSTR text, LONG weight, BOOL italic);
    // The item's weight and italic (returned too); 400 upright for no such item.
    BOOL getStyle(int index, LONG& weight, BOOL& italic) const;
    void getCurStyle(LONG& weight, BOOL& italic) const;
    // Selects the item nearest to the weight with the same slant.
    void selectStyle(LONG weight, BOOL italic);
    // Adds a style in weight order; a text already listed is not added again.
    void addStyle(LPCWSTR text, LONG weight, BOOL italic);
    void getFontState(CSFontState& state) const;
    // Selects the state's style when both its weight and italic are valid; else clears the selection.
    void setFontState(const CSFontState& state);

    int16_t m_busy = FALSE;
    uint32_t m_fontType = 0;

private:
    // The first item whose weight is above every weight before it and not
    // below `weight` (or the first of the largest weight); -1 on an empty list.
    int weightPosition(LONG weight) const;
};
