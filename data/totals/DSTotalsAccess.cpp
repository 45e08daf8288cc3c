/*
 * Passes requests for a data source's totals on to its totaller and exports those totals to a file
 * or a memory block. The forwarder's lookups clear their results, ask getTotaller for the
 * totaller, turn the caller's group path into the totaller's and turn any path that comes back
 * into the caller's. For them a missing totaller is an ordinary case with status 0 and an empty
 * result, while getGroupRecordRange and exportTotals make an error of it. Optional features of
 * totallers and iterators have fallbacks here that clear their results and answer that nothing is
 * supported or found. The installed block allocator is the only state kept at file level.
 */
#include "data/totals/DSTotalsAccess.h"

#include "data/totals/DSDescriptorFile.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

// Never null, because SetDSExportBlockAllocator puts DSMapExportBlock in place of a null one;
// exportTotals therefore calls it without a check.
DSExportBlockAllocator exportBlockAllocator = &DSMapExportBlock;

} // namespace

DSGroupPath ToTreePath(const GroupPath& path)
{
    DSGroupPath tree;
    // Path levels count from 1 and tree indices from 0, so the entry of level 1 is pushed first.
    for (uint16_t level = 1; level <= path.getCount(); ++level)
        (void)tree.push(path.getEntry(level));
    return tree;
}

GroupPath ToKeyPath(const DSGroupPath& path)
{
    GroupPath keys;
    keys.setCount(path.depth);
    // The loop runs to the count the key path reports after setCount, and level 1 takes
    // indices[0], level 2 indices[1] and so on.
    for (uint16_t level = 1; level <= keys.getCount(); ++level)
        keys.setEntry(level, path.indices[level - 1]);
    return keys;
}

uint32_t DSTotalsGroupIterator::getGroupAt(uint32_t index, std::unique_ptr<DSTotalsGroupIterator>& group)
{
    (void)index;
    // An iterator the caller still holds from an earlier call is dropped, so a refusal cannot be
    // mistaken for a group.
    group.reset();
    return ReportError(Status::NotSupported);
}

uint32_t DSTotalsGroupIterator::findSubgroup(DSFieldDataValue& value, std::unique_ptr<DSTotalsGroupIterator>& subgroup)
{
    (void)value;
    subgroup.reset();
    return ReportError(Status::NotSupported);
}

uint32_t DSTotalsGroupIterator::getDescriptor(DSGroupDescriptor& descriptor)
{
    // The whole descriptor is cleared first, as callers may reuse one. The path is the one set
    // last on the iterator, which for iterators from DSTotalsForwarder is in the caller's terms.
    // When the name fails, the records are not asked for and stay 0.
    descriptor = DSGroupDescriptor();
    descriptor.path = m_path;
    if (const uint32_t status = getGroupName(descriptor.name))
        return status;
    return getRecordRange(descriptor.firstRecord, descriptor.recordCount);
}

void* DSMapExportBlock(size_t size)
{
    // mmap refuses a length of 0, so an empty export asks for one byte and gets a page. A null
    // answer thus means only that no memory was had.
    void* block = ::mmap(nullptr, size == 0 ? 1 : size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // MAP_FAILED is not a null pointer and has to be translated for callers that test for null.
    return block == MAP_FAILED ? nullptr : block;
}

DSExportBlockAllocator SetDSExportBlockAllocator(DSExportBlockAllocator allocator)
{
    // The caller gets the allocator in force until now, so that it can put it back afterwards.
    const DSExportBlockAllocator previous = exportBlockAllocator;
    exportBlockAllocator = allocator ? allocator : &DSMapExportBlock;
    return previous;
}

void FreeExportedTotals(void* memory, size_t size)
{
    // The size must be the one exportTotals gave with the block, and 0 becomes 1 as it did when
    // mapping. Since munmap releases the block, one from malloc or new must not come here.
    if (memory)
        (void)::munmap(memory, size == 0 ? 1 : size);
}

GroupPath DSTotalsForwarder::toTotallerPath(const GroupPath& path) const
{
    const GroupPath* base = getBaseGroupPath();
    // Without a base path the caller and the totaller name groups alike, and the path goes through
    // unchanged.
    return base ? path.relativeTo(*base) : path;
}

GroupPath DSTotalsForwarder::fromTotallerPath(const GroupPath& path) const
{
    const GroupPath* base = getBaseGroupPath();
    return base ? path.absoluteFrom(*base) : path;
}

uint32_t DSTotalsForwarder::createGroupIterator(uint16_t level, const GroupPath& path,
    std::unique_ptr<DSTotalsGroupIterator>& iterator)
{
    iterator.reset();
    DSTotalsAccess* totaller = getTotaller();
    if (!totaller)
        return Status::Ok;
    if (const uint32_t status = totaller->createGroupIterator(level, toTotallerPath(path), iterator)) {
        // Whatever the totaller left in the iterator before failing is dropped, so a failure comes
        // with no iterator.
        iterator.reset();
        return status;
    }
    // Status 0 may come without an iterator. One that exists carries the totaller's path, which
    // must be converted before the caller reads it.
    if (iterator)
        iterator->setPath(fromTotallerPath(iterator->getPath()));
    return Status::Ok;
}

uint32_t DSTotalsForwarder::getGroupIterator(const GroupPath& path, std::unique_ptr<DSTotalsGroupIterator>& iterator)
{
    iterator.reset();
    DSTotalsAccess* totaller = getTotaller();
    if (!totaller)
        return Status::Ok;
    if (const uint32_t status = totaller->getGroupIterator(toTotallerPath(path), iterator)) {
        iterator.reset();
        return status;
    }
    // The caller's own path is put back as it was given, so no conversion from the totaller's path
    // is needed here.
    if (iterator)
        iterator->setPath(path);
    return Status::Ok;
}

uint32_t DSTotalsForwarder::getGroupPathOfPosition(uint16_t level, uint32_t position, GroupPath& path)
{
    path = GroupPath();
    DSTotalsAccess* totaller = getTotaller();
    if (!totaller)
        return Status::Ok;
    // The totaller fills a local path, so on a failure the caller sees the empty path and not a
    // half-made or unconverted one.
    GroupPath found;
    if (const uint32_t status = totaller->getGroupPathOfPosition(level, position, found))
        return status;
    path = fromTotallerPath(found);
    return Status::Ok;
}

uint32_t DSTotalsForwarder::getTotalRecordCount()
{
    uint32_t records = 0;
    uint32_t weighted = 0;
    getCountTotals(records, weighted);
    return records;
}

uint32_t DSTotalsForwarder::getRecordCount(uint16_t level)
{
    DSTotalsAccess* totaller = getTotaller();
    // The level is checked before the totaller is asked, because its counters end at level 25;
    // level 26 answers 0.
    return totaller && level < DSTotalsAccess::CounterCount ? totaller->getRecordCounter(level) : 0;
}

bool DSTotalsForwarder::getGroupsChangeCount(uint64_t& count)
{
    count = 0;
    const DSTotalsAccess* totaller = getTotaller();
    return totaller && totaller->getGroupsChangeCount(count);
}

void DSTotalsForwarder::getCountTotals(uint32_t& records, uint32_t& weighted)
{
    records = 0;
    weighted = 0;
    DSTotalsAccess* totaller = getTotaller();
    if (!totaller)
        return;
    // With 10 records at level 0 of size 4, 3 at level 1 of size 2 and no others, records becomes
    // 13 and weighted 10 * 4 + 3 * 2 = 46.
    for (uint16_t level = 0; level < DSTotalsAccess::CounterCount; ++level) {
        const uint32_t counted = totaller->getRecordCounter(level);
        records += counted;
        weighted += counted * totaller->getLevelSize(level);
    }
}

uint32_t DSTotalsAccess::getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info)
{
    (void)path;
    info = DSGroupSummaryInfo();
    return ReportError(Status::NotSupported);
}

uint32_t DSTotalsForwarder::getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info)
{
    info = DSGroupSummaryInfo();
    DSTotalsAccess* totaller = getTotaller();
    if (!totaller)
        return Status::Ok;
    return totaller->getGroupSummaryInfo(toTotallerPath(path), info);
}

uint32_t DSTotalsAccess::getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* crossTab,
    CSObject*& grid)
{
    (void)level;
    (void)position;
    (void)crossTab;
    grid = nullptr;
    return ReportError(Status::NotSupported);
}

bool DSTotalsAccess::findCrossTabLevel(const RDReportObject* crossTab, uint16_t& level) const
{
    (void)crossTab;
    level = 0;
    return false;
}

uint32_t DSTotalsForwarder::getCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* crossTab,
    CSObject*& grid)
{
    grid = nullptr;
    DSTotalsAccess* totaller = getTotaller();
    if (!totaller)
        return Status::Ok;
    // Only group paths are converted for a drill-down; level and position go to the totaller as
    // they came.
    return totaller->getGroupCrossTabGrid(level, position, crossTab, grid);
}

uint32_t DSTotalsForwarder::getCrossTabGridAt(uint32_t position, const RDReportObject* crossTab, CSObject*& grid)
{
    grid = nullptr;
    DSTotalsAccess* totaller = getTotaller();
    uint16_t level = 0;
    // The level is used only after findCrossTabLevel has answered true; a cross-tab no level holds
    // ends here with status 0 and no grid.
    if (!totaller || !totaller->findCrossTabLevel(crossTab, level))
        return Status::Ok;
    return totaller->getGroupCrossTabGrid(level, position, crossTab, grid);
}

uint32_t DSTotalsForwarder::getValueGrid(CSObject* analysisObject, uint32_t recordIndex, CSObject*& grid)
{
    (void)analysisObject;
    (void)recordIndex;
    grid = nullptr;
    return ReportError(Status::NotSupported);
}

// Unlike getGroupIterator, this treats a missing iterator as a failure, since a range of 0 and 0
// would look like an empty group.
uint32_t DSTotalsForwarder::getGroupRecordRange(const GroupPath& path, uint32_t& firstRecord, uint32_t& recordCount)
{
    firstRecord = 0;
    recordCount = 0;
    std::unique_ptr<DSTotalsGroupIterator> iterator;
    if (const uint32_t status = getGroupIterator(path, iterator))
        return ReportError(GroupAccessFailed, status);
    if (!iterator)
        return ReportError(GroupAccessFailed, Status::NotSupported);
    if (const uint32_t status = iterator->getRecordRange(firstRecord, recordCount)) {
        // getRecordRange may have set one of the two before it failed, so both are cleared again.
        firstRecord = 0;
        recordCount = 0;
        return ReportError(GroupAccessFailed, status);
    }
    return Status::Ok;
}

uint32_t DSTotalsForwarder::exportTotals(const GroupPath* path, uint32_t target, int descriptor, void*& memory,
    size_t& size)
{
    memory = nullptr;
    size = 0;
    DSTotalsAccess* totaller = getTotaller();
    if (!totaller)
        return ReportError(ExportTotalsFailed);

    CSMemFile* memoryFile = nullptr;
    CSFileBase* file = nullptr;
    // memoryFile and file point to the same object. The second pointer is kept to read the bytes
    // back later; it owns nothing and must not be used once the archive is gone.
    if (target == TargetMemory) {
        memoryFile = new (std::nothrow) CSMemFile(MemoryGrowBytes);
        file = memoryFile;
    } else if (target == TargetFile) {
        if (descriptor == -1)
            return ReportError(ExportTotalsFailed, Status::InvalidFileHandle);
        file = new (std::nothrow) DSDescriptorFile(descriptor);
    } else {
        return ReportError(ExportTotalsFailed, Status::MemoryFull);
    }
    if (!file)
        return ReportError(ExportTotalsFailed, Status::MemoryFull);
    // The archive owns the file from here.
    std::unique_ptr<CSRecordArchive> archive(new (std::nothrow) CSRecordArchive(file, ExportVersion, 0));
    // When the archive could not be allocated its constructor never ran, so nobody has taken over
    // the file and it is deleted here.
    if (!archive) {
        delete file;
        return ReportError(ExportTotalsFailed, Status::MemoryFull);
    }

    uint32_t status = Status::Ok;
    if (path) {
        const GroupPath converted = toTotallerPath(*path);
        status = totaller->writeTotals(&converted, *archive);
    } else {
        status = totaller->writeTotals(nullptr, *archive);
    }
    // Bytes still buffered in the archive have to reach the file before the memory file's length
    // and data are read, and a failure to write them counts as a failed export.
    if (status == Status::Ok)
        status = archive->flush();
    if (status != Status::Ok) {
        // The archive goes first: what its end fails at is the cause's
        // chain, not the last word.
        archive.reset();
        return ReportError(ExportTotalsFailed, status);
    }

    if (memoryFile) {
        const uint32_t length = memoryFile->getLength();
        if (length == 0xFFFFFFFF)
            return ReportError(ExportTotalsFailed, Status::NotSupported);
        // The memory file goes with the archive on return, so the caller needs a copy in a block
        // of its own.
        void* block = exportBlockAllocator(length);
        // No block, no success: the caller would take an empty answer for
        // totals without content.
        if (!block)
            return ReportError(Status::MemoryFull);
        // An empty export still returns a block, with size 0, which the caller frees like any
        // other. The copy is skipped because the file may have no data pointer to copy from.
        if (length > 0)
            std::memcpy(block, memoryFile->data(), length);
        memory = block;
        size = length;
    }
    return Status::Ok;
}
