#pragma once
// A totaller whose groups live in a spilled image: made from a finished
// in-memory tree, or loaded from the saved form of one. It answers the
// totaller's read-back questions (counts, record look-up by position,
// group paths, nodes) from the image's records in its own spill stream.
// Names not stored in the image are made from the records through the
// record reader.
#include "totals/spilled/DSSpilledGridPart.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/spilled/DSSpilledImageStore.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/tree/DSTotaller.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSMemFile;
class CSObject;
class DSCrossTabGrid;
class RDReportObject;

class DSSpilledTotaller : public DSTotallerBase {
public:
    // Spills `tree` (finished) into a new totaller over the same info.
    // 14596 for a tree without an info; the status of the copy, the write
    // or the load otherwise.
    [[nodiscard]] static uint32_t spill(const DSTotaller& tree, std::unique_ptr<DSSpilledTotaller>& made);
    // Loads the saved form of `length` bytes at `start` of `source`, over
    // `info` (one use taken), expanding at most `limit` bytes of image. The
    // image's groups may name no record at or past `records` (the data
    // source's saved records; None: any), and every group's summary values
    // must decode over the info's summaries; a damaged image is the
    // statuses of DSSpilledImage::load.
    [[nodiscard]] static uint32_t load(CSFileBase& source, uint32_t start, uint32_t length, DSTotallerInfo* info,
                                       const DSSpilledImageCipher& cipher, uint32_t limit,
                                       std::unique_ptr<DSSpilledTotaller>& made,
                                       uint32_t records = DSSpilledImageFormat::None);
    // Loads an older imploded image, the whole of `source`, over `info`
    // (one use taken), expanding at most `limit` bytes; checked as load.
    [[nodiscard]] static uint32_t loadImploded(CSFileBase& source, DSTotallerInfo* info, uint32_t limit,
                                               std::unique_ptr<DSSpilledTotaller>& made,
                                               uint32_t records = DSSpilledImageFormat::None);
    // A totaller over the image `written` describes (filled, not yet
    // written), written into a new spill stream and read back.
    [[nodiscard]] static uint32_t fromImage(DSTotallerInfo* info, DSSpilledImage& written,
                                            DSTotallerRecordReader reader, std::unique_ptr<DSSpilledTotaller>& made);
    ~DSSpilledTotaller();
    DSSpilledTotaller(const DSSpilledTotaller&) = delete;
    DSSpilledTotaller& operator=(const DSSpilledTotaller&) = delete;

    // The object's record form stays callable beside the image's.
    using DSTotallerBase::store;
    // Appends the image's saved form at the end of `target`.
    [[nodiscard]] uint32_t store(CSFileBase& target, const DSSpilledImageCipher& cipher, uint32_t& start,
                                 uint32_t& storedLength);

    uint16_t getLevelCount() const { return m_image ? m_image->getLevelCount() : 0; }
    // The image is of a version up to 0x0551, whose summary values lie in
    // fixed blocks.
    bool holdsFixedBlocks() const { return m_image && m_image->holdsFixedBlocks(); }
    // Word 2 of the report's group record; 0 without one.
    uint32_t getRecordCount() const override;
    // The group count of `level` (1 for the report); 0 past the levels.
    uint32_t getGroupCount(uint16_t level) const override;
    uint32_t getFirstLevelGroupCount() const { return getLevelCount() < 2 ? 0 : getGroupCount(1); }
    uint32_t getTotalGroupCount() const override;
    // Groups as above; summary values each level's group count times its
    // number of summaries.
    void getGroupAndSummaryCounts(uint32_t& groups, uint32_t& summaryValues) const override;
    uint32_t getSpillStreamLength() const override;
    // The image's bytes as they lie in the spill stream.
    [[nodiscard]] uint32_t readImage(std::vector<uint8_t>& bytes) const;

    // The record number at output position `position`; 30367 when no
    // group holds it.
    [[nodiscard]] uint32_t locateRecord(uint32_t position, uint32_t& number);
    // Whether a group of `level` holds output position `position`: false at
    // or past the records or the levels, true for the report; else `path`
    // (when asked) names the group and `name` (when asked) receives its
    // name, false when either fails.
    bool isPositionInGroup(uint16_t level, uint32_t position, DSGroupPath* path, std::u16string* name);
    // Whether another group of `level`, under the same parent, follows the
    // one holding `position`; false for the report.
    bool hasFollowingGroup(uint32_t position, uint16_t level) const override;

    // Nodes as the tree's totaller hands them out; none past the groups.
    [[nodiscard]] uint32_t getNodeForPath(const DSGroupPath& path,
                                          std::unique_ptr<DSSpilledTotallerNode>& node) const;
    [[nodiscard]] uint32_t getNodeForRecord(uint16_t level, uint32_t position,
                                            std::unique_ptr<DSSpilledTotallerNode>& node) const;

    void setRecordReader(DSTotallerRecordReader reader) { m_reader = std::move(reader); }
    // Before the records under the totaller change: the stored names are
    // forgotten, so that names are made from the records from now on.
    void prepareForStateChange() override;
    // Drops what the searches remember; answers stay the same.
    void releaseCaches() override;
    // The grid that the group of `level` holding `position` computed for
    // the cross-tab `object`, read from the image's grid part on first
    // request (the totaller keeps it); none, status 0, when no group of the
    // level holds one. 14596 when the totaller keeps no cross-tab grids.
    [[nodiscard]] uint32_t getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* object,
        DSCrossTabGrid*& grid) const override;
    // Its records were accumulated by the in-memory tree it was made
    // from: 14596.
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record) override;
    [[nodiscard]] uint32_t finishPass(CSStatusSink* sink = nullptr) override;
    // The same grid as the data source hands it to formatting.
    [[nodiscard]] uint32_t getGroupCrossTabGridObject(uint16_t level, uint32_t position,
        const RDReportObject* object, CSObject*& grid);

private:
    explicit DSSpilledTotaller(DSTotallerInfo* info);
    [[nodiscard]] uint32_t loadFrom(uint32_t base, uint32_t length, uint32_t records);
    // Each group's summary values decode over the level's summaries and
    // reach exactly to the next group's; 30372 with the cause otherwise.
    [[nodiscard]] uint32_t checkSummaryValues() const;
    // A new totaller over `info` whose image `expand` puts into its spill
    // stream, its groups naming no record at or past `records`.
    [[nodiscard]] static uint32_t loadExpanded(DSTotallerInfo* info,
                                               const std::function<uint32_t(CSFileBase& spill, uint32_t& base,
                                                                            uint32_t& imageLength)>& expand,
                                               uint32_t records, std::unique_ptr<DSSpilledTotaller>& made);

    std::unique_ptr<CSMemFile> m_spill;
    std::unique_ptr<DSSpilledImage> m_image;
    // The cross-tab grids of the image's groups; none without cross-tabs.
    std::unique_ptr<DSSpilledGridPart> m_gridPart;
    DSTotallerRecordReader m_reader;
};

// Installs the writer of a data source's totaller saved form: the finished
// tree spilled and its image stored deflated without the cipher.
void InstallSpilledTotallerSavedForm();
