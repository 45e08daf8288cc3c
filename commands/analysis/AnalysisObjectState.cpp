/*
 * Turns a chart's or map's state into bytes and builds it again from them. store writes the
 * definition, a word that tells whether instance data follow, then those data; load must take them
 * in the same order. store adds no mark for chart or map, so load chooses the form from the object
 * it is given. AnalysisStateImage runs such steps on an archive over a memory file and owns the
 * finished block between reads.
 */
#include "commands/analysis/AnalysisObjectState.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/map/RDMapDefinition.h"
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

namespace {

constexpr UINT StateGrowBytes = 4096;
constexpr UINT StateArchiveBufferBytes = 4096;

// Each link from the object to the instance manager may be null; a break anywhere counts as
// keeping no instances.
bool keepsInstances(const RDAnalysisObject& object)
{
    RDReportDefinition* report = object.getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
    return manager && manager->getObjectInstanceManager();
}

} // namespace

namespace AnalysisObjectState {

// A null object gives null from the cast, so it is simply not affected, like an object of another
// class.
bool isAffected(const RDReportObject* object)
{
    const auto* analysis = dynamic_cast<const RDAnalysisObject*>(object);
    const RDAnalysisObjectDefinition* definition = analysis ? analysis->getDefinition() : nullptr;
    return definition && (definition->isChartDefinition() || definition->isMapDefinition())
        && definition->getValueGridKind() == RDValueGridDefinitionBase::GroupKind;
}

uint32_t store(RDAnalysisObject& object, CSArchive& archive)
{
    uint32_t status = Status::NotSupported;
    if (auto* chart = dynamic_cast<RDChartDefinition*>(object.getDefinition()))
        status = chart->storeLegacyValueGrid(archive);
    else if (auto* map = dynamic_cast<RDMapDefinition*>(object.getDefinition()))
        status = map->storeCopy(archive);
    else
        return ReportError(Status::NotSupported);
    if (status)
        return status;
    // The answer goes into the stream as 1 or 0, so load follows what was written and does not ask
    // the report again.
    const bool instances = keepsInstances(object);
    if ((status = archive.writeWordSafe(instances ? 1 : 0)))
        return status;
    return instances ? object.storeInstances(archive) : 0;
}

uint32_t load(RDAnalysisObject& object, CSArchive& archive)
{
    RDReportDefinition* report = object.getReportDefinition();
    if (object.isChartObject()) {
        // The new definition belongs to the pointer until it has been read in full; a failed read
        // deletes it and the object keeps the definition it had.
        std::unique_ptr<RDChartDefinition> definition(new (std::nothrow) RDChartDefinition(report, nullptr, nullptr));
        if (!definition)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = definition->loadLegacyValueGrid(archive))
            return status;
        // The swap comes before the instance word is read, so a failure further down returns with
        // the new definition already in place.
        object.replaceDefinition(definition.release());
    } else {
        std::unique_ptr<RDMapDefinition> definition(new (std::nothrow) RDMapDefinition(report));
        if (!definition)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = definition->loadCopy(archive, object.getSection()))
            return status;
        object.replaceDefinition(definition.release());
    }
    uint16_t instances = 0;
    if (uint32_t status = archive.readWordSafe(instances))
        return status;
    return instances ? object.restoreInstances(archive) : 0;
}

void applyChartSettings(RDReportObject* object)
{
    if (auto* chart = dynamic_cast<RDChartObject*>(object))
        chart->applyChartSettings();
}

} // namespace AnalysisObjectState

uint32_t AnalysisStateImage::write(const Step& write)
{
    // Clearing first is what leaves the image empty on each failure return below.
    clear();
    CSMemFile file(StateGrowBytes);
    {
        CSArchive archive(&file, CArchive::store, StateArchiveBufferBytes);
        uint32_t status = write(archive);
        // The archive is closed even after a failed step, but the step's status wins; the closing
        // status counts only when the step gave 0.
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
        if (status)
            return status;
    }
    // Taken before detach, because afterwards the file no longer holds the buffer it would
    // measure.
    const auto length = static_cast<uint32_t>(file.getFileObject()->GetLength());
    m_bytes.reset(file.detach());
    // No block with length 0 is a valid empty image; no block with a length above 0 is reported as
    // lack of memory.
    if (!m_bytes)
        return length ? ReportError(Status::MemoryFull) : 0;
    m_length = length;
    return 0;
}

uint32_t AnalysisStateImage::read(const Step& read) const
{
    // An empty image succeeds without calling the step, so the caller's object stays untouched.
    if (!m_bytes)
        return 0;
    CSMemFile file(0);
    // Read only: the bytes stay the image's for the next undo.
    if (uint32_t status = file.attach(m_bytes.get(), m_length, 0))
        return status;
    uint32_t status = 0;
    {
        CSArchive archive(&file, CArchive::load, StateArchiveBufferBytes);
        status = read(archive);
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
    }
    (void)file.detach();
    return status;
}

void AnalysisStateImage::clear()
{
    m_bytes.reset();
    m_length = 0;
}
