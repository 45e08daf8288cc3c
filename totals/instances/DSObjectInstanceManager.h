#pragma once
// The instances of a report document's analysis objects, one per printing,
// kept in one list per data source. Finds or makes the instance of the
// printing a data context is at, keeps the cached drawings of all of them
// under 1 MB, follows data refreshes, and stores the instances read from
// saved data again in "ObjectInstancesStream" (number 1) when the report is
// saved with its data.
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "totals/instances/DSObjectInstance.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CSDoc;

class DSObjectInstanceManager : public DSGridRecordsManager, public DSObjectInstanceOperations {
public:
    static constexpr const char16_t* StreamName = u"ObjectInstancesStream";
    static constexpr uint32_t StreamNumber = 1;
    static constexpr uint16_t FlagTag = 67;
    static constexpr uint16_t CloseTag = 68;
    static constexpr uint16_t CountTag = 78;
    static constexpr uint16_t EndTag = 79;
    static constexpr uint16_t MapTag = 70;
    static constexpr uint16_t ChartTag = 76;
    static constexpr uint16_t RecordVersion = 0x701;
    // Cached drawings of all instances together stay under this.
    static constexpr uint32_t CacheLimit = 0x100000;
    // Readers refuse streams that claim more instances.
    static constexpr uint16_t MaxInstances = 0xFFFF;
    // The stream could not be written, read.
    static constexpr uint32_t StoreFailed = 29841;
    static constexpr uint32_t LoadFailed = 29842;

    using InstanceList = std::vector<std::unique_ptr<DSObjectInstance>>;

    // Both must outlive the manager.
    DSObjectInstanceManager(CSDoc& document, DSAnalysisInstanceHost& host);
    // The manager keeps `host` (the one it was made with) as long as it
    // lives.
    void holdHost(std::shared_ptr<DSAnalysisInstanceHost> host) { m_heldHost = std::move(host); }
    ~DSObjectInstanceManager() override;

    // The instance of the printing the context is at, made when missing;
    // none when the key cannot be built or the object has no instances.
    DSObjectInstance* findObjectInstance(DSDataContext& context, const CSObject& reportObject);
    // Files the instance under its key's data source (one without is
    // deleted), then trims the caches; 14594 when memory is short.
    [[nodiscard]] uint32_t addObjectInstance(std::unique_ptr<DSObjectInstance> instance);
    void removeObjectInstances(const CSObject* reportObject);
    void releaseObjectCaches(const CSObject* reportObject, bool keepOwn);
    void applySettingsChange(const CSObject* reportObject, int32_t change);
    void releaseDataSourceCaches(const DSDataSourceBase* dataSource);
    void removeDataSourceInstances(const DSDataSourceBase* dataSource);
    void purgeStaleInstances(DSDataSourceBase* dataSource, bool staleOnly);
    void stampInstances(DSDataSourceBase* dataSource);
    void moveInstances(DSDataSourceBase* fromDataSource, DSDataSourceBase* toDataSource);
    uint32_t getCachedBytes() const;
    // The instances filed under the data source; none.
    const InstanceList* findList(const DSDataSourceBase* dataSource) const;
    int32_t getInstanceCount() const;

    // The stream's records after its header: record 78, the instances,
    // record 79.
    [[nodiscard]] uint32_t readInstances(CSRecordArchive& archive);

    // Records 67 and 68 of "Contents" and the stream between them.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t load(CSRecordArchive& archive) override;

    // ---- what the analysis objects ask ----
    [[nodiscard]] uint32_t passToInstances(const CSObject* object, int32_t value) override;
    [[nodiscard]] uint32_t discardInstances(const CSObject* object, int32_t value) override;
    [[nodiscard]] uint32_t resetInstances(const CSObject* object, bool keepValid) override;
    // The copy form of an object's loaded instances: their count, the
    // kind code (5 map, 4 chart, 3 OLAP grid) and each instance's form.
    // Restoring replaces the object's instances; an unknown kind is 14596.
    [[nodiscard]] uint32_t storeInstances(const CSObject* object, CSArchive& archive) override;
    [[nodiscard]] uint32_t restoreInstances(const CSObject* object, CSArchive& archive) override;
    [[nodiscard]] uint32_t takeOlapGridValues(const CString& key, const CSObject* object, void* values,
        bool forChart) override;

private:
    struct Filed {
        DSDataSourceBase* dataSource;
        InstanceList instances;
    };
    Filed* findFiled(const DSDataSourceBase* dataSource);
    std::unique_ptr<DSObjectInstance> createObjectInstance(const DSObjectInstanceKey& key);
    void trimCaches();
    void stamp(DSObjectInstance& instance) const;
    void dropEmptyLists();
    bool anyLoaded() const;
    [[nodiscard]] uint32_t writeStream();
    [[nodiscard]] uint32_t readStream();

    CSDoc& m_document;
    DSAnalysisInstanceHost& m_host;
    std::shared_ptr<DSAnalysisInstanceHost> m_heldHost;
    std::vector<Filed> m_lists;
};
