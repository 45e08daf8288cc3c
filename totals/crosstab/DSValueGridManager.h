#pragma once
// The computed cross-tab grids of a report document, kept per object
// instance in a grid store and saved with the report's data: record 107 in
// "Contents" (version 0x700: u16 format version, and when it is not 0 the
// u32 stream number and u32 stream length) and the numbered stream
// "CrossTabGridStream N" the store writes. The base serves any grid store.
//
// A saved grid stream is never destroyed while loading: a stream of a newer
// format or one that cannot be read is only marked, its grids are computed
// again, and the marked stream is removed at the next successful save.
#include "report/datasources/DSDataSourceManager.h"
#include "totals/crosstab/DSSpilledValueGridManager.h"
#include "totals/spilled/DSSpilledImageStore.h"

#include <cstdint>
#include <functional>
#include <memory>

class CSDoc;
class DSCrossTabGrid;
class DSSpilledTotaller;
class DSTotallerInfo;

class DSValueGridManager : public DSGridRecordsManager {
public:
    static constexpr uint16_t RecordTag = 107;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t FormatVersion = 0x900;
    static constexpr uint16_t StoreVersion = 0xB00;
    // Storing or loading the grids failed; the cause says why.
    static constexpr uint32_t StoreFailed = 29748;

    // `document` and `context` must outlive the manager.
    DSValueGridManager(CSDoc& document, const DSGridStreamContext& context);
    ~DSValueGridManager() override;

    virtual const char16_t* getStreamName() const = 0;
    // The store, made on the first call with `create`; none.
    DSSpilledValueGridManager* getGridStore(bool create);
    void removeObjectGrids(uint16_t gridNumber);
    // Every grid dropped; the saved stream goes at the next save.
    void discardGrids();
    // The same without marking the manager changed: the store version word
    // becomes 0xB00 instead (the OLAP grids' way).
    void discardGridsToStoreVersion();
    // A data source's data changed: the store cannot tell which grids it
    // made, so every grid is computed again.
    void dataSourceChanged();
    void markChanged() { m_changed = true; }
    bool isChanged() const { return m_changed; }
    uint16_t getStoreVersion() const { return m_storeVersion; }
    uint32_t getStreamNumber() const { return m_streamNumber; }
    uint32_t getStreamLength() const { return m_streamLength; }
    // A saved stream the next save removes (0: none).
    uint32_t getStaleStreamNumber() const { return m_staleNumber; }
    void setCipher(const DSSpilledImageCipher& cipher) { m_cipher = cipher; }
    // Keeps what the context belongs to as long as the manager lives.
    void holdOwner(std::shared_ptr<const void> owner) { m_owner = std::move(owner); }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t load(CSRecordArchive& archive) override;
    // The grids an older file's archive names: stream `number` of format
    // `format` read when that is `readable`, else only marked for the
    // next save to remove (a stream that cannot be read is marked too).
    void loadOlderStream(uint16_t format, uint32_t number, uint16_t readable);

protected:
    virtual std::unique_ptr<DSSpilledValueGridManager> makeGridStore() const = 0;

    CSDoc& m_document;
    const DSGridStreamContext& m_context;

private:
    [[nodiscard]] uint32_t writeGridStream();
    [[nodiscard]] uint32_t loadGridStream();
    void markStale();

    std::shared_ptr<const void> m_owner;
    std::unique_ptr<DSSpilledValueGridManager> m_store;
    DSSpilledImageCipher m_cipher;
    uint32_t m_streamNumber = 0;
    uint32_t m_streamLength = 0;
    uint32_t m_staleNumber = 0;
    uint16_t m_formatVersion = FormatVersion;
    uint16_t m_storeVersion = StoreVersion;
    bool m_changed = false;
};

class DSCrossTabGridManager final : public DSValueGridManager {
public:
    static constexpr const char16_t* StreamName = u"CrossTabGridStream";
    // Computes the grid of an instance the store does not hold.
    using GridMaker = std::function<uint32_t(DSCrossTabGrid*& grid)>;

    using DSValueGridManager::DSValueGridManager;
    const char16_t* getStreamName() const override { return StreamName; }
    // The instance's grid: the stored one, else the one `make` computes,
    // kept under the instance from then on. The caller gets no use of its
    // own: the grid lives as long as the store keeps it.
    [[nodiscard]] uint32_t getCrossTabGrid(uint16_t gridNumber, const CString& key, const GridMaker& make,
        DSCrossTabGrid*& grid);
    // A second pass's totaller info and spilled totaller (may be none),
    // given to the store, which is made now when there is none (14594 when
    // it cannot be). The latest pass's replace those before; the spilled
    // totaller need not outlive the call.
    [[nodiscard]] uint32_t attachSecondPassTotaller(DSTotallerInfo* info, const DSSpilledTotaller* spilled);

protected:
    std::unique_ptr<DSSpilledValueGridManager> makeGridStore() const override;
};

// Lets the spilled totallers of a document's passes reach its cross-tab
// grid store.
void InstallDSSecondPassTotallerHandOver();
