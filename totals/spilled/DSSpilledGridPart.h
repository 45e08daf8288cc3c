#pragma once
// The grid part of a spilled totaller's image: the cross-tab grids that
// the groups of a cross-tab's level computed as they closed, one grid
// record each, and the 16-byte map entries that find a group's grid again
// by a record position inside the group. The cross-tab layer keeps them
// (it knows the grid records); the image only places them and says where
// in its header (grid record size, entry count, grid data length, key
// table and grid data offsets, grid format word).
#include "totals/spilled/DSSpilledTreeCopy.h"

#include <cstdint>
#include <memory>

class CSFileBase;
class CSObject;
class DSCrossTabGrid;
class DSSubtotaller;
class DSTotallerInfo;
class RDReportObject;

// Where a grid part lies in a stream: absolute positions.
struct DSSpilledGridPlace {
    uint32_t gridDataPosition = 0;
    uint32_t gridDataLength = 0;
    uint32_t tablePosition = 0;
    uint32_t entryCount = 0;
};

class DSSpilledGridPart {
public:
    static constexpr uint16_t EntrySize = 16;

    virtual ~DSSpilledGridPart() = default;
    // A closed group hands over the grids of its cross-tab totallers, kept
    // with its level, first position and record count. 30363 with the
    // cause.
    [[nodiscard]] virtual uint32_t storeGroupGrids(const DSSubtotaller& group) = 0;
    virtual uint32_t getEntryCount() const = 0;
    // The grid data, then the entries, at the end of `stream`. 30380 with
    // the cause.
    [[nodiscard]] virtual uint32_t writeGridPart(CSFileBase& stream, DSSpilledGridPlace& place) = 0;
    // The entries at `place`, the grids left there until asked for;
    // `formatWord` is the header's (below 0x0901 the entries name a
    // cross-tab by its index in the report's cross-tab list) and `form`
    // the one the image's version keeps summary values in, which the
    // grids' cells share. 30381 with the cause.
    [[nodiscard]] virtual uint32_t readGridPart(CSFileBase& stream, const DSSpilledGridPlace& place,
        uint16_t formatWord, DSSpilledSummaryForm form) = 0;
    // The grid of `object` for the group of `level` holding `position`,
    // read on first request and kept by the part; none (status 0) when no
    // stored group holds it. 30390 with the cause.
    [[nodiscard]] virtual uint32_t findGroupGrid(uint16_t level, uint32_t position, const RDReportObject* object,
        DSCrossTabGrid*& grid) = 0;
    // The same grid as the data source hands it to formatting.
    [[nodiscard]] virtual uint32_t findGroupGridObject(uint16_t level, uint32_t position,
        const RDReportObject* object, CSObject*& grid) = 0;
};

// Makes the grid part of a spilled totaller over `info` (which has
// cross-tabs); the cross-tab layer installs it.
using DSSpilledGridPartMaker = uint32_t (*)(DSTotallerInfo& info, std::unique_ptr<DSSpilledGridPart>& made);
// Returns the previous maker; without one a totaller with cross-tabs
// keeps no grid part (14596 when one must be read).
DSSpilledGridPartMaker SetDSSpilledGridPartMaker(DSSpilledGridPartMaker maker);
// None with status 0 for an info without cross-tabs.
[[nodiscard]] uint32_t MakeSpilledGridPart(DSTotallerInfo& info, std::unique_ptr<DSSpilledGridPart>& made);
