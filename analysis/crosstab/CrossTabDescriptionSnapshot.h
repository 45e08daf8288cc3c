#pragma once
// A cross-tab description held as bytes: each grouping's options and each
// summarized field's references stored, the display options and styles
// copied. An editing command keeps its descriptions this way, so that undo
// and redo still find the fields after the live definitions were deleted
// and made again; loading finds (or makes) them through the report's field
// manager.
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstab/CrossTabGroupDescription.h"
#include "analysis/crosstab/CrossTabSummarizedField.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDFieldDefinition;
class RDFieldFormat;
class RDFieldManager;

// A description read back from a snapshot. It holds a use of every field
// its summaries name, given up with it, so that nothing it refers to goes
// while it is applied.
class CrossTabLoadedDescription {
public:
    CrossTabLoadedDescription() = default;
    CrossTabLoadedDescription(const CrossTabLoadedDescription&) = delete;
    CrossTabLoadedDescription& operator=(const CrossTabLoadedDescription&) = delete;
    ~CrossTabLoadedDescription();

    CrossTabDescription description;

private:
    friend class CrossTabDescriptionSnapshot;
    std::vector<RDFieldDefinition*> m_used;
};

class CrossTabDescriptionSnapshot {
public:
    // Stored copies of the columns, rows and summarized fields of
    // `description`, then its other values; what was held is replaced.
    // 14594 when an element cannot be made, a field's or options' status
    // when it cannot be written.
    [[nodiscard]] uint32_t fromDescription(const CrossTabDescription& description);
    // The description again, its fields found through `fieldManager`;
    // 14594 when options cannot be read back, a field's status when it is
    // not found. On failure `loaded` holds what was read so far.
    [[nodiscard]] uint32_t load(RDFieldManager* fieldManager, CrossTabLoadedDescription& loaded) const;

private:
    struct StoredGroup {
        CrossTabGroupDescription group;
        int32_t extra = 0;
    };
    struct StoredSummary {
        CrossTabSummarizedField field;
        uint16_t optionWord = 0;
        std::shared_ptr<RDFieldFormat> format;
    };

    [[nodiscard]] static uint32_t storeGroups(
        const std::vector<std::unique_ptr<CrossTabDescription::GroupEntry>>& from,
        std::vector<std::unique_ptr<StoredGroup>>& to);

    std::vector<std::unique_ptr<StoredGroup>> m_columns;
    std::vector<std::unique_ptr<StoredGroup>> m_rows;
    std::vector<std::unique_ptr<StoredSummary>> m_summaries;
    // The values beside the three lists, whose own lists stay empty.
    CrossTabDescription m_values;
};
