#pragma once
// A provider of made-up fonts for tests of the choosers: each face is
// given with the fonts its enumeration reports, in that order, so that
// outline, bitmap and device faces and odd style sets can be set up
// without installing font files.
#include "widgets/fonts/FontProvider.h"

#include <map>

class FakeFontProvider : public FontProvider {
public:
    struct Face {
        FontFamilyEntry family;
        BYTE charSet = 0;
        std::vector<FontStyleEntry> styles;
    };

    // Faces are reported in the order added; a name added twice is enumerated twice.
    void addFace(Face face) { m_faces.push_back(std::move(face)); }
    // A face the device lacks, drawn with `actual`.
    void addSubstitute(const std::u16string& missing, const std::u16string& actual) { m_substitutes[missing] = actual; }
    void setPixelsPerInchY(int dpi) { m_dpi = dpi; }

    // An outline face with the given styles (name, weight, italic).
    static Face trueTypeFace(const std::u16string& name, std::vector<FontStyleEntry> styles);
    // A bitmap face whose sizes are the given cell heights in pixels (no internal leading).
    static Face rasterFace(const std::u16string& name, std::vector<LONG> heights);
    // A printer-resident face with one upright regular style.
    static Face deviceFace(const std::u16string& name);

    std::vector<FontFamilyEntry> faces(bool fixedPitchOnly) override;
    std::vector<FontStyleEntry> styles(const std::u16string& faceName) override;
    int pixelsPerInchY() override { return m_dpi; }
    std::u16string substituteFor(const std::u16string& faceName) override;

private:
    std::vector<Face> m_faces;
    std::map<std::u16string, std::u16string> m_substitutes;
    int m_dpi = 96;
};
