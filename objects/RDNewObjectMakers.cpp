/*
 * Builds lines, boxes, field objects and text objects on request and offers the three builders to
 * the report structure as one table, handed over by the install call at the end. Each builder
 * returns a new object, or null when it cannot make one, so a caller has to check the result.
 * Field and text objects take their font and colour from the new-object fonts and are then set to
 * their natural size.
 */
#include "objects/RDNewObjectMakers.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/NewObjectFormats.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDNewObjects.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

// Single lines 20 twips wide in black, as a new line or box starts.
constexpr int32_t SingleLine = 1;
constexpr int32_t NewLineWidth = 20;
constexpr uint32_t NoFill = 0xFFFFFFFF;

RDReportObject* makeDrawing(bool box, RDSection* section, const POINT& start, RDSection* endSection,
    const POINT& end)
{
    RDDrawingObject* object = nullptr;
    if (box) {
        object = new (std::nothrow) RDBoxObject(section, start.x, start.y, endSection, end.x, end.y, SingleLine,
            NewLineWidth, 0, false, NoFill, false, false);
    } else {
        object = new (std::nothrow) RDLineObject(section, start.x, start.y, endSection, end.x, end.y, SingleLine,
            NewLineWidth, 0, false);
    }
    if (object)
        object->updateExtent(section, start.x, start.y);
    return object;
}

RDReportObject* makeField(RDSection* section, RDFieldDefinitionInterface* field)
{
    // RDFieldObject needs the concrete definition, so a null field, a field of another class or a
    // null section all end in a null result.
    auto* shown = dynamic_cast<RDFieldDefinition*>(field);
    if (!shown || !section)
        return nullptr;
    RDReportDefinition* definition = section->getReportDefinition();
    auto* object = new (std::nothrow) RDFieldObject(section, shown,
        NewObjectFonts::getFont(definition, NewObjectFonts::FieldKind),
        NewObjectFonts::getColour(NewObjectFonts::FieldKind), true);
    if (!object)
        return nullptr;
    // A field object that could not take its new-object formats is deleted rather than handed out
    // half set up.
    if (NewObjectFormats::applyToField(*object) != 0) {
        delete object;
        return nullptr;
    }
    SIZE size{0, 0};
    // Without a natural size the object keeps the size it was constructed with.
    if (object->getNaturalSize(size))
        object->setSize(size);
    return object;
}

RDReportObject* makeText(RDSection* section, const CString& text)
{
    if (!section)
        return nullptr;
    RDReportDefinition* definition = section->getReportDefinition();
    RDTextObject* object = nullptr;
    if (CreateTextObject(object, section, text, NewObjectFonts::getFont(definition, NewObjectFonts::TextKind),
            NewObjectFonts::getColour(NewObjectFonts::TextKind)))
        return nullptr;
    SIZE size{0, 0};
    if (object->getNaturalSize(size))
        object->setSize(size);
    return object;
}

// The install call receives the address of this table, hence its static lifetime; the initialisers
// follow the member order of Makers.
const RDNewObjects::Makers makers{makeDrawing, makeField, makeText};

} // namespace

void installNewObjectMakers()
{
    RDNewObjects::install(&makers);
}
