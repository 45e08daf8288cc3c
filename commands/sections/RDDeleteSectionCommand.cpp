/*
 * Removes a section and can build it again from stored bytes. setup snapshots the area's options
 * and prepares the clear command and the moves of line and box ends. perform and redo run the
 * clear and then share keepAndDelete, which stores what is left of the section, moves the ends and
 * removes it. undo reads the bytes into a new section, inserts it and takes the other steps back.
 * As the section object differs after each undo, it is found through m_place and not through a
 * kept pointer.
 */
#include "commands/sections/RDDeleteSectionCommand.h"

#include "commands/sections/RDSectionClearCommandMaker.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDDeleteSectionCommand, RDReportCommand)

namespace {
constexpr UINT DeletedSectionGrowBytes = 1024;
constexpr int DeletedSectionArchiveBytes = 4096;
constexpr uint16_t DeletedSectionNoEnd = 0xFFFF;
} // namespace

RDDeleteSectionCommand::RDDeleteSectionCommand(RDReportDocument* document, const RDSection* section)
    : RDReportCommand(document, NameId)
{
    m_place = RDSectionPlace::of(getReportDefinition(), section);
}

RDDeleteSectionCommand::~RDDeleteSectionCommand() = default;

uint32_t RDDeleteSectionCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = m_place.getSection(definition);
    if (!section)
        return ReportError(Status::NotSupported);
    RDArea* area = section->getArea();
    // Counted before the deletion: of two sections one will stay, the case in which keepAndDelete
    // changes the area's options.
    m_twoSections = area->getSectionCount() == 2 ? 1 : 0;
    m_areaVisible = static_cast<uint16_t>(area->getAreaOptions().visible);
    if (uint32_t status = m_areaOptions.take(area))
        return status;

    // Only these kinds go through the clear command. The other objects, and these too when no
    // maker is installed, are kept in the section's stored form.
    std::vector<RDReportObject*> cleared;
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        RDReportObject* object = section->getObject(i);
        if (object->isSubreportObject() || object->isGridObject() || object->isFieldObject())
            cleared.push_back(object);
    }
    RDSectionClearCommandMaker makeClear = getSectionClearCommandMaker();
    if (makeClear && !cleared.empty()) {
        m_clear.reset(makeClear(getDocument(), cleared));
        if (!m_clear)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_clear->setup()) {
            m_clear.reset();
            return status;
        }
    }

    // Lines and boxes that run into the section from above end at the
    // bottom of the nearest section above it that stays: the sections of a
    // group being deleted with it are passed over. An object whose start
    // is that section or lies below it is folded into its start section.
    const uint16_t listIndex = getSectionIndex(section);
    RDSection* above = nullptr;
    // With the section at index 5 and sections 4 and 3 also being deleted, the search ends at 2. A
    // section not in the list, or the first one, leaves `above` null.
    for (uint16_t i = listIndex == NoSectionIndex ? 0 : listIndex; i > 0 && !above; --i) {
        RDSection* candidate = getSectionAt(static_cast<uint16_t>(i - 1));
        if (candidate && !candidate->isBeingDeleted())
            above = candidate;
    }
    const RDReportObjectList& ending = section->getDrawingObjectRefs();
    for (int32_t i = 0; i < ending.getSize(); ++i) {
        RDReportObject* object = ending.object(i);
        RDSection* start = object->getSection();
        // Objects that start in this section are deleted with it and need no move.
        if (start == section || !start)
            continue;
        // A line starting in section 2 ends in section 4 when 4 is `above`. When `above` is 2, 1
        // or null, the line ends in section 2 itself. The end keeps its x and takes the height of
        // the new end section as its y.
        RDSection* end = above && getSectionIndex(above) > getSectionIndex(start) ? above : start;
        const POINT topLeft = object->getTopLeft();
        if (uint32_t status = m_moves.add(getDocument(), object, start, topLeft.x, topLeft.y, end,
                object->getEndPoint().x, end->getHeight(), true)) {
            m_moves.clear();
            return status;
        }
    }
    return 0;
}

uint32_t RDDeleteSectionCommand::perform()
{
    if (m_clear) {
        if (uint32_t status = m_clear->perform())
            return status;
    }
    // keepAndDelete takes back its own steps when it fails, so only the clear is left to undo
    // here.
    if (uint32_t status = keepAndDelete()) {
        (void)undoClear();
        return status;
    }
    return 0;
}

uint32_t RDDeleteSectionCommand::redo()
{
    if (m_clear) {
        if (uint32_t status = m_clear->redo())
            return status;
    }
    // The section is stored afresh on each redo, because it is now the one that undo inserted.
    if (uint32_t status = keepAndDelete()) {
        (void)undoClear();
        return status;
    }
    return 0;
}

uint32_t RDDeleteSectionCommand::undoClear()
{
    return m_clear ? m_clear->undo() : 0;
}

uint32_t RDDeleteSectionCommand::keepAndDelete()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSection* section = m_place.getSection(definition);
    if (!section)
        return ReportError(Status::NotSupported);
    RDArea* area = section->getArea();

    // Kept here, after the clear, so that what the clear took is not kept
    // twice; a section that cannot be kept is not deleted.
    CSMemFile file(DeletedSectionGrowBytes);
    if (uint32_t status = saveSectionForUndo(*section, file, m_geometry))
        return status;
    // The length has to be read before detach, which takes the buffer away from the file.
    const UINT length = static_cast<UINT>(file.getFileObject()->GetLength());
    m_stored.bytes.reset(file.detach());
    m_stored.length = length;
    // Ends are noted as list indexes while the section is still in the list. If it is section 3
    // and a box ends in section 5, that end section becomes 4 after the removal and is 5 again
    // once undo has inserted the section.
    m_endSections.assign(static_cast<size_t>(section->getObjectCount()), DeletedSectionNoEnd);
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        RDReportObject* object = section->getObject(i);
        if (object->isDrawingObject() && object->getEndSection())
            m_endSections[static_cast<size_t>(i)] = getSectionIndex(object->getEndSection());
    }

    // The one section that stays gets a visible area without the suppress condition; the snapshot
    // from setup brings both back on undo or failure.
    if (m_twoSections) {
        RDSectionOptions& options = area->getAreaOptions();
        options.setVisible(1);
        options.setConditionFormula(nullptr, RDSectionOptions::PrintedFormula);
    }
    if (uint32_t status = m_moves.perform()) {
        (void)m_areaOptions.restore(area, definition->getFieldManager());
        return status;
    }
    if (uint32_t status = definition->removeSection(section, true)) {
        (void)m_moves.undoLastFirst();
        (void)m_areaOptions.restore(area, definition->getFieldManager());
        return status;
    }
    return 0;
}

uint32_t RDDeleteSectionCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    RDArea* area = m_place.getArea(definition);
    // An index equal to the count is valid: place 2 in an area with two sections left is the end
    // of the area.
    if (!area || !m_stored.bytes || m_place.indexInArea > area->getSectionCount())
        return ReportError(Status::NotSupported);
    CSMemFile file(0);
    // Read only: the bytes stay the command's, for the next undo.
    if (uint32_t status = file.attach(m_stored.bytes.get(), m_stored.length, 0))
        return status;
    RDSection* section = nullptr;
    uint32_t status = Status::Ok;
    {
        // The inner block ends the archive before the file gives up the buffer the archive reads
        // from.
        CSArchive archive(&file, CArchive::load, DeletedSectionArchiveBytes);
        status = restoreSectionForUndo(archive, area, area->getAreaCode(), m_geometry, section);
        archive.Abort();
    }
    (void)file.detach();
    if (status)
        return status;
    // The number has to be set before the insertion, as insertSection is given no place of its
    // own.
    section->setNumber(m_place.indexInArea);
    // Until the insertion succeeds the new section belongs to this command, which has to delete it
    // on a failure.
    if (status = definition->insertSection(section); status) {
        delete section;
        return status;
    }
    // The moved ends go back into this section, so it must be in the list first.
    if (uint32_t moved = m_moves.undo())
        return moved;
    // This comes before the clear is undone, while the section holds just the objects that were
    // stored: index i then names the same object as in keepAndDelete. Objects brought back earlier
    // could shift the indexes.
    for (int32_t i = 0; i < section->getObjectCount() && static_cast<size_t>(i) < m_endSections.size(); ++i) {
        if (m_endSections[static_cast<size_t>(i)] != DeletedSectionNoEnd)
            section->getObject(i)->setEndSection(getSectionAt(m_endSections[static_cast<size_t>(i)]));
    }
    if (uint32_t cleared = undoClear())
        return cleared;
    // Done last, when the cleared objects are back as well.
    section->rebuildLeftOrder();
    // The area's options as they were: hidden again with its condition,
    // and the page-control options its sections had.
    return m_areaOptions.restore(area, definition->getFieldManager());
}
