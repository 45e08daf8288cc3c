/*
 * Finds chart and map grids by key, builds them on demand, and saves the whole list in a numbered
 * stream that the main records point to. One vector owns the grids; callers get plain pointers
 * that last until a remove or purge method drops the grid. The key ties a grid to its place and
 * data source, while its generation tells which state of that source it was last matched with.
 * Lookups, moves and stamping renew the generation, and purging compares it. Loading mirrors
 * storing: number first, then the stream with its count and grids.
 */
#include "totals/instances/DSGridManager.h"

#include "data/sources/source/DSDataSourceBase.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/instances/SavedDataStream.h"

#include <new>

namespace {

// The first value of record 97.
constexpr uint32_t NumberRecordKind = 2;

} // namespace

DSGridManager::DSGridManager(CSDoc& document, DSAnalysisInstanceHost& host) : m_document(document), m_host(host) {}

// Members are destroyed in reverse order of declaration, so the grids go before the held host is
// released.
DSGridManager::~DSGridManager() = default;

// A grid joins the list only once it is filled and keyed, so a failed attempt leaves the list as
// it was and the next call tries again. Callers see failures only as null, never as a status.
DSGridValueBase* DSGridManager::getValueGrid(DSDataContext& context, const CSObject& reportObject)
{
    const DSInstanceKind kind = m_host.getInstanceKind(reportObject);
    if (kind != DSInstanceKind::Chart && kind != DSInstanceKind::Map)
        return nullptr;
    uint16_t level = 0;
    uint32_t instance = 0;
    if (m_host.getValueGridPlace(context, reportObject, level, instance))
        return nullptr;
    DSDataSourceBase* dataSource = m_host.getDataSource(context);
    // This key serves only for comparing. The lasting key below is built from the same four
    // values, so the next lookup for this place finds the grid.
    const DSGridKey probe(instance, level, &reportObject, dataSource);
    DSGridValueBase* found = nullptr;
    for (const std::unique_ptr<DSGridValueBase>& grid : m_grids) {
        if (grid->getKey() && grid->getKey()->isEqualKey(probe)) {
            found = grid.get();
            break;
        }
    }
    if (!found) {
        std::unique_ptr<DSGridValueBase> made;
        if (kind == DSInstanceKind::Map)
            made.reset(new (std::nothrow) DSMapValueGrid(&reportObject));
        else
            made.reset(new (std::nothrow) DSChartValueGrid(&reportObject));
        auto key = std::unique_ptr<DSGridKey>(new (std::nothrow) DSGridKey(instance, level, &reportObject, dataSource));
        if (!made || !key)
            return nullptr;
        // A nonzero status or an empty result leaves here with the new grid still in `made`, which
        // frees it.
        if (m_host.fillValueGrid(context, reportObject, *made) || made->getNumberOfRows() == 0)
            return nullptr;
        made->setKey(std::move(key));
        // The plain pointer is taken before the move empties `made`. It stays valid as the vector
        // grows, because only the owning pointers are moved. If adding fails, the grid is already
        // freed, so the pointer must not be returned.
        found = made.get();
        if (addValueGrid(std::move(made)))
            return nullptr;
    }
    // This runs for found grids as well as new ones: a grid that was just asked for counts as
    // current, and a stale-only purge spares it until the source's generation rises.
    if (dataSource)
        found->setGeneration(m_host.getGeneration(*dataSource));
    // The status is dropped on purpose of the cast: the grid is returned even when its labels
    // could not be made.
    if (!m_host.isOlapBased(reportObject))
        static_cast<void>(found->prepareLabels(m_host));
    return found;
}

void DSGridManager::markAllGridsForRefresh()
{
    for (const std::unique_ptr<DSGridValueBase>& grid : m_grids)
        grid->markForRefresh();
}

// Ownership passes in whatever the outcome: if the vector cannot grow, the grid is destroyed on
// return. A null grid adds nothing and counts as success.
uint32_t DSGridManager::addValueGrid(std::unique_ptr<DSGridValueBase> grid)
{
    if (!grid)
        return 0;
    try {
        m_grids.push_back(std::move(grid));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

void DSGridManager::removeObjectGrids(const CSObject* reportObject)
{
    // The object is compared by address through the key, so a grid without a key stays.
    std::erase_if(m_grids, [reportObject](const std::unique_ptr<DSGridValueBase>& grid) {
        return grid->getKey() && grid->getKey()->getObject() == reportObject;
    });
}

// Matches this exact source and not those based on it. A null source matches keyed grids that have
// none.
bool DSGridManager::holds(const DSGridValueBase& grid, const DSDataSourceBase* dataSource) const
{
    return grid.getKey() && grid.getKey()->getDataSource() == dataSource;
}

void DSGridManager::removeDataSourceGrids(const DSDataSourceBase* dataSource)
{
    std::erase_if(m_grids, [dataSource](const std::unique_ptr<DSGridValueBase>& grid) {
        DSDataSourceBase* held = grid->getKey() ? grid->getKey()->getDataSource() : nullptr;
        // If B is based on A, removing A drops the grids of both, while removing B leaves A's
        // grids alone.
        return held && (held == dataSource || held->getBaseDataSource() == dataSource);
    });
}

void DSGridManager::removeDetailFlaggedGrids()
{
    std::erase_if(m_grids, [this](const std::unique_ptr<DSGridValueBase>& grid) {
        // The object comes from the grid and not from its key, so grids without a key are tested
        // too; a grid without an object stays.
        const CSObject* object = grid->getReportObject();
        return object && m_host.isDetailFlagged(*object);
    });
}

void DSGridManager::removeRejectedGrids()
{
    std::erase_if(m_grids, [this](const std::unique_ptr<DSGridValueBase>& grid) {
        const CSObject* object = grid->getReportObject();
        return object && m_host.isDefinitionRejected(*object);
    });
}

void DSGridManager::purgeStaleGrids(DSDataSourceBase* dataSource, bool staleOnly)
{
    const uint16_t current = dataSource ? m_host.getGeneration(*dataSource) : 0;
    std::erase_if(m_grids, [&](const std::unique_ptr<DSGridValueBase>& grid) {
        // Without `staleOnly` the generation is ignored. With it, a source at generation 5 loses a
        // grid stamped 4 and keeps one stamped 5.
        return holds(*grid, dataSource) && (!staleOnly || grid->getGeneration() < current);
    });
}

void DSGridManager::moveGrids(DSDataSourceBase* fromDataSource, DSDataSourceBase* toDataSource)
{
    for (const std::unique_ptr<DSGridValueBase>& grid : m_grids) {
        if (holds(*grid, fromDataSource)) {
            // Changing the key in place keeps the values without filling the grid again. The
            // generation must follow, since a number taken from the old source cannot be compared
            // with the new one's; with no new source it is left alone.
            grid->getKey()->setDataSource(toDataSource);
            if (toDataSource)
                grid->setGeneration(m_host.getGeneration(*toDataSource));
        }
    }
}

void DSGridManager::stampGrids(DSDataSourceBase* dataSource)
{
    if (!dataSource)
        return;
    for (const std::unique_ptr<DSGridValueBase>& grid : m_grids) {
        if (holds(*grid, dataSource))
            grid->setGeneration(m_host.getGeneration(*dataSource));
    }
}

uint32_t DSGridManager::store(CSRecordArchive& archive)
{
    const uint32_t number = m_document.nextObjectNumber();
    if (uint32_t status = archive.beginRecord(NumberTag, RecordVersion, 1))
        return status;
    if (uint32_t status = archive.writeDword(NumberRecordKind))
        return status;
    if (uint32_t status = archive.writeDword(number))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    // Record 97 is already written by now. On failure the partial stream is destroyed, and the
    // inner status is passed on under the store's own error code.
    if (uint32_t status = writeStream(number)) {
        m_document.destroyNumberedStream(StreamName, number);
        return ReportError(StoreFailed, status);
    }
    if (uint32_t status = archive.beginRecord(CloseTag, RecordVersion, 0))
        return status;
    return archive.endRecord();
}

uint32_t DSGridManager::writeStream(uint32_t number)
{
    // The count is stored in 16 bits: 65535 grids fit, and one more is refused here before the
    // cast below could cut the number short.
    if (m_grids.size() > 0xFFFF)
        return Status::NotSupported;
    return WriteSavedDataStream(m_document, StreamName, number, [this](CSRecordArchive& archive) -> uint32_t {
        if (uint32_t status = archive.beginRecord(CountTag, RecordVersion, 1))
            return status;
        if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_grids.size())))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        for (const std::unique_ptr<DSGridValueBase>& grid : m_grids) {
            if (uint32_t status = grid->storeGrid(archive, m_host))
                return status;
        }
        if (uint32_t status = archive.beginRecord(EndTag, RecordVersion, 0))
            return status;
        return archive.endRecord();
    });
}

uint32_t DSGridManager::load(CSRecordArchive& archive)
{
    bool present = false;
    if (uint32_t status = archive.peekRecordTag(NumberTag, present))
        return status;
    // Without record 97 there are no saved grids to read, which is a success and leaves the list
    // untouched.
    if (!present)
        return 0;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(NumberTag, version, CloseTag, length))
        return status;
    uint32_t kind = 0;
    uint32_t number = 0;
    if (uint32_t status = archive.readDword(kind))
        return status;
    if (uint32_t status = archive.readDword(number))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The report loads without the grids it cannot read.
    if (uint32_t status = readStream(number))
        static_cast<void>(ReportError(LoadFailed, status));
    // Reached even after a failed stream, so the main archive is still read past record 98 and
    // whatever follows it starts in the right place.
    version = RecordVersion;
    if (uint32_t status = archive.findRecord(CloseTag, version, 0xFFFE, length))
        return status;
    return archive.endRecordRead();
}

uint32_t DSGridManager::readStream(uint32_t number)
{
    return ReadSavedDataStream(m_document, StreamName, number,
        [this](CSRecordArchive& archive) { return readGrids(archive); });
}

uint32_t DSGridManager::readGrids(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(CountTag, version, EndTag, length))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Each grid is appended as it is read, so a failure midway leaves the earlier ones in the
    // list.
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSGridValueBase> grid;
        if (uint32_t status = DSGridValueBase::loadGrid(archive, m_host, grid))
            return status;
        if (uint32_t status = addValueGrid(std::move(grid)))
            return status;
    }
    uint16_t major = 0;
    uint16_t minor = 0;
    // Files of version 9.5 or 10.1 meet the test below; those of 10.2 or 11.0 do not.
    m_host.getFileVersion(major, minor);
    // Older files computed the detail-flagged grids differently: they are
    // made again. Only the grids in memory go; the file keeps them until
    // the next successful save.
    if (major < 10 || (major == 10 && minor < 2))
        removeDetailFlaggedGrids();
    version = RecordVersion;
    if (uint32_t status = archive.findRecord(EndTag, version, EndTag, length))
        return status;
    return archive.endRecordRead();
}

// Answers success even when the object had no grids.
uint32_t DSGridManager::discardGrids(const CSObject* object)
{
    removeObjectGrids(object);
    return 0;
}

// Answers null for every key and object.
void* DSGridManager::findOlapGridValues(const CString&, const CSObject*)
{
    return nullptr;
}
