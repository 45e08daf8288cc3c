#pragma once
// The face-name combo box: the faces of a device, one item a face, each
// item owning its face record and drawn with a mark for TrueType and
// device faces.
#include "platform/mfc/gdi/CGdiObject.h"
#include "widgets/fonts/CSFormatbarCombo.h"
#include "widgets/fonts/FontProvider.h"

#include <cstdint>

struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

class CSFaceNameToolbarCombo : public CSFormatbarCombo {
    DECLARE_DYNAMIC(CSFaceNameToolbarCombo)
public:
    CSFaceNameToolbarCombo();
    ~CSFaceNameToolbarCombo() override;

    // Refills the list with the faces of the device (through a provider
    // over it) and selects the text it showed before by prefix.
    void fillFaceNames(CDC* device);
    void fillFaceNames(FontProvider& provider);
    // Selects the item whose text equals the name ignoring case (left alone
    // when already current); otherwise selectString (name, exact).
    void selectFaceName(LPCWSTR name);
    // The record of the item; null for no such item.
    const FontFamilyEntry* faceRecord(int index) const;
    // The record of the selection; null when nothing is selected.
    const FontFamilyEntry* selectedFace() const;

    // Owner drawing of the items.
    void MeasureItem(MEASUREITEMSTRUCT* measure);
    void DrawItem(const DRAWITEMSTRUCT* draw);

    // The item height every face combo uses: the default GUI font's
    // character height, set when a format bar is made (0 before: height 15).
    static int s_itemCharHeight;

    int16_t m_bFixedPitchOnly = 0;
    // The records of an enumeration until they are listed.
    std::vector<FontFamilyEntry*> m_fonts;
    // Two 16 x 15 glyphs: device at x 0, TrueType at x 16.
    CBitmap m_glyphs;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The reflected WM_MEASUREITEM and WM_DRAWITEM of its items.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Deletes every item's record and empties the list.
    void deleteRecords();
};
