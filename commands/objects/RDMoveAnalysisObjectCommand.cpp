/*
 * Saves a chart's or map's instance data to a memory block and makes the target section visible,
 * and reverses both on undo. setup decides which show commands are needed and leaves the others
 * null; perform and undo then skip the null ones. The instance data travels through an archive
 * over a memory file, and the resulting block belongs to the command between perform and undo. The
 * class does not move the object itself.
 */
#include "commands/objects/RDMoveAnalysisObjectCommand.h"

#include "analysis/object/RDAnalysisObject.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDMoveAnalysisObjectCommand, RDChangeObjectCommand)

namespace {

constexpr UINT InstanceGrowBytes = 4096;
constexpr UINT InstanceArchiveBufferBytes = 4096;

// A document without an instance manager keeps no instance data to save.
bool keepsObjectInstances(RDReportDocument* document)
{
    DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
    return manager && manager->getObjectInstanceManager();
}

} // namespace

RDMoveAnalysisObjectCommand::RDMoveAnalysisObjectCommand(RDReportDocument* document, RDReportObject* object,
    RDSection* target)
    : RDChangeObjectCommand(document, RDMoveObjectCommand::MoveObjectNameId, object), m_targetSection(getSectionIndex(target))
{
}

RDMoveAnalysisObjectCommand::~RDMoveAnalysisObjectCommand() = default;

uint32_t RDMoveAnalysisObjectCommand::setup()
{
    // The target is held by index, so it is resolved again here and may no longer be found.
    RDSection* target = getSectionAt(m_targetSection);
    if (!target)
        return ReportError(Status::NotSupported);
    // The show commands invert what they find: they run only where the
    // target is hidden now.
    RDArea* area = target->getArea();
    // The area and its section are tested separately, because either one being hidden is enough to
    // hide the object. With a hidden area and a visible section, only the area command is made.
    if (area && area->getAreaOptions().showArea == 0) {
        m_areaFormat.reset(new (std::nothrow) RDChangeShowAreaCommand(getDocument(), area));
        if (!m_areaFormat)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_areaFormat->setup())
            return status;
    }
    if (target->getSectionOptions().visible == 0) {
        m_sectionFormat.reset(new (std::nothrow) RDShowHideSectionCommand(getDocument(), target));
        if (!m_sectionFormat)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_sectionFormat->setup())
            return status;
    }
    return 0;
}

uint32_t RDMoveAnalysisObjectCommand::perform()
{
    auto* object = dynamic_cast<RDAnalysisObject*>(getTargetObject());
    if (!object)
        return ReportError(Status::NotSupported);
    // Without an instance manager m_instanceData stays null, and undo takes that as the sign that
    // there is nothing to restore.
    if (keepsObjectInstances(getDocument())) {
        if (uint32_t status = keepInstances(*object))
            return status;
    }
    // Runs after the data is kept, so a failure to keep it returns before any visibility has
    // changed.
    for (auto* format : {m_areaFormat.get(), m_sectionFormat.get()}) {
        if (format) {
            if (uint32_t status = format->perform())
                return status;
        }
    }
    return 0;
}

uint32_t RDMoveAnalysisObjectCommand::keepInstances(RDAnalysisObject& object)
{
    // The inner block ends the archive's life before the file is measured and detached, so that
    // buffered bytes have reached the file and the archive never refers to a file that has lost
    // its block.
    CSMemFile file(InstanceGrowBytes);
    {
        CSArchive archive(&file, CArchive::store, InstanceArchiveBufferBytes);
        uint32_t status = object.storeInstances(archive);
        // The archive is closed even when storing failed, and the first failure wins: a close
        // error is returned only if storing itself succeeded.
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
        if (status)
            return status;
    }
    // The length must be read before detach, because afterwards the file no longer has the block
    // and the bare pointer carries no size.
    m_instanceLength = static_cast<UINT>(file.getFileObject()->GetLength());
    // Detaching moves the block out of the file, which would otherwise free it at the end of this
    // method. FreeBytes releases it with free, not delete. A null block counts as a failure to
    // keep the data.
    m_instanceData.reset(file.detach());
    return m_instanceData ? 0 : ReportError(Status::NotSupported);
}

uint32_t RDMoveAnalysisObjectCommand::undo()
{
    auto* object = dynamic_cast<RDAnalysisObject*>(getTargetObject());
    if (!object)
        return ReportError(Status::NotSupported);
    // The data goes back before the target is hidden again; if restoring fails, the visibility
    // stays as perform left it.
    if (m_instanceData) {
        if (uint32_t status = restoreInstances(*object))
            return status;
    }
    for (auto* format : {m_areaFormat.get(), m_sectionFormat.get()}) {
        if (format) {
            if (uint32_t status = format->undo())
                return status;
        }
    }
    return 0;
}

// Lends the kept block to a temporary file and reads the instances from it. The file is detached
// on both the success and the failure path after loading, so that m_instanceData remains the
// block's one owner.
uint32_t RDMoveAnalysisObjectCommand::restoreInstances(RDAnalysisObject& object)
{
    CSMemFile file(0);
    // Read only: the block stays the command's for the next undo.
    if (uint32_t status = file.attach(m_instanceData.get(), m_instanceLength, 0))
        return status;
    uint32_t status = 0;
    {
        CSArchive archive(&file, CArchive::load, InstanceArchiveBufferBytes);
        status = object.restoreInstances(archive);
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
    }
    (void)file.detach();
    return status;
}
