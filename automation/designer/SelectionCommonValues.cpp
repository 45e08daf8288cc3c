/*
 * Reduces a selection of report objects to one record of what they share. The merges are thin
 * wrappers over one template, mergeOver, and differ in the kinds they accept, in how they fetch an
 * object's record and in how they copy and intersect it. GetCanGrowState walks the list itself,
 * because it has to tell a mixed selection from a uniform one. A merge builds its result in the
 * caller's record during the walk, so the content is common to the whole selection only when the
 * merge reports success.
 */
#include "automation/designer/SelectionCommonValues.h"

#include "fields/objects/RDFieldObject.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"

namespace {

// The walk every merge shares: `take` gives an object's record (none: the
// object has none of this kind, which ends the merge like an object of a
// kind that is not accepted), `assign` copies the first one into the
// result and `intersect` narrows the result by every further one.
template <typename Record, typename Source, typename Accepts, typename Take, typename Assign, typename Intersect>
bool mergeOver(const RDReportObjectList& list, Record& merged, Accepts accepts, Take take, Assign assign,
    Intersect intersect)
{
    // For objects A, B and C the result goes from a copy of A to A intersected with B, then to
    // that intersected with C. A single object gives its own record unchanged.
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const RDReportObject* object = list.object(i);
        if (!object || !accepts(*object))
            return false;
        // Source is either a pointer to a record the object holds or a record filled by value. It
        // is value-initialised anew in each round, so nothing of the previous object remains when
        // `take` leaves it unfilled.
        Source source{};
        if (!take(*object, source))
            return false;
        // The first record replaces what the caller passed in; intersecting with a blank record
        // instead would lose options the objects do share.
        if (i == 0)
            assign(merged, source);
        else
            intersect(merged, source);
    }
    return true;
}

bool anyObject(const RDReportObject&)
{
    return true;
}

bool textObject(const RDReportObject& object)
{
    return object.isTextObject();
}

// The font colour of a field object or the caption font of a subreport.
const RDFontColour* fontColourOf(const RDReportObject& object)
{
    // An object of neither class, or a colour record that is not an RDFontColour, comes out as
    // null, which ends MergeFontColours.
    if (const auto* field = dynamic_cast<const RDFieldObject*>(&object))
        return dynamic_cast<const RDFontColour*>(field->getFontColour());
    if (const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object))
        return dynamic_cast<const RDFontColour*>(subreport->getCaptionFontColour());
    return nullptr;
}

} // namespace

void SelectionFontDescription::intersect(const SelectionFontDescription& other)
{
    CSFontDescription::clearDiffering(font, other.font);
    // The mixed mark is sticky: for red, blue, red the second object sets MixedColour, and the
    // third differs from that mark and so sets it again. Spacing works the same way.
    if (colour != other.colour)
        colour = MixedColour;
    if (spacing != other.spacing)
        spacing = MixedSpacing;
}

uint16_t GetCanGrowState(const RDReportObjectList& list)
{
    bool someCan = false;
    bool someCannot = false;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const RDReportObject* object = list.object(i);
        // A null entry counts as an object that cannot grow.
        if (object && object->supportsCanGrow())
            someCan = true;
        else
            someCannot = true;
        // Once both kinds were seen no later object can change the answer: for can, cannot, can
        // the walk stops at the second.
        if (someCan && someCannot)
            return 2;
    }
    // At most one flag is set here. An empty list sets neither and so answers 1.
    return someCannot ? 0 : 1;
}

BOOL MergeObjectFormats(const RDReportObjectList& list, RDReportObjectFormat& merged)
{
    using Source = const RDReportObjectFormat*;
    // Source appears in no parameter of mergeOver, so it cannot be deduced and both leading
    // template arguments are named.
    return mergeOver<RDReportObjectFormat, Source>(list, merged, anyObject,
               [](const RDReportObject& object, Source& format) {
                   format = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
                   return format != nullptr;
               },
               [](RDReportObjectFormat& into, Source format) { into = *format; },
               [](RDReportObjectFormat& into, Source format) { into.intersectWith(*format); })
        ? TRUE
        : FALSE;
}

BOOL MergeBorders(const RDReportObjectList& list, RDAdornmentType& merged)
{
    using Source = const RDAdornmentType*;
    return mergeOver<RDAdornmentType, Source>(list, merged, anyObject,
               [](const RDReportObject& object, Source& border) {
                   border = dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
                   return border != nullptr;
               },
               [](RDAdornmentType& into, Source border) { into.assign(*border); },
               [](RDAdornmentType& into, Source border) { into.intersectWith(*border); })
        ? TRUE
        : FALSE;
}

uint16_t MergeFieldFormats(const RDReportObjectList& list, RDFieldFormat& merged)
{
    using Source = const RDFieldFormat*;
    return mergeOver<RDFieldFormat, Source>(list, merged,
               [](const RDReportObject& object) { return object.isFieldObject(); },
               [](const RDReportObject& object, Source& format) {
                   // The kind test above does not give the type; the cast is needed to reach
                   // getFieldFormat, and a null from either cast ends the merge.
                   const auto* field = dynamic_cast<const RDFieldObject*>(&object);
                   format = field ? dynamic_cast<const RDFieldFormat*>(field->getFieldFormat()) : nullptr;
                   return format != nullptr;
               },
               [](RDFieldFormat& into, Source format) { into = *format; },
               [](RDFieldFormat& into, Source format) { into.intersectWith(*format); })
        ? 1
        : 0;
}

uint16_t mergeTextFormatOptions(const RDReportObjectList& list, RDTextObject::TextFormatOptions& merged)
{
    using Options = RDTextObject::TextFormatOptions;
    // Record and source are the same type here, as getTextFormatOptions fills a record given to it
    // instead of handing out a pointer.
    return mergeOver<Options, Options>(list, merged, textObject,
               [](const RDReportObject& object, Options& options) {
                   const auto* text = dynamic_cast<const RDTextObject*>(&object);
                   if (text)
                       text->getTextFormatOptions(options);
                   return text != nullptr;
               },
               [](Options& into, const Options& options) { into = options; },
               [](Options& into, const Options& options) { into.intersect(options); })
        ? 1
        : 0;
}

uint16_t MergeFontDescriptions(const RDReportObjectList& list, SelectionFontDescription& merged)
{
    return mergeOver<SelectionFontDescription, SelectionFontDescription>(list, merged, textObject,
               [](const RDReportObject& object, SelectionFontDescription& description) {
                   const auto* text = dynamic_cast<const RDTextObject*>(&object);
                   if (!text)
                       return false;
                   // A text without runs shares nothing: its record stays
                   // empty and the intersection clears every property.
                   (void)text->getCommonFontAndColour(description.font, description.colour, description.spacing);
                   return true;
               },
               [](SelectionFontDescription& into, const SelectionFontDescription& description) {
                   into = description;
               },
               [](SelectionFontDescription& into, const SelectionFontDescription& description) {
                   into.intersect(description);
               })
        ? 1
        : 0;
}

uint16_t MergeFontColours(const RDReportObjectList& list, RDFontColour& merged)
{
    using Source = const RDFontColour*;
    // The accepted kinds match those fontColourOf knows. A kind added to this test alone would
    // still end the merge, because fontColourOf gives null for it.
    return mergeOver<RDFontColour, Source>(list, merged,
               [](const RDReportObject& object) { return object.isFieldObject() || object.isSubreportObject(); },
               [](const RDReportObject& object, Source& colour) {
                   colour = fontColourOf(object);
                   return colour != nullptr;
               },
               [](RDFontColour& into, Source colour) { into = *colour; },
               [](RDFontColour& into, Source colour) { into.intersectWith(*colour); })
        ? 1
        : 0;
}
