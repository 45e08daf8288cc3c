/*
 * Gives an analysis object another value-grid definition, and moves it when the target section
 * lies in another area, so that the change can be undone and repeated. Setup records the object's
 * place and both definition kinds and prepares sub-commands for a new section and for hidden areas
 * or sections. Perform runs the steps in a fixed order and takes them back if one fails. Sections
 * are remembered by index, so the source index is worked out again whenever a section is inserted
 * or removed. The snapshot block changes role with each perform and undo, so it must be read
 * before it is replaced.
 */
#include "commands/analysis/RDChangeAnalysisObjectCommand.h"

#include "analysis/object/RDAnalysisObject.h"
#include "analysis/valuegrid/RDGridObjectValueGridDefinition.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "commands/sections/MakeSectionGrowCommand.h"
#include "commands/sections/RDFormatSectionOptionsCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSSharedMemFile.h"
#include "foundation/object/CSArchive.h"
#include "analysis/gridobject/RDGridObject.h"
#include "platform/kernel/GlobalMemory.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeAnalysisObjectCommand, RDChangeObjectCommand)

namespace {

constexpr UINT AnalysisSnapshotGrowBytes = 4096;
constexpr int AnalysisSnapshotBuffer = 4096;

// A document without an instance manager keeps no instances: its snapshot
// holds an empty count in their place.
bool keepsAnalysisInstances(RDReportDocument* document)
{
    DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
    return manager && manager->getObjectInstanceManager();
}

} // namespace

// Both option sets are edited in local objects and handed to the commands. Both commands get the
// same section, and the last argument tells the area's options (false) from the section's (true).
// The two checks are independent: a hidden area with a visible section yields just the first
// command.
uint32_t MakeAnalysisVisibilityCommands(RDReportDocument* document, RDSection* section,
    std::unique_ptr<RDFormatSectionOptionsCommand>& areaCommand,
    std::unique_ptr<RDFormatSectionOptionsCommand>& sectionCommand)
{
    RDArea* area = section ? section->getArea() : nullptr;
    if (!area)
        return ReportError(Status::NotSupported);
    RDSectionOptions areaOptions(area->getAreaOptions());
    if (areaOptions.showArea == 0) {
        areaOptions.setShowArea(1);
        areaCommand.reset(new (std::nothrow) RDFormatSectionOptionsCommand(document, section, areaOptions, false));
        if (!areaCommand)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = areaCommand->setup())
            return status;
    }
    RDSectionOptions sectionOptions(section->getSectionOptions());
    if (sectionOptions.visible == 0) {
        sectionOptions.setVisible(1);
        sectionCommand.reset(
            new (std::nothrow) RDFormatSectionOptionsCommand(document, section, sectionOptions, true));
        if (!sectionCommand)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = sectionCommand->setup())
            return status;
    }
    return 0;
}

// The target section is turned into an index at once, and the pointer is not kept. The definition
// is owned from here, so a command that is never performed deletes it in its destructor.
RDChangeAnalysisObjectCommand::RDChangeAnalysisObjectCommand(RDReportDocument* document, RDReportObject* object,
    RDValueGridDefinitionBase* newDefinition, RDSection* targetSection, int32_t nameId)
    : RDChangeObjectCommand(document, nameId, object), m_newDefinition(newDefinition),
      m_targetSectionIndex(getSectionIndex(targetSection))
{
}

// The flags decide what is deleted: an installed definition belongs to the analysis object, and
// deleting it here too would free it twice.
RDChangeAnalysisObjectCommand::~RDChangeAnalysisObjectCommand()
{
    if (m_ownsNewDefinition)
        delete m_newDefinition;
    if (m_ownsOldDefinition)
        delete m_oldDefinition;
    if (m_snapshot)
        GlobalFree(m_snapshot);
    dropReplacedSnapshot();
}

// The section examined is the one just above `index`: for index 3 it is section 2, for index 0 it
// is section 0 itself. A cross-tab or OLAP definition whose grid is in this area first replaces
// `index` with the grid's position. A result of 1 can come with a null `section`, for example from
// an empty area, where `index` is left as it was.
uint16_t RDChangeAnalysisObjectCommand::choosePlacementSection(const RDValueGridDefinitionBase* definition,
    const RDArea* area, RDSection*& section, uint16_t& index)
{
    section = nullptr;
    if (!area || area->getSectionCount() == 0)
        return 1;
    const uint32_t kind = definition ? definition->getKind() : RDValueGridDefinitionBase::DetailKind;
    if (kind == RDValueGridDefinitionBase::CrossTabKind || kind == RDValueGridDefinitionBase::OlapKind) {
        const auto* gridKind = dynamic_cast<const RDGridObjectValueGridDefinition*>(definition);
        const RDGridObject* grid = gridKind ? gridKind->getGridObject() : nullptr;
        const RDSection* gridSection = grid ? grid->getSection() : nullptr;
        // -1 stands for a missing grid, a grid in no section or one in another area; the caller's
        // index is then kept.
        const int32_t position = gridSection && gridSection->getArea() == area ? area->findSectionIndex(gridSection)
                                                                                 : -1;
        if (position >= 0) {
            index = static_cast<uint16_t>(position);
            // Nothing lies above the first section, so a new one is needed at index 0 and there is
            // no neighbour to report.
            if (position == 0)
                return 1;
        }
    }
    RDSection* candidate = area->getSection(index > 0 ? index - 1 : 0);
    section = candidate;
    if (!candidate)
        return 1;
    return candidate->getObjectCount() > 0 || candidate->getPlacementFlag() != 0 ? 1 : 0;
}

RDAnalysisObject* RDChangeAnalysisObjectCommand::getTargetAnalysisObject() const
{
    return dynamic_cast<RDAnalysisObject*>(getTargetObject());
}

uint32_t RDChangeAnalysisObjectCommand::setup()
{
    RDAnalysisObject* object = getTargetAnalysisObject();
    RDSection* source = object ? object->getSection() : nullptr;
    RDSection* target = getSectionAt(m_targetSectionIndex);
    if (!object || !source || !target || !m_newDefinition)
        return ReportError(Status::NotSupported);
    m_sourceSectionIndex = getSectionIndex(source);
    m_sourceObjectIndex = getTargetLocation().words[1];
    m_oldDefinition = object->getValueGridDefinition();
    // The kinds are stored because restore has to create an empty definition of the right kind
    // before loading it, at a time when the original may already be destroyed.
    m_oldKind = m_oldDefinition ? m_oldDefinition->getKind() : RDValueGridDefinitionBase::DetailKind;
    m_newKind = m_newDefinition->getKind();
    RDArea* targetArea = target->getArea();
    if (target != source && targetArea) {
        const int32_t found = targetArea->findSectionIndex(target);
        uint16_t position = static_cast<uint16_t>(found < 0 ? 0 : found);
        RDSection* neighbour = nullptr;
        // When the target's placement flag is set, choosePlacementSection is not called and
        // `position` stays the target's own. Otherwise the call may change `position` to the
        // grid's. For a detail chart aimed at section 2, section 1 is examined, and if it holds
        // objects the new section goes in at 2.
        if (target->getPlacementFlag() != 0
            || choosePlacementSection(m_newDefinition, targetArea, neighbour, position) == 1) {
            m_sectionInsertCommand.reset(new (std::nothrow) RDInsertSectionCommand(getDocument(), targetArea, position));
            if (!m_sectionInsertCommand)
                return ReportError(Status::MemoryFull);
            if (uint32_t status = m_sectionInsertCommand->setup())
                return status;
        }
    }
    RDAreaPair* pair = targetArea ? targetArea->getOwner() : nullptr;
    m_newDefinition->setAreaPair(pair);
    if (target == source)
        return 0;
    return MakeAnalysisVisibilityCommands(getDocument(), target, m_areaOptionsCommand, m_sectionOptionsCommand);
}

// Areas are compared, not sections: a target section in the object's own area leaves the object
// where it is. Perform and undo both ask this, so they agree on whether there is a move to make or
// take back.
bool RDChangeAnalysisObjectCommand::movesArea() const
{
    RDSection* source = getSectionAt(m_sourceSectionIndex);
    RDSection* target = getSectionAt(m_targetSectionIndex);
    return source && target && source->getArea() != target->getArea();
}

// Writes the definition installed in the object at this moment, whatever m_newDefinition and
// m_oldDefinition point to. A failure leaves m_snapshot untouched, so the earlier block can still
// be used.
uint32_t RDChangeAnalysisObjectCommand::capture(bool withInstances)
{
    RDAnalysisObject* object = getTargetAnalysisObject();
    RDValueGridDefinitionBase* definition = object ? object->getValueGridDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    CSSharedMemFile file(SnapshotBlockFlags, AnalysisSnapshotGrowBytes);
    {
        CSArchive archive(file.getFileObject(), CArchive::store, AnalysisSnapshotBuffer);
        uint32_t status = definition->storeLegacy(archive);
        if (status == 0 && withInstances)
            status = keepsAnalysisInstances(getDocument()) ? object->storeInstances(archive) : archive.writeWordSafe(uint16_t{0});
        // Closing can fail by itself when buffered data is written out, so its status counts too,
        // but an earlier error takes precedence.
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
        if (status)
            return status;
    }
    // The archive is closed and gone by now, so the block is complete when it is taken from the
    // file. From here the command has to free it.
    HGLOBAL block = file.detachHandle();
    if (!block)
        return ReportError(Status::MemoryFull);
    // The block replaced is freed by the caller once its step has succeeded.
    m_replacedSnapshot = m_snapshot;
    m_snapshot = block;
    return 0;
}

void RDChangeAnalysisObjectCommand::dropReplacedSnapshot()
{
    if (m_replacedSnapshot)
        GlobalFree(m_replacedSnapshot);
    m_replacedSnapshot = nullptr;
}

uint32_t RDChangeAnalysisObjectCommand::captureDefinition()
{
    if (uint32_t status = capture(true))
        return status;
    RDAnalysisObject* object = getTargetAnalysisObject();
    if (m_ownsOldDefinition)
        delete m_oldDefinition;
    m_ownsOldDefinition = false;
    // This points at the definition the object still owns. It is destroyed once the subclass
    // installs the new one, so the pointer must not be followed between that moment and the next
    // restoreOldDefinition.
    m_oldDefinition = object ? object->getValueGridDefinition() : nullptr;
    return 0;
}

// The block replaced is freed at once, so undo must have read the old definition out of it
// beforehand.
uint32_t RDChangeAnalysisObjectCommand::captureDefinitionOnly()
{
    uint32_t status = capture(false);
    dropReplacedSnapshot();
    return status;
}

// `kind` must be that of the definition captured in the block. The caller owns `made`, which stays
// null on failure. Saved instances are not handed back but go straight into the target object.
uint32_t RDChangeAnalysisObjectCommand::restore(uint32_t kind, bool withInstances, RDValueGridDefinitionBase*& made)
{
    made = nullptr;
    if (!m_snapshot)
        return ReportError(Status::NotSupported);
    RDValueGridDefinitionBase* definition = nullptr;
    if (uint32_t status = createValueGridDefinition(kind, getReportDefinition(), definition))
        return status;
    std::unique_ptr<RDValueGridDefinitionBase> owned(definition);
    CSSharedMemFile file(SnapshotBlockFlags, AnalysisSnapshotGrowBytes);
    // The block stays the command's: it is read again by the next undo or redo.
    if (uint32_t status = file.setHandle(m_snapshot, GlobalSize(m_snapshot)))
        return status;
    uint32_t status = 0;
    {
        // The file spans GlobalSize bytes, which can be more than capture wrote, so the end of the
        // file does not mark the end of the data.
        CSArchive archive(file.getFileObject(), CArchive::load, AnalysisSnapshotBuffer);
        status = definition->loadLegacy(archive);
        if (status == 0 && withInstances) {
            RDAnalysisObject* object = getTargetAnalysisObject();
            // Receives the zero word that capture wrote for a document without instances; it is
            // read to stay in step and then ignored. The document must answer
            // keepsAnalysisInstances the same way at capture and at restore.
            uint16_t count = 0;
            if (!object)
                status = ReportError(Status::NotSupported);
            else
                status = keepsAnalysisInstances(getDocument()) ? object->restoreInstances(archive) : archive.readWordSafe(count);
        }
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
    }
    if (status)
        return status;
    made = owned.release();
    return 0;
}

// On the first perform there is no block and the constructor's definition is used as it is. After
// an undo the block holds the new definition, so a redo builds a fresh one from it and owns that
// until the subclass installs it.
uint32_t RDChangeAnalysisObjectCommand::restoreNewDefinition()
{
    if (!m_snapshot)
        return 0;
    RDValueGridDefinitionBase* made = nullptr;
    if (uint32_t status = restore(m_newKind, false, made))
        return status;
    if (m_ownsNewDefinition)
        delete m_newDefinition;
    m_newDefinition = made;
    m_ownsNewDefinition = true;
    return 0;
}

// A missing snapshot is an error here, so an undo without an earlier perform stops before anything
// changes.
uint32_t RDChangeAnalysisObjectCommand::restoreOldDefinition()
{
    RDValueGridDefinitionBase* made = nullptr;
    if (uint32_t status = restore(m_oldKind, true, made))
        return status;
    if (m_ownsOldDefinition)
        delete m_oldDefinition;
    m_oldDefinition = made;
    m_ownsOldDefinition = true;
    return 0;
}

uint32_t RDChangeAnalysisObjectCommand::moveObject(RDSection* from, RDSection* to, uint32_t index, bool growing)
{
    RDReportObject* object = getTargetObject();
    // The removal comes last in the condition, so the object is not taken out when either section
    // is missing.
    if (!object || !from || !to || !from->removeObject(object))
        return ReportError(Status::NotSupported);
    const RECT bounds = object->getBounds();
    markModified();
    RDChangeObjectContentsData record(object);
    getDocument()->fireChange(nullptr, RDEditHints::ObjectContents, &record);
    uint32_t status = 0;
    if (growing) {
        RDChangeSectionHeightCommand* grow = nullptr;
        // The section has to reach down to the object's bottom edge before the object goes in. No
        // command is made when none is needed, hence the null check, and one left from an earlier
        // perform is replaced.
        status = makeSectionGrowCommand(getDocument(), to, bounds.bottom, grow);
        m_sectionHeightCommand.reset(grow);
        if (status == 0 && m_sectionHeightCommand)
            status = m_sectionHeightCommand->perform();
    } else if (m_sectionHeightCommand) {
        // The object has already left the grown section, so its height can be taken back without
        // cutting the object off.
        status = m_sectionHeightCommand->undo();
    }
    if (status == 0)
        status = getReportDefinition()->insertReportObject(object, to, bounds, index);
    if (status) {
        // The object goes back where it was rather than be lost.
        (void)from->insertObjectAt(object, m_sourceObjectIndex);
        return status;
    }
    // The target is found by its location, so later getTargetObject calls depend on this update
    // after the move.
    return retarget(object) ? 0 : ReportError(Status::NotSupported);
}

uint32_t RDChangeAnalysisObjectCommand::perform()
{
    PerformSteps done;
    uint32_t status = performSteps(done);
    if (status == 0) {
        dropReplacedSnapshot();
        return 0;
    }
    // What ran is taken back, so that the failed command leaves the report
    // as it found it; a step that cannot be taken back leaves the report
    // changed, and the document says so.
    bool restored = true;
    // Last to first: after two successes, n = 1 is the section command and n = 0 the area command.
    // After one, n = 0 is the area command if there is one, else the section command.
    for (int32_t n = done.options - 1; n >= 0; --n) {
        RDFormatSectionOptionsCommand* options = n == 0 ? firstOptionsCommand() : m_sectionOptionsCommand.get();
        // The undo stands left of && so that it runs even when an earlier one has failed.
        restored = options->undo() == 0 && restored;
    }
    // This must come before the inserted section is removed, since the object may be standing in
    // it.
    if (done.moved)
        restored = moveObject(getSectionAt(m_targetSectionIndex), getSectionAt(m_sourceSectionIndex),
                       m_sourceObjectIndex, false) == 0 && restored;
    // The earlier block returns to its place. After a failed first perform that is null, so the
    // next attempt again uses the constructor's definition.
    if (done.captured) {
        GlobalFree(m_snapshot);
        m_snapshot = m_replacedSnapshot;
        m_replacedSnapshot = nullptr;
    }
    // Both pointers are fetched while the indexes still match the report; removing the section can
    // shift them.
    if (done.inserted) {
        RDSection* source = getSectionAt(m_sourceSectionIndex);
        RDReportObject* object = getTargetObject();
        restored = m_sectionInsertCommand->undo() == 0 && restored;
        m_sourceSectionIndex = getSectionIndex(source);
        (void)retarget(object);
    }
    if (!restored)
        markModified();
    // The caller gets the status of the step that failed, not that of taking the steps back.
    return status;
}

RDFormatSectionOptionsCommand* RDChangeAnalysisObjectCommand::firstOptionsCommand() const
{
    return m_areaOptionsCommand ? m_areaOptionsCommand.get() : m_sectionOptionsCommand.get();
}

uint32_t RDChangeAnalysisObjectCommand::performSteps(PerformSteps& done)
{
    if (m_sectionInsertCommand) {
        // The pointer is held across the insertion because the index may go stale: if the source
        // is section 5 and a section goes in ahead of it, the source becomes section 6.
        RDSection* source = getSectionAt(m_sourceSectionIndex);
        if (uint32_t status = m_sectionInsertCommand->perform())
            return status;
        done.inserted = true;
        m_sourceSectionIndex = getSectionIndex(source);
        (void)retarget(source && m_sourceObjectIndex < source->getObjectCount() ? source->getObject(m_sourceObjectIndex)
                                                                                : nullptr);
    }
    // This has to precede captureDefinition, which puts another block in place of the one read
    // here.
    if (uint32_t status = restoreNewDefinition())
        return status;
    if (uint32_t status = captureDefinition())
        return status;
    // From here until perform ends, both blocks are alive and m_replacedSnapshot holds the one a
    // failure would bring back.
    done.captured = true;
    if (movesArea()) {
        if (uint32_t status = moveObject(getSectionAt(m_sourceSectionIndex), getSectionAt(m_targetSectionIndex),
                RDReportDefinition::AppendObjectIndex, true))
            return status;
        done.moved = true;
    }
    for (RDFormatSectionOptionsCommand* options : {m_areaOptionsCommand.get(), m_sectionOptionsCommand.get()}) {
        if (options) {
            if (uint32_t status = options->perform())
                return status;
            // Counted after success only, so a command that failed is not undone.
            ++done.options;
        }
    }
    return 0;
}

// The block is read before it is replaced: first the old definition and instances come out, then
// the new definition, still installed in the object, goes in for a redo. The subclass must
// therefore install the old definition only after this has returned.
uint32_t RDChangeAnalysisObjectCommand::undo()
{
    if (uint32_t status = restoreOldDefinition())
        return status;
    if (uint32_t status = captureDefinitionOnly())
        return status;
    if (movesArea()) {
        if (uint32_t status = moveObject(getSectionAt(m_targetSectionIndex), getSectionAt(m_sourceSectionIndex),
                m_sourceObjectIndex, false))
            return status;
    }
    for (RDFormatSectionOptionsCommand* options : {m_areaOptionsCommand.get(), m_sectionOptionsCommand.get()}) {
        if (options) {
            if (uint32_t status = options->undo())
                return status;
        }
    }
    // The section goes last, once the object has moved out. The source index and target location
    // are then brought up to date for the next perform.
    if (m_sectionInsertCommand) {
        RDSection* source = getSectionAt(m_sourceSectionIndex);
        RDReportObject* object = getTargetObject();
        if (uint32_t status = m_sectionInsertCommand->undo())
            return status;
        m_sourceSectionIndex = getSectionIndex(source);
        (void)retarget(object);
    }
    return 0;
}
