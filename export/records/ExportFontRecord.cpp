/*
 * Makes font records for the things an export draws with a font. A get function picks a
 * FontSource, from a font-and-colour format or from the new-object text font, and `share` turns it
 * into a record that it puts into the context's font list. A source without a font ends in
 * XR_BAD_ARGUMENT with a null result, which callers may take as having no font. The supervisor's
 * record and the refill from computed values go round the list.
 */
#include "export/records/ExportFontRecord.h"

#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDTextObject.h"
#include "platform/gdi/GdiTypes.h"
#include "report/objects/RDSubreportObject.h"

namespace {

// The id under which a font colour's condition formula is asked for.
constexpr int32_t ColourFormulaId = 69;
constexpr uint32_t NoTextColour = 0xFFFFFF;
constexpr uint32_t SupervisorSize = 200;

// What `share` needs to build a record. `colour` counts only while `format` is null.
struct FontSource {
    LogicalFont* font = nullptr;
    uint32_t colour = 0;
    const RDFontColourInterface* format = nullptr; // colour, size and formula from here when set
};

// Returns a pointer into the formula, valid as long as the formula is. Null when the format is
// null, isn't an RDFontColour or has no colour formula; the record's formula text is then left
// unset.
const CString* colourFormulaOf(const RDFontColourInterface* format)
{
    const auto* fontColour = dynamic_cast<const RDFontColour*>(format);
    const RDFormulaFieldDefinition* formula = fontColour ? fontColour->getConditionFormula(ColourFormulaId) : nullptr;
    return formula ? &formula->getFormulaText() : nullptr;
}

// Steps 2 to 5 of every get: build, fill, share.
uint32_t share(ExportFontRecord*& out, const FontSource& source, const RDReportObject* object,
    const RDParagraphElement* element, ExportRecordContext& context)
{
    out = nullptr;
    // Tested before anything is allocated. This is where a missing format or a format without a
    // font becomes a status.
    if (!source.font)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportFontRecord>();
        // When the export's printer isn't used, the font must not be realised, so the requested
        // logical font is taken.
        record->setFont(source.font, !context.printerUnused);
        record->object = object;
        record->element = element;
        record->set(XR_Font_colour, 4, source.format ? source.format->getColour() : source.colour);
        if (const CString* formula = colourFormulaOf(source.format);
            formula && record->setText(XR_Font_colourFormula, *formula) != Status::Ok)
            return XR_NO_MEMORY;
        // Shared last, because isSame reads the owner, font, colour and formula set above.
        out = static_cast<ExportFontRecord*>(ShareExportRecord<DistinctFontInfo>(context.fonts, record.release()));
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// A null format gives an empty source, which `share` refuses, so callers needn't test for it.
FontSource formatSource(const RDFontColourInterface* format)
{
    FontSource source;
    if (format) {
        source.font = format->getFont();
        source.format = format;
    }
    return source;
}

// For text without an element to take a font from. `format` stays null, so the record gets the
// fixed colour and no formula.
FontSource defaultTextSource(const RDReportObject* object)
{
    FontSource source;
    source.font = NewObjectFonts::getFont(object ? object->getReportDefinition() : nullptr, NewObjectFonts::TextKind);
    source.colour = NoTextColour;
    return source;
}

} // namespace

ExportFontRecord::ExportFontRecord() : ExportSharedRecord(XR_FONT_SIZE) {}

void ExportFontRecord::setFont(const LogicalFont* made, bool realisedHeight)
{
    // Kept as a pointer and not copied, because isSame compares fonts by identity.
    font = made;
    // Zeroed first, so that a null font writes zero height, weight, flags and face.
    LOGFONTW logFont{};
    if (made && realisedHeight)
        made->getLogFont(logFont, false);
    else if (made)
        made->getRequestedLogFont(logFont);
    set(XR_Font_height, 4, static_cast<uint32_t>(logFont.lfHeight));
    set(XR_Font_width, 4, 0);
    set(XR_Font_escapement, 4, 0);
    set(XR_Font_orientation, 4, 0);
    set(XR_Font_weight, 4, static_cast<uint32_t>(logFont.lfWeight));
    set(XR_Font_italic, 1, logFont.lfItalic);
    set(XR_Font_underline, 1, logFont.lfUnderline);
    set(XR_Font_strikeOut, 1, logFont.lfStrikeOut);
    set(XR_Font_charSet, 1, made ? DEFAULT_CHARSET : 0);
    set(XR_Font_outPrecision, 1, 0);
    set(XR_Font_clipPrecision, 1, 0);
    set(XR_Font_quality, 1, made ? PROOF_QUALITY : 0);
    set(XR_Font_pitchAndFamily, 1, logFont.lfPitchAndFamily);
    // The face cut to 31 units, the last unit the terminator.
    for (uint32_t i = 0; i < XR_FONT_FACE_UNITS; ++i) {
        // The last unit is forced to 0 whatever the face holds, so a reader finds an end even when
        // the name fills the array.
        const char16_t unit = i + 1 < XR_FONT_FACE_UNITS ? logFont.lfFaceName[i] : 0;
        set(XR_Font_faceName + 2 * i, 2, unit);
    }
    set(XR_Font_fontHandle, 4, 0);
    set(XR_Font_sizeTwips, 4, made ? static_cast<uint32_t>(made->getSize()) : 0);
}

// Same owner, font, colour and formula text. The object is the owner where there is one, so two
// elements of one text object with equal fonts, colours and formulas share a record, while
// different colours keep them apart. The element decides only when the candidate has no object.
uint16_t DistinctFontInfo::isSame(const ExportSharedRecord& candidate) const
{
    const auto* listed = static_cast<const ExportFontRecord*>(record);
    const auto* other = dynamic_cast<const ExportFontRecord*>(&candidate);
    if (!other)
        return 0;
    const bool sameOwner = other->object ? other->object == listed->object : other->element == listed->element;
    const std::u16string* a = listed->getText(XR_Font_colourFormula);
    const std::u16string* b = other->getText(XR_Font_colourFormula);
    // A missing formula equals another missing one, but not an empty text.
    const bool sameFormula = (!a && !b) || (a && b && *a == *b);
    return sameOwner && other->font == listed->font
            && other->get(XR_Font_colour, 4) == listed->get(XR_Font_colour, 4) && sameFormula
        ? 1
        : 0;
}

// For a text object the element is just the source of the font: the record is filed under the
// object, with no element. For a field object the element is ignored.
uint32_t GetObjectFontRecord(ExportFontRecord*& out, const RDReportObject* object, const RDParagraphElement* element,
    ExportRecordContext& context)
{
    out = nullptr;
    if (const auto* field = dynamic_cast<const RDFieldObject*>(object))
        return share(out, formatSource(field->getFontColour()), object, nullptr, context);
    if (dynamic_cast<const RDTextObject*>(object)) {
        if (element)
            return share(out, formatSource(&element->getFontColour()), object, nullptr, context);
        return share(out, defaultTextSource(object), object, nullptr, context);
    }
    return XR_BAD_ARGUMENT;
}

// Differs from GetObjectFontRecord in what it accepts: subreports by their caption font, but no
// text objects.
uint32_t GetFieldOrSubreportFontRecord(ExportFontRecord*& out, const RDReportObject* object, ExportRecordContext& context)
{
    out = nullptr;
    if (const auto* field = dynamic_cast<const RDFieldObject*>(object))
        return share(out, formatSource(field->getFontColour()), object, nullptr, context);
    if (const auto* subreport = dynamic_cast<const RDSubreportObject*>(object))
        return share(out, formatSource(subreport->getCaptionFontColour()), object, nullptr, context);
    return XR_BAD_ARGUMENT;
}

// The object may be null. With an element, the record remembers both the element and the object.
uint32_t GetTextElementFontRecord(ExportFontRecord*& out, const RDParagraphElement* element,
    const RDReportObject* object, ExportRecordContext& context)
{
    out = nullptr;
    if (element)
        return share(out, formatSource(&element->getFontColour()), object, element, context);
    return share(out, defaultTextSource(object), object, nullptr, context);
}

uint32_t GetFieldElementFontRecord(ExportFontRecord*& out, const RDParagraphElement* element, ExportRecordContext& context)
{
    out = nullptr;
    if (!element)
        return XR_BAD_ARGUMENT;
    return share(out, formatSource(&element->getFontColour()), nullptr, element, context);
}

// Belongs to no list, so addUse gives the caller its one use here instead of ShareExportRecord.
uint32_t CreateSupervisorFontRecord(ExportFontRecord*& out)
{
    out = nullptr;
    try {
        out = new ExportFontRecord();
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    out->set(XR_Font_colour, 4, NoTextColour);
    out->set(XR_Font_sizeTwips, 4, SupervisorSize);
    out->addUse();
    return Status::Ok;
}

// Replaces the font, its size and the colour. The owner and the colour formula's text stay as they
// were, and the height is the realised one, by setFont's default.
uint32_t FillFontRecord(ExportFontRecord& record, const RDFontColourInstance& computed)
{
    record.setFont(computed.getFont());
    record.set(XR_Font_colour, 4, computed.getColour());
    return Status::Ok;
}
