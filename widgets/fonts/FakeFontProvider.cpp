/*
 * Builds font faces in memory and answers the provider's questions from them. The static builders
 * make a face and leave it to the caller to add it; the queries then walk the added faces in
 * order, with the face list passed through the same enumeration context that the device provider
 * uses.
 */
#include "widgets/fonts/FakeFontProvider.h"

#include "platform/gdi/Fonts.h"

#include <algorithm>

FakeFontProvider::Face FakeFontProvider::trueTypeFace(const std::u16string& name, std::vector<FontStyleEntry> styles)
{
    Face face;
    face.family.faceName = name;
    face.family.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    face.family.fontType = TRUETYPE_FONTTYPE;
    // Whatever type the caller gave is overwritten, so the face and its styles agree. The vector
    // is a copy, so the caller's own styles stay as they were.
    for (FontStyleEntry& style : styles)
        style.fontType = TRUETYPE_FONTTYPE;
    face.styles = std::move(styles);
    return face;
}

FakeFontProvider::Face FakeFontProvider::rasterFace(const std::u16string& name, std::vector<LONG> heights)
{
    Face face;
    face.family.faceName = name;
    face.family.pitchAndFamily = FIXED_PITCH | FF_MODERN;
    face.family.fontType = RASTER_FONTTYPE;
    // Each height becomes a font of its own with normal weight and no style name: heights 13 and
    // 16 give two entries that differ only in height.
    for (LONG height : heights) {
        FontStyleEntry style;
        style.fontType = RASTER_FONTTYPE;
        style.height = height;
        face.styles.push_back(style);
    }
    return face;
}

FakeFontProvider::Face FakeFontProvider::deviceFace(const std::u16string& name)
{
    Face face;
    face.family.faceName = name;
    face.family.pitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    face.family.fontType = DEVICE_FONTTYPE;
    FontStyleEntry regular;
    regular.fontType = DEVICE_FONTTYPE;
    face.styles.push_back(regular);
    return face;
}

std::vector<FontFamilyEntry> FakeFontProvider::faces(bool fixedPitchOnly)
{
    // The device provider's rules, through the same collection.
    FontEnumerationContext context(nullptr);
    context.setFixedPitchOnly(fixedPitchOnly);
    // The result of addFamily is ignored, so a face the context turns down does not keep the later
    // ones from being offered.
    for (const Face& face : m_faces)
        (void)context.addFamily(face.family.faceName, face.family.pitchAndFamily, face.charSet, face.family.fontType);
    return context.takeFamilies();
}

std::vector<FontStyleEntry> FakeFontProvider::styles(const std::u16string& faceName)
{
    std::vector<FontStyleEntry> found;
    // The search goes on after a match, so a name added twice gives the styles of both faces, one
    // after the other. Names must match exactly, including case.
    for (const Face& face : m_faces)
        if (face.family.faceName == faceName)
            found.insert(found.end(), face.styles.begin(), face.styles.end());
    return found;
}

std::u16string FakeFontProvider::substituteFor(const std::u16string& faceName)
{
    auto known = std::find_if(m_faces.begin(), m_faces.end(),
                              [&](const Face& face) { return face.family.faceName == faceName; });
    // An added face stands for itself, even when a substitute was also given for its name.
    if (known != m_faces.end())
        return faceName;
    auto substitute = m_substitutes.find(faceName);
    // One step only: if A is mapped to B and B to C, asking for A gives B.
    return substitute == m_substitutes.end() ? std::u16string() : substitute->second;
}
