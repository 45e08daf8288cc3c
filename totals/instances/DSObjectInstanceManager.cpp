/*
 * Keeps the instances of analysis objects in one list per data source, and finds or creates the
 * one for the printing a context is at. Lookups build a probe key and compare it with the filed
 * keys; new and loaded instances are filed through addObjectInstance, which owns them from then on
 * and trims cached drawings. Each instance carries the generation of its data source at its last
 * stamp, and purging compares against that. Instances marked as loaded are the ones written out,
 * either to a numbered document stream or, for a single object, to a copy archive.
 */
#include "totals/instances/DSObjectInstanceManager.h"

#include "data/sources/source/DSDataSourceBase.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/instances/DSGridInstance.h"
#include "totals/instances/SavedDataStream.h"

#include <algorithm>
#include <new>

namespace {

// No record stops the search for the records of "Contents".
constexpr uint16_t NoStopTag = 0xFFFE;

// Rounds down to a multiple of 1024: 5000 becomes 4096 and 1023 becomes 0.
uint32_t roundedBytes(uint32_t bytes)
{
    return bytes & ~uint32_t(1023);
}

} // namespace

DSObjectInstanceManager::DSObjectInstanceManager(CSDoc& document, DSAnalysisInstanceHost& host)
    : m_document(document), m_host(host)
{
}

DSObjectInstanceManager::~DSObjectInstanceManager() = default;

// The result points into m_lists, so it must not be used after lists have been added or erased.
DSObjectInstanceManager::Filed* DSObjectInstanceManager::findFiled(const DSDataSourceBase* dataSource)
{
    for (Filed& filed : m_lists) {
        if (filed.dataSource == dataSource)
            return &filed;
    }
    return nullptr;
}

const DSObjectInstanceManager::InstanceList* DSObjectInstanceManager::findList(
    const DSDataSourceBase* dataSource) const
{
    for (const Filed& filed : m_lists) {
        if (filed.dataSource == dataSource)
            return &filed.instances;
    }
    return nullptr;
}

int32_t DSObjectInstanceManager::getInstanceCount() const
{
    size_t count = 0;
    for (const Filed& filed : m_lists)
        count += filed.instances.size();
    return static_cast<int32_t>(count);
}

// An instance without a data source keeps its old generation.
void DSObjectInstanceManager::stamp(DSObjectInstance& instance) const
{
    if (DSDataSourceBase* dataSource = instance.getKey().getDataSource())
        instance.setGeneration(m_host.getGeneration(*dataSource));
}

// Returns an instance that the manager still owns, or null when the key cannot be built or no
// instance can be made and filed. The pointer ends with the next call that removes the instance.
DSObjectInstance* DSObjectInstanceManager::findObjectInstance(DSDataContext& context, const CSObject& reportObject)
{
    DSObjectInstanceKey probe;
    if (DSObjectInstanceKey::build(m_host, context, reportObject, probe))
        return nullptr;
    DSDataSourceBase* dataSource = probe.getDataSource();
    Filed* own = findFiled(dataSource);
    // With no list of its own, the data source falls back to the list of its base; the key
    // comparison still decides whether an instance there fits.
    if (!own && dataSource)
        own = findFiled(dataSource->getBaseDataSource());
    // The first list that shares the base data source and has active parameters is searched before
    // the data source's own list, so a match in it wins.
    Filed* parametered = nullptr;
    for (Filed& filed : m_lists) {
        if (dataSource && filed.dataSource && filed.dataSource->getBaseDataSource() == dataSource->getBaseDataSource()
            && m_host.hasActiveParameters(*filed.dataSource)) {
            parametered = &filed;
            break;
        }
    }
    for (Filed* filed : {parametered, own}) {
        if (!filed)
            continue;
        for (const std::unique_ptr<DSObjectInstance>& instance : filed->instances) {
            if (instance->getKey().matches(probe)) {
                // Being found counts as a use, so the stamp is renewed and a later purge of stale
                // instances spares it for the current generation.
                stamp(*instance);
                return instance.get();
            }
        }
    }
    std::unique_ptr<DSObjectInstance> made = createObjectInstance(probe);
    if (!made)
        return nullptr;
    DSObjectInstance* instance = made.get();
    // Adding reports success even when it discards an instance that has no data source. No list is
    // filed under null, so the lookup catches that case before the raw pointer, which would then
    // be dangling, is used.
    if (addObjectInstance(std::move(made)) || !findList(probe.getDataSource()))
        return nullptr;
    // A failed preparation leaves the instance without what it prepares.
    static_cast<void>(instance->prepare(m_host));
    stamp(*instance);
    return instance;
}

// A null result can mean a null object, a kind without instances or a failed allocation; the
// caller cannot tell these apart.
std::unique_ptr<DSObjectInstance> DSObjectInstanceManager::createObjectInstance(const DSObjectInstanceKey& key)
{
    const CSObject* object = key.getReportObject();
    std::unique_ptr<DSObjectInstance> instance;
    switch (object ? m_host.getInstanceKind(*object) : DSInstanceKind::None) {
    case DSInstanceKind::Map:
    case DSInstanceKind::Chart: instance = m_host.makeAnalysisInstance(m_host.getInstanceKind(*object)); break;
    case DSInstanceKind::OlapGrid: instance.reset(new (std::nothrow) DSOlapGridInstance); break;
    case DSInstanceKind::CrossTab: instance.reset(new (std::nothrow) DSGridInstance); break;
    default: break;
    }
    if (instance)
        instance->setKey(key);
    return instance;
}

// Takes ownership in every case. An instance without a data source is destroyed and 0 is still
// returned, so a caller that keeps a raw pointer must check for this itself.
uint32_t DSObjectInstanceManager::addObjectInstance(std::unique_ptr<DSObjectInstance> instance)
{
    if (!instance || !instance->getKey().getDataSource())
        return 0;
    DSDataSourceBase* dataSource = instance->getKey().getDataSource();
    try {
        Filed* filed = findFiled(dataSource);
        if (!filed) {
            m_lists.push_back({dataSource, {}});
            filed = &m_lists.back();
        }
        filed->instances.push_back(std::move(instance));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Trimming runs after filing, so the new instance's cache is counted and may be released as
    // well.
    trimCaches();
    return 0;
}

// Releases caches list by list, earliest filed first within each list, and keeps the instances
// themselves. A rounded total equal to the limit does not start the trimming, but once started it
// goes on until the total is below the limit or no instances remain.
void DSObjectInstanceManager::trimCaches()
{
    if (roundedBytes(getCachedBytes()) <= CacheLimit)
        return;
    for (Filed& filed : m_lists) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed.instances) {
            instance->releaseCache();
            // The total is summed again after each release, as an instance may give back less than
            // it reported.
            if (roundedBytes(getCachedBytes()) < CacheLimit)
                return;
        }
    }
}

// Sums in 64 bits and caps the result, so a large total cannot wrap and look small. Two caches of
// 3000000000 bytes give 4294967295, where a 32-bit sum would give 1705032704.
uint32_t DSObjectInstanceManager::getCachedBytes() const
{
    uint64_t total = 0;
    for (const Filed& filed : m_lists) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed.instances)
            total += instance->getCachedBytes();
    }
    return static_cast<uint32_t>(std::min<uint64_t>(total, 0xFFFFFFFFu));
}

// Runs after instances have been erased, so that findFiled does not return lists with nothing in
// them.
void DSObjectInstanceManager::dropEmptyLists()
{
    std::erase_if(m_lists, [](const Filed& filed) { return filed.instances.empty(); });
}

// Destroys the instances, so pointers that findObjectInstance returned for this object become
// invalid.
void DSObjectInstanceManager::removeObjectInstances(const CSObject* reportObject)
{
    for (Filed& filed : m_lists) {
        std::erase_if(filed.instances, [reportObject](const std::unique_ptr<DSObjectInstance>& instance) {
            return instance->getKey().getReportObject() == reportObject;
        });
    }
    dropEmptyLists();
}

// The instances stay filed and keep their keys. With keepOwn set, those that have their own
// settings keep their caches too.
void DSObjectInstanceManager::releaseObjectCaches(const CSObject* reportObject, bool keepOwn)
{
    for (Filed& filed : m_lists) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed.instances) {
            if (instance->getKey().getReportObject() != reportObject || (keepOwn && instance->hasOwnSettings()))
                continue;
            instance->releaseCache();
        }
    }
}

// Charts are left out altogether, and for other kinds the change reaches loaded instances alone;
// the rest are passed over without a status.
void DSObjectInstanceManager::applySettingsChange(const CSObject* reportObject, int32_t change)
{
    if (!reportObject || m_host.getInstanceKind(*reportObject) == DSInstanceKind::Chart)
        return;
    for (Filed& filed : m_lists) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed.instances) {
            if (instance->getKey().getReportObject() == reportObject && instance->isLoaded())
                instance->applySettingsChange(change);
        }
    }
}

void DSObjectInstanceManager::releaseDataSourceCaches(const DSDataSourceBase* dataSource)
{
    if (Filed* filed = findFiled(dataSource)) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed->instances)
            instance->releaseCache();
    }
}

// The data source is compared by address and not followed. Its list goes as a whole, so no empty
// list is left to drop.
void DSObjectInstanceManager::removeDataSourceInstances(const DSDataSourceBase* dataSource)
{
    std::erase_if(m_lists, [dataSource](const Filed& filed) { return filed.dataSource == dataSource; });
}

// With staleOnly set, a current generation of 7 removes an instance stamped 6 and keeps one
// stamped 7; without it, both go.
void DSObjectInstanceManager::purgeStaleInstances(DSDataSourceBase* dataSource, bool staleOnly)
{
    Filed* filed = findFiled(dataSource);
    if (!filed)
        return;
    const uint16_t current = dataSource ? m_host.getGeneration(*dataSource) : 0;
    std::erase_if(filed->instances, [staleOnly, current](const std::unique_ptr<DSObjectInstance>& instance) {
        return !staleOnly || instance->getGeneration() < current;
    });
    dropEmptyLists();
}

// Marks the whole list as current, so a purge of stale instances right afterwards removes none of
// them.
void DSObjectInstanceManager::stampInstances(DSDataSourceBase* dataSource)
{
    if (Filed* filed = findFiled(dataSource)) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed->instances)
            stamp(*instance);
    }
}

// Instances join the target's list if there is one, behind those already in it, and keep their
// order. A null target destroys them all, because addObjectInstance does not file an instance
// without a data source.
void DSObjectInstanceManager::moveInstances(DSDataSourceBase* fromDataSource, DSDataSourceBase* toDataSource)
{
    if (fromDataSource == toDataSource)
        return;
    auto found = std::find_if(m_lists.begin(), m_lists.end(),
        [fromDataSource](const Filed& filed) { return filed.dataSource == fromDataSource; });
    if (found == m_lists.end())
        return;
    // The list is taken out and erased before anything is added, because adding may put a new list
    // into m_lists and make the iterator invalid.
    InstanceList moving = std::move(found->instances);
    m_lists.erase(found);
    for (std::unique_ptr<DSObjectInstance>& instance : moving) {
        instance->getKey().setDataSource(toDataSource);
        DSObjectInstance* moved = instance.get();
        // The raw pointer is used after a successful add to a real data source; in the other cases
        // the instance is already destroyed. One failed add does not stop the rest.
        if (addObjectInstance(std::move(instance)) == 0 && toDataSource)
            stamp(*moved);
    }
}

bool DSObjectInstanceManager::anyLoaded() const
{
    for (const Filed& filed : m_lists) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed.instances) {
            if (instance->isLoaded())
                return true;
        }
    }
    return false;
}

// Writes a flag record, then the separate stream if the flag is 1, then a closing record. load
// expects the same order.
uint32_t DSObjectInstanceManager::store(CSRecordArchive& archive)
{
    const bool loaded = anyLoaded();
    if (uint32_t status = archive.beginRecord(FlagTag, RecordVersion, 1))
        return status;
    if (uint32_t status = archive.writeWord(loaded ? 1 : 0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (loaded) {
        if (uint32_t status = writeStream()) {
            // A stream that failed part way is removed, so no incomplete one stays in the
            // document.
            m_document.destroyNumberedStream(StreamName, StreamNumber);
            return ReportError(StoreFailed, status);
        }
    }
    if (uint32_t status = archive.beginRecord(CloseTag, RecordVersion, 0))
        return status;
    return archive.endRecord();
}

// The instances are gathered first because their count is written ahead of them, and the reader
// relies on that count.
uint32_t DSObjectInstanceManager::writeStream()
{
    std::vector<DSObjectInstance*> stored;
    for (const Filed& filed : m_lists) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed.instances) {
            if (instance->isLoaded())
                stored.push_back(instance.get());
        }
    }
    if (stored.size() > MaxInstances)
        return Status::NotSupported;
    return WriteSavedDataStream(m_document, StreamName, StreamNumber, [&](CSRecordArchive& archive) -> uint32_t {
        if (uint32_t status = archive.beginRecord(CountTag, RecordVersion, 1))
            return status;
        if (uint32_t status = archive.writeWord(static_cast<uint16_t>(stored.size())))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        for (DSObjectInstance* instance : stored) {
            if (uint32_t status = instance->storeInstance(archive, m_host))
                return status;
        }
        if (uint32_t status = archive.beginRecord(EndTag, RecordVersion, 0))
            return status;
        return archive.endRecord();
    });
}

// Adds what it reads to the lists already present and does not clear them. Any flag other than 1
// skips the stream and goes on to the closing record.
uint32_t DSObjectInstanceManager::load(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(FlagTag, version, NoStopTag, length))
        return status;
    uint16_t flag = 0;
    if (uint32_t status = archive.readWord(flag))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (flag == 1) {
        if (uint32_t status = readStream())
            return ReportError(LoadFailed, status);
    }
    version = RecordVersion;
    if (uint32_t status = archive.findRecord(CloseTag, version, NoStopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t DSObjectInstanceManager::readStream()
{
    return ReadSavedDataStream(m_document, StreamName, StreamNumber,
        [this](CSRecordArchive& archive) { return readInstances(archive); });
}

// Reads the count record, that many instance records and the end record. If a record fails, the
// instances filed before it stay in the lists.
uint32_t DSObjectInstanceManager::readInstances(CSRecordArchive& archive)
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
    for (uint16_t i = 0; i < count; ++i) {
        // The header is read here because its tag chooses the class to create; the instance then
        // reads the body, followed by its key record.
        uint16_t tag = 0;
        uint32_t recordLength = 0;
        version = 0;
        if (uint32_t status = archive.readRecordHeader(tag, version, recordLength))
            return status;
        std::unique_ptr<DSObjectInstance> instance;
        if (tag == MapTag)
            instance = m_host.makeAnalysisInstance(DSInstanceKind::Map);
        else if (tag == ChartTag)
            instance = m_host.makeAnalysisInstance(DSInstanceKind::Chart);
        else if (tag == DSOlapGridInstance::InstanceTag)
            instance.reset(new (std::nothrow) DSOlapGridInstance);
        else
            return Status::NotSupported;
        // The OLAP grid is allocated here, so null means no memory; for a map or chart, null means
        // that the host made none.
        if (!instance)
            return tag == DSOlapGridInstance::InstanceTag ? Status::MemoryFull : Status::NotSupported;
        if (version > RecordVersion)
            return Status::BadVersion;
        if (uint32_t status = instance->loadFromRecord(archive, version, m_host))
            return status;
        // An instance whose data source index was unknown is dropped here with status 0, and
        // reading continues with the next record.
        if (uint32_t status = addObjectInstance(std::move(instance)))
            return status;
    }
    version = RecordVersion;
    if (uint32_t status = archive.findRecord(EndTag, version, EndTag, length))
        return status;
    return archive.endRecordRead();
}

// The value is handed on as the change code, so charts and instances that were not loaded ignore
// it, and the result is 0 even if nothing matched.
uint32_t DSObjectInstanceManager::passToInstances(const CSObject* object, int32_t value)
{
    applySettingsChange(object, value);
    return 0;
}

uint32_t DSObjectInstanceManager::discardInstances(const CSObject* object, int32_t)
{
    removeObjectInstances(object);
    return 0;
}

// keepValid acts as keepOwn, so instances with their own settings are the ones that keep their
// caches.
uint32_t DSObjectInstanceManager::resetInstances(const CSObject* object, bool keepValid)
{
    releaseObjectCaches(object, keepValid);
    return 0;
}

namespace {

// The kind codes of the copy form.
constexpr uint16_t OlapGridKindCode = 3;
// storeInstances writes these codes and restoreInstances compares with them, so changing a number
// makes existing copies unreadable or read as another kind.
constexpr uint16_t ChartKindCode = 4;
constexpr uint16_t MapKindCode = 5;

} // namespace

// Writes the count, one kind code for all instances, then each instance. Two loaded maps give 2, 5
// and the two bodies.
uint32_t DSObjectInstanceManager::storeInstances(const CSObject* object, CSArchive& archive)
{
    std::vector<DSObjectInstance*> stored;
    for (const Filed& filed : m_lists) {
        for (const std::unique_ptr<DSObjectInstance>& instance : filed.instances) {
            if (instance->getKey().getReportObject() == object && instance->isLoaded())
                stored.push_back(instance.get());
        }
    }
    if (stored.size() > MaxInstances)
        return Status::NotSupported;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(stored.size())))
        return status;
    // With no loaded instances the count 0 is the whole output; restoreInstances stops after it
    // and does not look for a kind code.
    if (stored.empty())
        return 0;
    uint16_t kind = 0;
    switch (object ? m_host.getInstanceKind(*object) : DSInstanceKind::None) {
    case DSInstanceKind::Map: kind = MapKindCode; break;
    case DSInstanceKind::Chart: kind = ChartKindCode; break;
    case DSInstanceKind::OlapGrid: kind = OlapGridKindCode; break;
    default: return Status::NotSupported;
    }
    if (uint32_t status = archive.writeWordSafe(kind))
        return status;
    for (DSObjectInstance* instance : stored) {
        if (uint32_t status = instance->storeToArchive(archive))
            return status;
    }
    return 0;
}

// The kind comes from the archive, not from the object, and applies to all instances read.
uint32_t DSObjectInstanceManager::restoreInstances(const CSObject* object, CSArchive& archive)
{
    if (!object)
        return Status::NotSupported;
    // Existing instances go before anything is read, so they are lost even if the archive then
    // fails or holds a count of 0.
    removeObjectInstances(object);
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    if (count == 0)
        return 0;
    uint16_t kind = 0;
    if (uint32_t status = archive.readWordSafe(kind))
        return status;
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<DSObjectInstance> instance;
        if (kind == ChartKindCode)
            instance = m_host.makeAnalysisInstance(DSInstanceKind::Chart);
        else if (kind == MapKindCode)
            instance = m_host.makeAnalysisInstance(DSInstanceKind::Map);
        else if (kind == OlapGridKindCode)
            instance.reset(new (std::nothrow) DSOlapGridInstance);
        else
            return Status::NotSupported;
        if (!instance)
            return Status::MemoryFull;
        // Loading ties the instance to the given object and to the first data source of its
        // report, whichever one it was copied from; if there is none, the add below discards the
        // instance.
        if (uint32_t status = instance->loadFromArchive(archive, *object, m_host))
            return status;
        if (uint32_t status = addObjectInstance(std::move(instance)))
            return status;
    }
    return 0;
}

uint32_t DSObjectInstanceManager::takeOlapGridValues(const CString&, const CSObject*, void*, bool)
{
    return Status::NotSupported;
}
