/*
 * Edits report objects through the report definition: insert, delete, move, reorder, format and
 * font. Perform records what undo needs before it changes anything, except that the format command
 * copies the old format in setup. Move, order and font share RDObjectPlacement, whose take makes
 * the snapshot and whose restore plays it back. Insert and delete instead pass ownership of the
 * object between report and command, tracked by m_inReport. The undo methods use the definition
 * without a null test, so they must follow a successful perform.
 */
#include "commands/RDObjectCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDInsertObjectCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDDeleteObjectCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDMoveObjectCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDChangeObjectOrderCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDChangeObjectFormatCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDChangeObjectFontsCommand, RDReportCommand)

namespace {
constexpr uint32_t AppendIndex = 0xFFFF;
}

// Must run before the change, as it reads the object's present section, index and bounds. The
// target is the section the object is about to enter, or null when it stays where it is or leaves
// the report.
void RDObjectPlacement::take(const RDReportObject& object, RDSection* target)
{
    section = object.getSection();
    index = section ? section->getReportObjectIndex(&object) : -1;
    bounds = object.getBounds();
    heights.clear();
    // Keeps one height per distinct section. Moving from A to B stores two pairs, moving within A
    // stores one, and a null section is skipped.
    for (RDSection* touched : {section, target}) {
        if (touched && (heights.empty() || heights.front().first != touched))
            heights.emplace_back(touched, touched->getHeight());
    }
}

// The order matters: the object returns to its old section first, so that its index there can be
// compared, and the heights come last, so that they override any growth from the earlier steps.
uint32_t RDObjectPlacement::restore(RDReportDefinition& definition, RDReportObject& object) const
{
    if (!section)
        return ReportError(Status::NotSupported);
    if (uint32_t status = definition.changeObjectBoundsAndSection(&object, section, bounds, 0))
        return status;
    // Taking the object out first makes the old index fit again. With B recorded at 1 in A, B, C
    // and the list now A, C, B, removal leaves A, C and insertion at 1 gives A, B, C.
    if (section->getReportObjectIndex(&object) != index) {
        (void)section->removeObject(&object);
        if (section->insertObjectAt(&object, index) == 0)
            return ReportError(Status::MemoryFull);
    }
    for (const auto& [touched, height] : heights)
        definition.changeSectionHeight(touched, height, true);
    return 0;
}

RDInsertObjectCommand::RDInsertObjectCommand(RDReportDocument* document, RDReportObject* object,
    RDSection* section, const RECT& bounds, uint32_t index)
    : RDReportCommand(document), m_object(object), m_section(section), m_bounds(bounds), m_index(index)
{
}

RDInsertObjectCommand::~RDInsertObjectCommand()
{
    // While the object is out of the report, before perform or after undo, nobody else frees it.
    if (!m_inReport)
        delete m_object;
}

uint32_t RDInsertObjectCommand::perform()
{
    RDReportDefinition* definition = getDefinition();
    if (!definition || !m_object)
        return ReportError(Status::NotSupported);
    if (uint32_t status = definition->insertReportObject(m_object, m_section, m_bounds, m_index))
        return status;
    // Set only once the insertion has succeeded; after a failure the command still owns the object
    // and deletes it.
    m_inReport = true;
    return 0;
}

uint32_t RDInsertObjectCommand::undo()
{
    if (uint32_t status = getDefinition()->removeReportObject(m_object, false, true))
        return status;
    m_inReport = false;
    return 0;
}

RDDeleteObjectCommand::RDDeleteObjectCommand(RDReportDocument* document, RDReportObject* object)
    : RDReportCommand(document), m_object(object)
{
}

RDDeleteObjectCommand::~RDDeleteObjectCommand()
{
    // The reverse of the insert command: the flag starts true, so the object is deleted only if it
    // was removed and not put back.
    if (!m_inReport)
        delete m_object;
}

uint32_t RDDeleteObjectCommand::perform()
{
    RDReportDefinition* definition = getDefinition();
    if (!definition || !m_object || !m_object->getSection())
        return ReportError(Status::NotSupported);
    // Placement and guideline positions have to be read while the object is still in its section.
    // The positions are reset first so that a repeated perform does not start from the previous
    // ones.
    m_placement.take(*m_object, nullptr);
    m_guidelines = RDGuidelinePositions();
    m_object->getGuidelinePositions(m_guidelines);
    if (uint32_t status = definition->removeReportObject(m_object, false, true))
        return status;
    m_inReport = false;
    return 0;
}

uint32_t RDDeleteObjectCommand::undo()
{
    uint32_t index = static_cast<uint32_t>(m_placement.index);
    if (uint32_t status =
            getDefinition()->insertReportObject(m_object, m_placement.section, m_placement.bounds, index))
        return status;
    // The report owns the object again from here, whatever the guideline step below returns.
    m_inReport = true;
    (void)m_object->attachToGuidelinesAt(m_guidelines);
    return 0;
}

RDMoveObjectCommand::RDMoveObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* section,
    const RECT& target, bool keepSize, uint32_t index)
    : RDReportCommand(document), m_object(object), m_section(section), m_target(target), m_keepSize(keepSize),
      m_index(index)
{
}

RDMoveObjectCommand* RDMoveObjectCommand::toPoint(RDReportDocument* document, RDReportObject* object,
    RDSection* section, int32_t x, int32_t y, uint32_t index)
{
    // The point travels as an empty rectangle: x 100, y 200 becomes {100, 200, 100, 200}, and
    // perform reads just left and top because keepSize is true. Allocation failure gives null, so
    // the caller must test the result.
    return new (std::nothrow) RDMoveObjectCommand(document, object, section, RECT{x, y, x, y}, true, index);
}

RDMoveObjectCommand* RDMoveObjectCommand::toBounds(RDReportDocument* document, RDReportObject* object,
    RDSection* section, const RECT& bounds)
{
    // AppendIndex is only a filler here, since perform does not read m_index when keepSize is
    // false.
    return new (std::nothrow) RDMoveObjectCommand(document, object, section, bounds, false, AppendIndex);
}

uint32_t RDMoveObjectCommand::perform()
{
    RDReportDefinition* definition = getDefinition();
    if (!definition || !m_object || !m_section)
        return ReportError(Status::NotSupported);
    // Passing the target section also saves its height, which the move may change along with that
    // of the old section.
    m_placement.take(*m_object, m_section);
    if (m_keepSize)
        return definition->moveReportObject(m_object, m_section, m_target.left, m_target.top, m_index, 0);
    return definition->changeObjectBoundsAndSection(m_object, m_section, m_target, 0);
}

uint32_t RDMoveObjectCommand::undo()
{
    return m_placement.restore(*getDefinition(), *m_object);
}

RDChangeObjectOrderCommand::RDChangeObjectOrderCommand(RDReportDocument* document, RDReportObject* object,
    int32_t mode)
    : RDReportCommand(document), m_object(object), m_mode(mode)
{
}

uint32_t RDChangeObjectOrderCommand::perform()
{
    RDReportDefinition* definition = getDefinition();
    if (!definition || !m_object || !m_object->getSection())
        return ReportError(Status::NotSupported);
    // The object stays in its section, so no target is given and one height is enough.
    m_placement.take(*m_object, nullptr);
    (void)definition->moveObjectOrder(m_object, m_mode);
    return 0;
}

uint32_t RDChangeObjectOrderCommand::undo()
{
    return m_placement.restore(*getDefinition(), *m_object);
}

RDChangeObjectFormatCommand::RDChangeObjectFormatCommand(RDReportDocument* document, RDReportObject* object,
    const RDReportObjectFormatInterface& format)
    : RDReportCommand(document), m_object(object), m_format(format.clone())
{
}

RDChangeObjectFormatCommand::~RDChangeObjectFormatCommand()
{
    delete m_format;
    delete m_oldFormat;
}

uint32_t RDChangeObjectFormatCommand::setup()
{
    // The constructor cannot return a status, so a failed clone of the new format is reported
    // here.
    if (!m_format)
        return ReportError(Status::MemoryFull);
    const RDReportObjectFormatInterface* current = m_object ? m_object->getDesignObjectFormat() : nullptr;
    if (!current)
        return ReportError(Status::NotSupported);
    // A private copy is needed because perform replaces the object's current format. Undo
    // dereferences it, so setup must have succeeded before either runs.
    m_oldFormat = current->clone();
    return m_oldFormat ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDChangeObjectFormatCommand::perform()
{
    RDReportDefinition* definition = getDefinition();
    return definition ? definition->changeObjectFormat(m_object, *m_format) : ReportError(Status::NotSupported);
}

uint32_t RDChangeObjectFormatCommand::undo()
{
    return getDefinition()->changeObjectFormat(m_object, *m_oldFormat);
}

RDChangeObjectFontsCommand::RDChangeObjectFontsCommand(RDReportDocument* document,
    std::vector<RDReportObject*> objects, const RDFontChange& change)
    : RDReportCommand(document), m_objects(std::move(objects)), m_change(change)
{
}

uint32_t RDChangeObjectFontsCommand::perform()
{
    RDReportDefinition* definition = getDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // Perform can run again after undo; without this the old snapshots would pile up.
    m_before.clear();
    for (RDReportObject* object : m_objects) {
        // Null entries and objects without a text font get no snapshot, so undo passes over them,
        // though the full list still goes to changeObjectFonts.
        if (LogicalFont* font = object ? object->getTextFont() : nullptr) {
            Before before{object, font, {}};
            before.placement.take(*object, nullptr);
            m_before.push_back(std::move(before));
        }
    }
    return definition->changeObjectFonts(m_objects, m_change);
}

uint32_t RDChangeObjectFontsCommand::undo()
{
    RDReportDefinition* definition = getDefinition();
    // All snapshots were taken before the first font changed. Two objects in one section therefore
    // hold the same original height, and restoring the second does not disturb the first one's
    // result.
    for (auto before = m_before.rbegin(); before != m_before.rend(); ++before) {
        RDReportObject* object = before->object;
        // Fonts are compared by pointer, and an object that already has its old font skips this
        // step. The font goes back before the placement so that restore has the last word on
        // bounds and heights.
        if (object->getTextFont() != before->font) {
            if (uint32_t status = definition->changeFieldFontColour(
                    object, [&] { return object->changeTextFont(before->font); }))
                return status;
        }
        if (uint32_t status = before->placement.restore(*definition, *object))
            return status;
    }
    return 0;
}
