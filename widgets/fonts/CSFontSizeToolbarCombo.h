#pragma once
// The font-size combo box: the point sizes of a face, each item holding
// its size in twips; what the user types is read back in twips.
#include "widgets/fonts/CSFormatbarCombo.h"
#include "widgets/fonts/FontProvider.h"

class CSFontSizeToolbarCombo : public CSFormatbarCombo {
    DECLARE_DYNAMIC(CSFontSizeToolbarCombo)
public:
    CSFontSizeToolbarCombo() = default;

    // Refills the list with the sizes of the face on the device: a bitmap
    // face's own sizes, the standard sizes for any other face (or no face).
    void fillSizes(CDC* device, LPCWSTR face);
    void fillSizes(FontProvider& provider, LPCWSTR face);
    // The text as twips: -1 empty, -2 not a number, 0 for a number up to 0.
    int getTwips() const;
    // Shows the points of `twips` unless the text already means them.
    void setTwips(int twips);

    // Points in half points: "9.5", "12"; empty for a negative value.
    static CString pointsText(int twips);

    int m_nLogPixelsY = 0;
    int m_nTwips = 0;
    int m_nFontType = 0;

private:
    void addRasterSize(int pixels);
    void addStandardSizes();
};
