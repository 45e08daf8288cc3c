#pragma once
// The data-source manager of a report document, as the report document sees
// it. The data subsystem supplies the manager that holds data sources and
// saved data (installed with setMaker); without one a document has this
// manager, which holds no data source: it loads no saved data, stores none,
// and every check passes.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>

class CSArchive;
class CSRecordArchive;
class RDPerformanceStatsCategoryList;
class RDReportDocument;
class ReportParameterSet;
struct IStorage;

// The records a grid-like manager keeps in "Contents" after record 101 when
// a report is saved with its data.
class DSGridRecordsManager {
public:
    virtual ~DSGridRecordsManager() = default;
    [[nodiscard]] virtual uint32_t store(CSRecordArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t load(CSRecordArchive& archive) = 0;
};

// The object-instance and grid managers of a document, which the
// totalling layer makes (installed with setAnalysisManagersMaker).
struct DSAnalysisManagers {
    std::unique_ptr<DSGridRecordsManager> instances;
    std::unique_ptr<DSGridRecordsManager> grids;
    // The computed cross-tab grids; none where the analysis layer cannot
    // name their fields.
    std::unique_ptr<DSGridRecordsManager> crossTabGrids;
};

class DSDataSourceManager {
public:
    using Maker = std::unique_ptr<DSDataSourceManager> (*)(RDReportDocument* document);
    using AnalysisManagersMaker = DSAnalysisManagers (*)(RDReportDocument* document);

    explicit DSDataSourceManager(RDReportDocument* document) : m_document(document) {}
    virtual ~DSDataSourceManager() = default;
    DSDataSourceManager(const DSDataSourceManager&) = delete;
    DSDataSourceManager& operator=(const DSDataSourceManager&) = delete;

    // The installed maker's manager for `document`, else this one.
    static std::unique_ptr<DSDataSourceManager> create(RDReportDocument* document);
    // Installs the maker (null: the manager without data sources); returns
    // the previous one.
    static Maker setMaker(Maker maker);
    // Installs the maker of the instance and grid managers (null: none);
    // returns the previous one.
    static AnalysisManagersMaker setAnalysisManagersMaker(AnalysisManagersMaker maker);

    RDReportDocument* getDocument() const { return m_document; }
    virtual int32_t getDataSourceCount() const { return 0; }
    virtual int32_t getGroupLevelRangeCount() const { return 0; }

    // Saved data of the report file: the streams of `streamId` in the
    // document's root storage, in `format`.
    [[nodiscard]] virtual uint32_t LoadDataSources(uint32_t streamId, uint16_t format, bool& loaded);
    [[nodiscard]] virtual uint32_t StoreDataSources(uint32_t streamId, uint16_t format);
    // Saved data of an older report, in its legacy "Contents" archive;
    // without a data layer nothing is loaded.
    [[nodiscard]] virtual uint32_t LoadDataSourcesV60(CSArchive& legacyArchive, bool& loaded, uint16_t fileVersion)
    {
        (void)legacyArchive;
        (void)fileVersion;
        loaded = false;
        return 0;
    }
    // Before a save with data in format 0x801 or later.
    [[nodiscard]] virtual uint32_t prepareSavedData() { return 0; }
    // After a load of a file of version major above 4.
    [[nodiscard]] virtual uint32_t checkDataSources() { return 0; }
    // The two checks and the clean-up before saving.
    [[nodiscard]] virtual uint32_t prepareForSave() { return 0; }
    virtual void releaseTemporarySavedData() {}
    virtual void invalidateAllDataSources(bool regenerate) { (void)regenerate; }
    virtual bool hasSavedData() const { return false; }
    virtual bool lacksSavedRecords() const { return false; }
    // Whether the saved records no longer answer the report: an edit of its
    // record selection marked them (markRecordsStale), and they are read
    // again on the next refresh.
    virtual bool isSavedDataStale() const { return m_recordsStale != 0; }
    void markRecordsStale() { m_recordsStale = 1; }
    [[nodiscard]] virtual uint32_t checkSavedDataForChanges(bool flag);
    // The saved data dropped so that it is read afresh (its data sources
    // made anew when `regenerate`); a manager that can fetch the data at
    // once may do so.
    [[nodiscard]] virtual uint32_t refreshSavedData(bool regenerate)
    {
        invalidateAllDataSources(regenerate);
        m_recordsStale = 0;
        return 0;
    }
    // Checks (with `refresh`, refreshes) the saved data of one parameter
    // set; may clear `allValid`; 14597 when the user cancels.
    [[nodiscard]] virtual uint32_t checkParameterSet(ReportParameterSet& set, bool& allValid, bool& hasData,
        bool refresh);
    // Whether there is data to describe, and the data layer's performance
    // statistics ("Saved Data", then those of its first data source)
    // appended to `list` for the caller to delete; none without data.
    virtual bool isDataAvailable() const { return false; }
    [[nodiscard]] virtual uint32_t collectPerformanceStats(RDPerformanceStatsCategoryList& list)
    {
        (void)list;
        return 0;
    }
    [[nodiscard]] virtual uint32_t commitSavedData() { return 0; }
    [[nodiscard]] virtual uint32_t keepSavedData() { return 0; }
    // The data sources of fields whose values depend on the report's file
    // take the new file's values after a save.
    [[nodiscard]] virtual uint32_t refreshFileDependentFields() { return 0; }
    virtual void setRootStorage(IStorage* storage) { (void)storage; }
    virtual void releaseRootStorage() {}

    // Made on first request by the installed maker; none without one.
    virtual DSGridRecordsManager* getObjectInstanceManager();
    virtual DSGridRecordsManager* getGridManager();
    virtual DSGridRecordsManager* getCrossTabGridManager();

    // Whether the report reads dummy data in place of its database's
    // records (the designer sets it for connections whose driver gives no
    // data at design time); what it changes in reading is the data
    // sources'.
    bool usesDummyData() const { return m_useDummyData != 0; }
    void setUseDummyData(bool use) { m_useDummyData = use ? 1 : 0; }

    // The checked flag that the check before a save reads: this
    // manager's own.
    bool isChecked() const { return m_checked != 0; }
    void setChecked(bool checked) { m_checked = checked ? 1 : 0; }

private:
    void makeAnalysisManagers();

    RDReportDocument* m_document;
    uint16_t m_checked = 0;
    uint16_t m_recordsStale = 0;
    uint16_t m_useDummyData = 0;
    uint16_t m_analysisManagersMade = 0;
    DSAnalysisManagers m_analysisManagers;
};
