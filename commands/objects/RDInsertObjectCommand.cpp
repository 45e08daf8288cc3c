/*
 * Places an object made by a subclass into a section and can take it out and put it back. perform
 * settles the rectangle first, because the guideline search, the section growth and the insertion
 * all work from it. Insertion yields a location, and undo finds the object again only through
 * that. Undo turns the object into clipboard data and redo rebuilds it from there without calling
 * createObject, so what clipboard data lacks, such as guideline attachments and the repository id,
 * is remembered separately. Growing the section and adjusting heights are left to two optional
 * commands owned here; null means the step was not needed.
 */
#include "commands/objects/RDInsertObjectCommand.h"

#include "commands/sections/MakeSectionGrowCommand.h"
#include "commands/sections/RDAdjustObjectHeightCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDDrawingObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/PictureCropScale.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDInsertObjectCommand, RDReportCommand)

namespace {

// The special field "Horizontal Page Number".
constexpr uint32_t HorizontalPageNumberKind = 18;

// The frame is the rectangle widened to the border's outer bounds; without an adornment the two
// are the same.
RECT frameOf(const RDReportObject& object, const RECT& rectangle)
{
    const RDAdornmentTypeInterface* border = object.getAdornmentType();
    return border ? border->getOuterBounds(rectangle) : rectangle;
}

void moveBy(RECT& rectangle, int32_t dx, int32_t dy)
{
    rectangle.left += dx;
    rectangle.right += dx;
    rectangle.top += dy;
    rectangle.bottom += dy;
}

// The section height the object needs: its frame's bottom, or for a line or
// box that ends in another section its frame's top and, unless it is a
// vertical line, its line width.
int32_t requiredHeight(const RDReportObject& object, const RDSection& section, const RECT& frame)
{
    // Only a line or box ending in another section gets past this test. Its bottom lies outside
    // this section, so growing to the frame's bottom would make the section too tall.
    if (!object.isDrawingObject() || object.getEndSection() == &section)
        return frame.bottom;
    const auto* line = dynamic_cast<const RDLineObject*>(&object);
    // A vertical line only has to start inside this section, so its top is enough. A box or a
    // horizontal line starting at 400 with thickness 20 needs 420.
    if (line && !line->isHorizontal())
        return frame.top;
    const auto* drawing = dynamic_cast<const RDDrawingObject*>(&object);
    return frame.top + (drawing ? drawing->getLineThickness() : 0);
}

// A copy of the object format with the repeat-on-horizontal-pages option
// set; none when the object has no format of the formats subsystem.
std::unique_ptr<RDReportObjectFormatInterface> repeatingFormat(const RDReportObject& object)
{
    // The option is set on a clone, and the caller gives it back through setObjectFormat; the
    // object's own format is not touched here.
    const RDReportObjectFormatInterface* format = object.getObjectFormat();
    std::unique_ptr<RDReportObjectFormatInterface> copy(format ? format->clone() : nullptr);
    auto* options = dynamic_cast<RDReportObjectFormatInstance*>(copy.get());
    if (!options)
        return nullptr;
    options->setRepeatOnHorizontalPages(1);
    return copy;
}

} // namespace

RDInsertObjectCommand::RDInsertObjectCommand(RDReportDocument* document, int32_t nameId, RDSection* section,
    const RECT& rectangle)
    : RDReportCommand(document, nameId), m_rectangle(rectangle)
{
    // Keeping the index instead of the pointer means the section is looked up afresh for each
    // operation.
    m_sectionIndex = getSectionIndex(section);
}

RDInsertObjectCommand::~RDInsertObjectCommand()
{
    delete m_sectionHeightCommand;
    delete m_objectHeightCommand;
}

// Adjusts m_rectangle in place and returns the matching frame. Order matters: the size has to be
// known before the frame is computed, and the column shift is done on the rectangle before the
// border is considered.
void RDInsertObjectCommand::fitRectangle(const RDReportObject& object, const RDSection& section, RECT& frame)
{
    // Only a rectangle empty in both directions takes the default size. A flat line, with zero
    // height but some width, keeps its own.
    if (m_rectangle.right == m_rectangle.left && m_rectangle.bottom == m_rectangle.top) {
        SIZE size = object.getDefaultSize();
        m_rectangle.right = m_rectangle.left + size.cx;
        m_rectangle.bottom = m_rectangle.top + size.cy;
    }
    RDReportDefinition* definition = getReportDefinition();
    RDAreaPair* pair = section.getAreaPair();
    if (definition && pair && pair->isFormattedInColumns()) {
        // Maps a drop in a later column to the same offset in the first. With a width of 3000 and
        // a gap of 200 the pitch is 3200; x = 7000 gives (7000 - 3000) / 3200 + 1 = 2 pitches, so
        // x becomes 600. The 64-bit type keeps the sums from overflowing.
        int64_t width = section.getWidth();
        int64_t pitch = width + definition->getMultiColumnInfo().horizontalGap;
        int64_t x = m_rectangle.left;
        // As many whole pitches as bring x below the column's width, in one
        // step: a far drop point must not cost a loop turn per column.
        if (width > 0 && pitch > 0 && x >= width)
            x -= ((x - width) / pitch + 1) * pitch;
        // A drop in the gap between columns ends up negative: 3100 less one pitch of 3200 is -100,
        // which becomes the column's left edge.
        if (x < 0)
            x = 0;
        moveBy(m_rectangle, static_cast<int32_t>(x - m_rectangle.left), 0);
    }
    frame = frameOf(object, m_rectangle);
    // Rectangle and frame move together so that the border keeps its distance. A frame top of -30
    // moves both down by 30, leaving the border's edge at 0.
    if (frame.top < 0) {
        int32_t dy = -frame.top;
        moveBy(m_rectangle, 0, dy);
        moveBy(frame, 0, dy);
    }
    if (frame.left < 0) {
        int32_t dx = -frame.left;
        moveBy(m_rectangle, dx, 0);
        moveBy(frame, dx, 0);
    }
}

// Takes over the object: on success the section holds it, on failure it has been deleted and the
// caller must not touch it again.
uint32_t RDInsertObjectCommand::growAndInsert(RDReportObject* object, RDSection* section, const RECT& frame)
{
    // The section grows before the insertion, so the object goes into a section that is already
    // tall enough.
    uint32_t status = makeSectionGrowCommand(getDocument(), section, requiredHeight(*object, *section, frame),
        m_sectionHeightCommand);
    if (status == 0 && m_sectionHeightCommand)
        status = m_sectionHeightCommand->perform();
    if (status == 0)
        status = getReportDefinition()->insertReportObject(object, section, m_rectangle,
            RDReportDefinition::AppendObjectIndex);
    // The location can only be read once the object is in the section; undo and getInsertedObject
    // depend on it.
    if (status == 0) {
        (void)getObjectLocation(object, m_location);
        return 0;
    }
    // Nothing of the attempt stays: the section takes its height back and
    // the object, which no section holds, goes at once.
    if (m_sectionHeightCommand) {
        (void)m_sectionHeightCommand->undo();
        delete m_sectionHeightCommand;
        m_sectionHeightCommand = nullptr;
    }
    delete object;
    return ReportError(InsertFailedStatus, status);
}

void RDInsertObjectCommand::finishInsertedObject(RDReportObject& object, RDSection& section, const RECT& frame,
    int32_t baseline)
{
    // A picture field object also gets its geometry from the final rectangle, with a
    // default-constructed crop and scale.
    if (auto* picture = dynamic_cast<RDBlobFieldObject*>(&object)) {
        SIZE size{m_rectangle.right - m_rectangle.left, m_rectangle.bottom - m_rectangle.top};
        picture->setPictureGeometry(size, PictureCropScale(), m_rectangle);
    }
    (void)object.attachToGuidelinesAt(m_attachments);
    // Sections with free-form placement skip the height adjustment. Elsewhere the command is only
    // made here; perform sets it up and runs it.
    if (!section.getSectionOptions().freeFormPlacement) {
        m_objectHeightCommand = makeAdjustObjectHeightCommand(getDocument(), -1, &section,
            m_rectangle, frame, &object, baseline, RDReportObject::NoPosition, 0, 0);
    }
    (void)object.getRepositoryId(m_repositoryId);
    // A horizontal page number has to appear on every horizontal page, so the repeat option is
    // switched on for it.
    RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    if (field && field->getSpecialVarKind() == HorizontalPageNumberKind) {
        if (std::unique_ptr<RDReportObjectFormatInterface> format = repeatingFormat(object))
            (void)object.setObjectFormat(*format);
    }
}

uint32_t RDInsertObjectCommand::perform()
{
    RDReportObject* object = nullptr;
    // createObject runs before the rectangle is used, since a subclass may replace the rectangle
    // with the size of what it made.
    if (uint32_t status = createObject(object))
        return status;
    RDSection* section = getTargetSection();
    if (!object || !section) {
        delete object;
        return ReportError(Status::NotSupported);
    }
    RECT frame{};
    fitRectangle(*object, *section, frame);
    int32_t baseline = RDReportObject::NoPosition;
    // An object without a baseline is given NoPosition, whatever the failed call left in the
    // variable.
    if (!object->getBaseline(baseline))
        baseline = RDReportObject::NoPosition;
    // The attachments are found from the fitted rectangle and kept, so that redo can restore them
    // without a new search.
    getReportDefinition()->findGuidelineAttachments(m_rectangle, baseline, section, m_attachments);
    if (uint32_t status = growAndInsert(object, section, frame))
        return status;
    finishInsertedObject(*object, *section, frame, baseline);
    uint32_t status = 0;
    if (m_objectHeightCommand) {
        status = m_objectHeightCommand->setup();
        if (status == 0)
            status = m_objectHeightCommand->perform();
    }
    return status;
}

// Reverses perform from its end: height adjustment, guidelines, object, section growth. The
// section shrinks only after the object is gone. The pointer is dead after a successful removal.
uint32_t RDInsertObjectCommand::takeOutInsertedObject(RDReportObject* object)
{
    if (m_objectHeightCommand)
        (void)m_objectHeightCommand->undo();
    object->detachFromGuidelines(m_attachments);
    object->setRepositoryId(CString());
    if (uint32_t status = getReportDefinition()->removeReportObject(object, false))
        return status;
    return m_sectionHeightCommand ? m_sectionHeightCommand->undo() : 0;
}

uint32_t RDInsertObjectCommand::undo()
{
    RDReportObject* object = getInsertedObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // The object is saved before anything changes: a failed save leaves
    // the report as it was, the object on its guidelines.
    if (!m_dataSaved) {
        RDClipboardData saved;
        if (uint32_t status = RDObjectClipboard::copyToDataSource(*object, saved, nullptr)) {
            m_dataSource = RDClipboardData();
            return status;
        }
        m_dataSource = std::move(saved);
        m_dataSaved = 1;
    }
    return takeOutInsertedObject(object);
}

uint32_t RDInsertObjectCommand::redo()
{
    // As in perform, the section has to regain its height before the object returns to it.
    if (m_sectionHeightCommand) {
        if (uint32_t status = m_sectionHeightCommand->redo())
            return status;
    }
    RDSection* section = getTargetSection();
    RDReportObject* object = nullptr;
    uint32_t status = section ? RDObjectClipboard::pasteObject(m_dataSource, section, object)
                              : ReportError(Status::NotSupported);
    if (status == 0) {
        // Uses the recorded list index instead of appending, so the object regains its place and
        // m_location leads to it again. An object that could not be inserted belongs to no section
        // and is deleted here.
        status = getReportDefinition()->insertReportObject(object, section, m_rectangle, m_location.words[1]);
        if (status)
            delete object;
    }
    if (status) {
        // A redo that fails leaves the section as the undo left it.
        if (m_sectionHeightCommand)
            (void)m_sectionHeightCommand->undo();
        return status;
    }
    // The clipboard form keeps no guideline connections: the object meets
    // the guidelines it left on undo again.
    (void)object->attachToGuidelinesAt(m_attachments);
    if (m_objectHeightCommand)
        (void)m_objectHeightCommand->redo();
    // Undo cleared the id before removing the object, so the rebuilt one is given the remembered
    // value.
    if (!m_repositoryId.IsEmpty())
        object->setRepositoryId(m_repositoryId);
    return 0;
}
