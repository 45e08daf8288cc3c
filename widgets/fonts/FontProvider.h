#pragma once
// Where the font choosers get the fonts of a device: its families (one
// record a face, as the face list keeps them), the styles of one face and
// the face that stands in for one the device lacks. The device provider
// asks the drawing layer's fonts; tests give a provider of their own.
#include "formatting/fonts/FontFamilyLists.h"
#include "platform/gdi/GdiTypes.h"

#include <string>
#include <vector>

// One font of a face as the enumeration of that face reports it.
struct FontStyleEntry {
    // The style's own name ("Bold Condensed"); empty when the font gives none.
    std::u16string styleName;
    LONG weight = FW_NORMAL;
    BYTE italic = 0;
    DWORD fontType = 0;
    // Character cell height and internal leading in device pixels (what a raster font's size is made of).
    LONG height = 0;
    LONG internalLeading = 0;
};

class FontProvider {
public:
    virtual ~FontProvider() = default;

    // Every face of the device, each once (an outline face preferred, faces
    // of the Macintosh character set left out, only fixed-pitch ones when
    // asked), in the user's collation order.
    virtual std::vector<FontFamilyEntry> faces(bool fixedPitchOnly) = 0;
    // The fonts of one face in enumeration order; none for a face the device lacks.
    virtual std::vector<FontStyleEntry> styles(const std::u16string& faceName) = 0;
    // The device's vertical resolution in dots per inch.
    virtual int pixelsPerInchY() = 0;
    // The face the drawing layer uses for `faceName`: the name itself when
    // the device has it, otherwise its substitute; empty when none is found.
    virtual std::u16string substituteFor(const std::u16string& faceName) = 0;
};
