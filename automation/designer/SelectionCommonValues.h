#pragma once
// The values every object of a selection has in common, as the format
// editors show them: each merge takes the first object's record and
// intersects it with every further object's, so that an option the objects
// disagree on (or one of them lacks) is absent and the editors show it as
// undetermined. Each merge accepts only some kinds of object; the first
// object of another kind ends it with FALSE, the record then holding what
// was merged before it. An empty list leaves the record as it was given.
#include "foundation/fonts/CSFontDescription.h"
#include "objects/text/RDTextObject.h"
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDAdornmentType;
class RDFieldFormat;
class RDFontColour;
class RDReportObjectFormat;
class RDReportObjectList;

// The font of a text selection: the face, size and style every run shares
// (absent properties cleared from the mask), the colour (MixedColour when
// the runs differ) and the character spacing (MixedSpacing when they do).
struct SelectionFontDescription {
    static constexpr uint32_t MixedColour = RDTextObject::MixedColour;
    static constexpr int32_t MixedSpacing = RDTextObject::MixedSpacing;

    CSFontDescription font;
    uint32_t colour = 0;
    int32_t spacing = 0;

    // Keeps what both hold alike.
    void intersect(const SelectionFontDescription& other);
};

// 1 when every object can grow (an empty list included), 0 when none can,
// 2 when they differ.
uint16_t GetCanGrowState(const RDReportObjectList& list);

// Every kind of object.
BOOL MergeObjectFormats(const RDReportObjectList& list, RDReportObjectFormat& merged);
BOOL MergeBorders(const RDReportObjectList& list, RDAdornmentType& merged);
// Field objects only.
uint16_t MergeFieldFormats(const RDReportObjectList& list, RDFieldFormat& merged);
// Text objects only (field headings included).
uint16_t mergeTextFormatOptions(const RDReportObjectList& list, RDTextObject::TextFormatOptions& merged);
uint16_t MergeFontDescriptions(const RDReportObjectList& list, SelectionFontDescription& merged);
// Field objects and subreport objects.
uint16_t MergeFontColours(const RDReportObjectList& list, RDFontColour& merged);
