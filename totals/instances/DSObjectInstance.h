#pragma once
// The state of one printing of an analysis object that outlives a page:
// its key, whether it came from saved data (only those are stored), and
// the data source's generation at its last use. The kinds add their grids,
// styles and cached drawings.
#include "foundation/containers/CSObjectWithDependencies.h"
#include "totals/instances/DSObjectInstanceKey.h"

#include <cstdint>
#include <memory>

class CSArchive;
class CSRecordArchive;
class DSGridKey;

class DSObjectInstance : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(DSObjectInstance)
public:
    DSObjectInstance() = default;
    ~DSObjectInstance() override = default;

    virtual void applySettingsChange(int32_t change) { (void)change; }
    virtual bool hasValueGrid() const { return false; }
    virtual const DSGridKey* getValueGridKey() const { return nullptr; }
    virtual uint32_t getCachedBytes() const { return 0; }
    virtual void releaseCache() {}
    virtual bool hasOwnSettings() const { return false; }
    // The copy form: the key's part, then the kind's own. Loading gives
    // the key the object and the first data source of its report, and
    // sets the loaded flag.
    [[nodiscard]] virtual uint32_t storeToArchive(CSArchive& archive);
    [[nodiscard]] virtual uint32_t loadFromArchive(CSArchive& archive, const CSObject& reportObject,
        DSAnalysisInstanceHost& host);
    // Runs once right after creation.
    [[nodiscard]] virtual uint32_t prepare(DSAnalysisInstanceHost& host) { (void)host; return 0; }
    virtual bool isOlapBound() const { return false; }
    // The kind's record and then the key's record 69; none for kinds that
    // keep nothing.
    [[nodiscard]] virtual uint32_t storeInstance(CSRecordArchive& archive, const DSAnalysisInstanceHost& host);
    // The body of the kind's record after its header, then the key.
    [[nodiscard]] virtual uint32_t loadFromRecord(CSRecordArchive& archive, uint16_t recordVersion,
        DSAnalysisInstanceHost& host);
    // The record tag the kind is stored under; 0 when it is not stored.
    virtual uint16_t getRecordTag() const { return 0; }

    DSObjectInstanceKey& getKey() { return m_key; }
    const DSObjectInstanceKey& getKey() const { return m_key; }
    void setKey(const DSObjectInstanceKey& key) { m_key = key; }
    bool isLoaded() const { return m_loaded != 0; }
    void setLoaded() { m_loaded = 1; }
    uint16_t getGeneration() const { return m_generation; }
    void setGeneration(uint16_t generation) { m_generation = generation; }

private:
    DSObjectInstanceKey m_key;
    uint16_t m_loaded = 0;
    uint16_t m_generation = 0;
};
