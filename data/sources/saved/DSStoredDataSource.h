#pragma once
// The data source of what a report file brought, and the one that serves
// until the data engine's reader is installed: it reads no records, but
// keeps what a report file saved for it. Saved by a reading data source
// (its body record 43 after record 54), it takes the records and streams
// in as that one wrote them and writes them again on store. Otherwise: Its
// records in the "DataSourceManager" stream are record 54, its parameter
// set (record 48 and its children) when it has one, and record 56 naming
// the streams of its saved data; on loading it takes a copy of those
// streams (at most MaxSavedBytes together), and a store writes the copies
// unchanged under new numbers. The streams it was loaded from are marked
// for removal at the next store, never destroyed while loading.
#include "data/sources/saved/DSDataSourceStreams.h"
#include "data/sources/source/DSDataSource.h"

#include <vector>

class DSStoredDataSource : public DSDataSource {
    DECLARE_DYNAMIC(DSStoredDataSource)
public:
    static constexpr uint16_t StreamsRecordTag = 56;
    // The most saved bytes one data source copies; beyond, the data source
    // is left without saved data.
    static constexpr uint32_t MaxSavedBytes = 64u << 20;
    // The most streams record 56 may name.
    static constexpr uint16_t MaxStreams = 64;

    struct SavedStream {
        DSNamedStream name;
        std::vector<uint8_t> bytes;
    };

    DSStoredDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base);

    bool hasData(bool) const override { return !m_streams.empty() || (m_bodyLoaded && areSavedRecordsValid()); }
    bool isReadComplete() const override { return true; }
    // Saved data taken in with a reading to format it by: what the check
    // of the reopened report dropped of it (its totals, the filter) or the
    // file never held is made again by a pass over the saved records. No
    // database is ever read.
    [[nodiscard]] uint32_t startBackgroundProcessing() override
    {
        return m_bodyLoaded && getReading() && areSavedRecordsValid() ? DSDataSource::startBackgroundProcessing()
                                                                     : 0;
    }
    bool wasEndedByLimit() const override { return false; }
    void invalidate(bool) override
    {
        m_streams.clear();
        m_bodyLoaded = false;
    }
    void setDropTotals(bool) override {}
    void setDropRecords(bool drop) override
    {
        if (drop)
            m_streams.clear();
    }
    uint32_t getNumberOfSavedRecords() const override { return m_bodyLoaded ? getRecordsSaved() : 0; }
    // Whether the file held the records of a reading data source (body
    // record 43), which a store writes again.
    bool hasLoadedBody() const { return m_bodyLoaded; }
    [[nodiscard]] uint32_t checkForChanges(bool changed) override
    {
        if (changed)
            m_streams.clear();
        return 0;
    }
    [[nodiscard]] uint32_t getLinkValue(uint16_t level, DSLinkGroupValue& value) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadFromArchive(CSRecordArchive& archive, DSDataSet& set, uint16_t value) override;
    // What an older version stored, kept as a loaded body.
    [[nodiscard]] uint32_t Load(CSArchive& archive) override;
    int32_t getSavedStreamCount() const override { return static_cast<int32_t>(m_streams.size()); }
    const std::vector<SavedStream>& getSavedStreams() const { return m_streams; }
    // Takes a stream's bytes as saved data (for a reader that made them).
    void addSavedStream(const CString& baseName, std::vector<uint8_t> bytes);

protected:
    bool readsRecords() const override { return false; }
    bool passesOverSavedRecords() const override { return m_bodyLoaded; }

private:
    [[nodiscard]] uint32_t readStreams(CSRecordArchive& archive, std::vector<DSNamedStream>& names);

    std::vector<SavedStream> m_streams;
    uint16_t m_value = 0;
    bool m_bodyLoaded = false;
};
