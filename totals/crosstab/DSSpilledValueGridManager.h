#pragma once
// The grids of cross-tab and OLAP object instances kept in a compact byte
// form, keyed by the instance's key text, read back only when asked for and
// cached then, and saved deflated as the report file's "CrossTabGridStream"
// or "OlapGridStream":
//
//   header (28 bytes): u16 0x0600, u16 28, u32 grids, u16 0x0600, u32 table
//     position, u32 table length, u32 grid data position, u32 grid data
//     length, u16 format word
//   the grid records from the grid data position
//   the key table: per entry u16 grid number, u32 offset, u16 key bytes and
//     the key in UTF-16 (before format 0x0B00 one table per object, then a
//     u16 owner per grid)
//
// A grid record (integers least significant byte first): u16 grid key, u16
// rows, u16 columns; the column groups, then the row groups, each row
// followed by its u16 cell count and per cell the u16 column index and the
// cell's values; rows x u16 0 and columns x u16 0; the groups' extra values
// (u16 size, the bytes, the field reference); for an OLAP grid its u16
// trailing word. A group is u16 level, two values (u16 size, the bytes and,
// when the size is not 0, the field reference: u8 present, u16 kind, u16
// index), u16 flags and for an OLAP grid three UTF-16 texts with their NUL
// behind a u16 byte length.
//
// Everything read is checked against the bytes there are and the limits
// below before anything is allocated.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"
#include "totals/spilled/DSSpilledGridPart.h"
#include "totals/spilled/DSSpilledTreeCopy.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSFileBase;
class DSGridCell;
class DSGridGroup;
class DSGridObjectView;
class DSSummaryInfoList;
class DSValueGrid;
class DSSpilledTotaller;
class DSTotallerInfo;
class RDFieldDefinition;
class RDReportObject;
struct DSSpilledImageCipher;

// How a grid's values name their fields, and the grid object of a grid
// number.
class DSGridStreamContext {
public:
    virtual ~DSGridStreamContext() = default;
    // False for a field that cannot be named (the value is written without
    // one: size 0).
    virtual bool referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const = 0;
    // None for a reference that names no field.
    virtual RDFieldDefinition* fieldOf(uint16_t kind, uint16_t index) const = 0;
    // The grid object of a grid number (none: no such object; its grids
    // are not read).
    virtual const DSGridObjectView* gridObjectOf(uint16_t gridNumber) const = 0;
    // A cross-tab's summary infos (none for an OLAP grid object).
    virtual DSSummaryInfoList* summaryInfosOf(uint16_t gridNumber) const = 0;
    // The cross-tab object of a grid number, by which a second pass's
    // totaller info knows it; none when the context names none.
    virtual const RDReportObject* crossTabOf(uint16_t gridNumber) const
    {
        (void)gridNumber;
        return nullptr;
    }
};

// Bounds on what a grid stream may make us allocate.
struct DSGridStreamLimits {
    uint32_t maxStreamBytes = 256u << 20;
    uint32_t maxGrids = 65535;
    uint32_t maxCells = 4u << 20;
    uint32_t maxKeyBytes = 16384;
    uint32_t maxValueBytes = 65535;
};

// The key text of an object instance: each value text and then each number
// in decimal, each followed by ";" (";" alone without any). A ";" or "\"
// inside a value text is escaped with "\", so that no two lists of values
// give one key; a key without them reads as before.
CString MakeInstanceKeyText(const std::vector<CString>& values, const std::vector<uint32_t>& numbers);

class DSSpilledValueGridManager : public CSObject {
public:
    static constexpr uint16_t HeaderWord = 0x0600;
    static constexpr uint16_t HeaderLength = 28;
    static constexpr uint16_t CurrentFormat = 0x0B00;
    // The record word of the oldest readers: grids saved in that form are
    // imploded.
    static constexpr uint16_t ImplodedFormat = 0x0600;
    static constexpr uint32_t NoOffset = 0xFFFFFFFF;
    // Failures, under the totaller's error heading.
    static constexpr uint32_t HeaderRefused = 30348;
    static constexpr uint32_t HeaderReadFailed = 30352;
    static constexpr uint32_t SaveFailed = 30380;
    static constexpr uint32_t LoadFailed = 30381;
    static constexpr uint32_t GridWriteFailed = 30382;
    static constexpr uint32_t GridReadFailed = 30383;
    static constexpr uint32_t KeyTableReadFailed = 30385;
    static constexpr uint32_t CellValuesWriteFailed = 30386;
    static constexpr uint32_t CellValuesReadFailed = 30387;
    static constexpr uint32_t GroupReadFailed = 30388;
    static constexpr uint32_t GroupValueFailed = 30389;
    static constexpr uint32_t FindGridFailed = 30390;
    static constexpr uint32_t MakeGridFailed = 30391;

    // `context` must outlive the manager.
    explicit DSSpilledValueGridManager(const DSGridStreamContext& context);
    ~DSSpilledValueGridManager() override;
    DSSpilledValueGridManager(const DSSpilledValueGridManager&) = delete;
    DSSpilledValueGridManager& operator=(const DSSpilledValueGridManager&) = delete;

    virtual bool isOlap() const = 0;
    bool isCurrentFormat() const { return m_format >= CurrentFormat; }
    uint16_t getFormatWord() const { return m_format; }
    void setLimits(const DSGridStreamLimits& limits) { m_limits = limits; }

    // Keeps `grid` (a use taken) under the instance's key, replacing an
    // entry of the same key.
    [[nodiscard]] uint32_t storeInstanceGrid(uint16_t gridNumber, const CString& key, DSValueGrid* grid);
    // The grid of the key, read from the stream the first time (cached
    // then); none when there is no entry. A grid that cannot be read is not
    // cached: the next request tries again. 30390 with the cause.
    [[nodiscard]] uint32_t getInstanceGrid(uint16_t gridNumber, const CString& key, DSValueGrid*& grid);
    void removeObjectGrids(uint16_t gridNumber);
    void clearGrids();
    uint32_t getGridCount() const { return static_cast<uint32_t>(m_entries.size()); }
    // The (grid number, key) of every entry, in key order.
    std::vector<std::pair<uint16_t, CString>> listEntries() const;
    // Whether an entry holds its grid in memory.
    bool isLoaded(uint16_t gridNumber, const CString& key) const;

    // Every entry's grid written into a fresh stream image with the header
    // and key table, then deflated into `target` from its start (enciphered
    // as `cipher` says). The stream is in the current form (format word
    // 0x0B00) whatever the record's format word. 30380 with the cause.
    [[nodiscard]] uint32_t saveGrids(CSFileBase& target, uint16_t format, const DSSpilledImageCipher& cipher);
    // The whole of `source` inflated, its header and key table read: the
    // entries come back without their grids. 30348 for another header,
    // 30381 with the cause otherwise; on a failure the manager is empty.
    [[nodiscard]] uint32_t loadGrids(CSFileBase& source, uint16_t format, const DSSpilledImageCipher& cipher);
    // The same from the inflated stream image.
    [[nodiscard]] uint32_t loadImage(std::vector<uint8_t> image, uint16_t format);

    // One grid's record appended to `out`, and read back from the stream
    // image at `offset`.
    [[nodiscard]] uint32_t writeGrid(const DSValueGrid& grid, uint16_t gridKey, std::vector<uint8_t>& out) const;
    [[nodiscard]] uint32_t readGrid(const std::vector<uint8_t>& image, uint32_t offset, uint32_t end,
        DSValueGrid*& grid) const;

protected:
    // The cell's values, and a new cell read back.
    [[nodiscard]] virtual uint32_t writeCellValues(DSGridCell& cell, std::vector<uint8_t>& out) const = 0;
    [[nodiscard]] virtual uint32_t readCell(const uint8_t* bytes, uint32_t available, uint32_t& used,
        DSValueGrid& grid, uint16_t row, uint16_t column) const = 0;
    // A new grid of the object's kind; 30391.
    [[nodiscard]] virtual uint32_t createGrid(uint16_t gridNumber, DSValueGrid*& grid) const = 0;

    const DSGridStreamContext& m_context;

private:
    struct Entry {
        DSValueGrid* grid = nullptr;
        uint32_t offset = NoOffset;
    };
    using EntryKey = std::pair<uint16_t, std::u16string>;

    [[nodiscard]] uint32_t writeGroup(const DSGridGroup& group, std::vector<uint8_t>& out) const;
    [[nodiscard]] uint32_t writeImage(std::vector<uint8_t>& image);
    void dropEntries();

    std::map<EntryKey, Entry> m_entries;
    std::vector<uint8_t> m_image;
    uint32_t m_gridDataPosition = NoOffset;
    uint32_t m_gridDataLength = 0;
    uint32_t m_tablePosition = NoOffset;
    uint32_t m_tableLength = 0;
    uint16_t m_format = CurrentFormat;
    // Texts of the stream are UTF-16; streams of format 0x0800 and before
    // wrote them in 8 bits.
    bool m_wideTexts = true;
    DSGridStreamLimits m_limits;
};

// The cross-tab kind: a cell is its finished summary union in the compact
// form of the spilled totaller's summary values. The grids of a spilled
// totaller of version 0x0551 or below are read in that version's form: per
// cell a u16 byte length (0 for a crossing without records) and the
// union's values as one older fixed block of that length.
//
// A second pass hands over its totallers: the grids of the cross-tabs its
// totaller info knows are then made with the info's summary infos, and the
// spilled totaller's version says the form their cells are read in. A
// later pass's totallers replace them.
class DSSpilledCrossTabManager : public DSSpilledValueGridManager {
public:
    using DSSpilledValueGridManager::DSSpilledValueGridManager;
    ~DSSpilledCrossTabManager() override;
    bool isOlap() const override { return false; }
    // The form the grids to be read keep their cells' values in.
    void setSummaryForm(DSSpilledSummaryForm form) { m_summaryForm = form; }
    DSSpilledSummaryForm getSummaryForm() const { return m_summaryForm; }
    // Takes a use of `info`; of `spilled` (may be none) only the form of
    // its summary values is kept, so that the totaller may go first.
    void attachTotallers(DSTotallerInfo* info, const DSSpilledTotaller* spilled);
    DSTotallerInfo* getTotallerInfo() const { return m_info; }

protected:
    [[nodiscard]] uint32_t writeCellValues(DSGridCell& cell, std::vector<uint8_t>& out) const override;
    [[nodiscard]] uint32_t readCell(const uint8_t* bytes, uint32_t available, uint32_t& used, DSValueGrid& grid,
        uint16_t row, uint16_t column) const override;
    [[nodiscard]] uint32_t createGrid(uint16_t gridNumber, DSValueGrid*& grid) const override;

private:
    DSSpilledSummaryForm m_summaryForm = DSSpilledSummaryForm::Compact;
    DSTotallerInfo* m_info = nullptr;
};

class DSSpilledSecondPassCrossTabManager final : public DSSpilledCrossTabManager {
public:
    using DSSpilledCrossTabManager::DSSpilledCrossTabManager;
};

// Where a first pass's grids lie in the stream they were written to.
using DSGridMapPlace = DSSpilledGridPlace;

// The cross-tab grids of the groups of a first pass (a cross-tab in a group
// section has one per group): each grid's record appended as its group
// closes, with a 16-byte map entry {u16 level, u16 grid number, u32 first
// position, u32 offset, u32 record count}; a group's grid is found again by
// any record position inside the group and read only then.
class DSSpilledFirstPassCrossTabManager final : public DSSpilledCrossTabManager {
public:
    static constexpr uint16_t EntrySize = 16;
    static constexpr uint32_t StoreFailed = 30363;
    static constexpr uint32_t KeyTableWriteFailed = 30384;

    explicit DSSpilledFirstPassCrossTabManager(const DSGridStreamContext& context);
    ~DSSpilledFirstPassCrossTabManager() override;

    // Without a grid, nothing. 30363 with the cause.
    [[nodiscard]] uint32_t storeGroupGrid(uint16_t level, uint32_t firstPosition, uint32_t recordCount,
        uint16_t gridNumber, const DSValueGrid* grid);
    // The grid of the group of `level` holding `position`, read the first
    // time; none (status 0) outside every stored group. 30390 with the cause.
    [[nodiscard]] uint32_t findGroupGrid(uint16_t level, uint32_t position, uint16_t gridNumber, DSValueGrid*& grid);
    uint32_t getEntryCount() const;
    uint32_t getLoadedCount() const;

    // The grid data, then the entries, at the end of `stream`; `place` says
    // where. 30380 with the cause.
    [[nodiscard]] uint32_t writeGrids(CSFileBase& stream, DSGridMapPlace& place);
    // The entries of `place` read from `stream` (their grids stay there
    // until asked for). 30381 with the cause.
    [[nodiscard]] uint32_t readGrids(CSFileBase& stream, const DSGridMapPlace& place);

private:
    std::unique_ptr<class DSGridMapEntryCollection> m_entries;
    std::vector<uint8_t> m_gridData;
    std::vector<DSValueGrid*> m_loaded;
};

class DSSpilledOLAPGridManager final : public DSSpilledValueGridManager {
public:
    using DSSpilledValueGridManager::DSSpilledValueGridManager;
    bool isOlap() const override { return true; }

protected:
    [[nodiscard]] uint32_t writeCellValues(DSGridCell& cell, std::vector<uint8_t>& out) const override;
    [[nodiscard]] uint32_t readCell(const uint8_t* bytes, uint32_t available, uint32_t& used, DSValueGrid& grid,
        uint16_t row, uint16_t column) const override;
    [[nodiscard]] uint32_t createGrid(uint16_t gridNumber, DSValueGrid*& grid) const override;
};
