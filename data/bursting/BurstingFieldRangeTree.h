#pragma once
// A selection formula's range tree trimmed to what the bursting indexes of
// the saved records can answer, and evaluated into a bitmap of records:
// bit r of batch b is bit r mod 8 of byte b × 125 + r / 8.
//
// A range leaf whose field has a usable index becomes a leaf of kind 7
// holding (first, last) pairs of distinct-value positions; a range that
// would select more than 500 distinct values, 33 times of which exceed the
// saved record count, is cheaper to test record by record and stays as it
// was. Leaves the indexes cannot answer are pruned; with the any-field
// flag, range leaves on fields without an index stay and select every
// record (see evaluate).
//
// The filter state tells the caller what the bitmap is worth:
//   0  exactly the records the selection selects;
//   1  ("and" root) or 2 ("or" root) a superset: the caller still tests the
//      selection on the records the bitmap holds;
//   3  no answer: the caller evaluates the selection on every record. Also
//      given whenever a field's index has failed, or a condition had to be
//      taken out of an "or" (what is left of the "or" would select too few).
// Ranges that select more than the selection (a term they could not
// express, see markIncomplete) never give 0: 1 instead, and 3 for a pruned
// "or" root.
#include "data/ranges/FieldRangeTree.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class DiagnosticLogger;
class SRBurstingIndexManager;
class SRFieldBurstingIndex;

class BurstingFieldRangeTree : public FieldRangeTree {
public:
    static constexpr int32_t IndexedRangeKind = FieldRangeNodeKind::OtherRange;
    // Above this many distinct values, and when 33 times as many exceed the
    // saved records, a range is not answered from the index.
    static constexpr uint32_t MaxCheapValues = 500;
    static constexpr uint32_t ScanFactor = 33;

    using ValuePairs = std::vector<std::pair<uint32_t, uint32_t>>;

    // `manager` (not owned, may be null: nothing is indexed) of the data
    // source whose saved records hold `batchCount` batches and
    // `savedRecordCount` records.
    BurstingFieldRangeTree(SRBurstingIndexManager* manager, uint16_t batchCount, bool anyField,
        uint32_t savedRecordCount);
    ~BurstingFieldRangeTree() override;

    // Builds the tree from the selection formula, then trims it.
    [[nodiscard]] uint32_t buildFromFormula(const FLParseTreeNode* root, bool& expressesFully);
    // Replaces the tree (a caller that made its ranges itself).
    void setRoot(FieldRangeNodePtr root);
    // The ranges select more records than the selection does.
    void markIncomplete() { m_incomplete = true; }
    // Converts the range leaves and prunes what the indexes cannot answer.
    [[nodiscard]] uint32_t updateFilterFromBurstingIndex();
    uint16_t getFilterState() const;
    // The record bitmap of `node` (the root when null), 125 bytes a batch;
    // `recordCounts` holds each batch's record count. Valid until the next
    // evaluate or the tree's end.
    [[nodiscard]] uint32_t evaluate(const uint8_t*& bitmap, const std::vector<uint32_t>& recordCounts,
        const FieldRangeNode* node = nullptr);
    uint32_t getBitmapSize() const { return m_bitmapSize; }
    bool isPruned() const { return m_pruned != 0; }
    // The distinct-value pairs of a leaf of kind 7; null for another node.
    const ValuePairs* getValuePairs(const FieldRangeNode* node) const;

    // Whether an operator selects the records a positive operator does not.
    static bool isNegativeOperator(int32_t op);
    // The distinct-value pairs of `range` in `index`; `usable` false when
    // the index cannot answer it (or would be dearer than a scan). 14596 for
    // an operator outside 0 to 27.
    [[nodiscard]] static uint32_t computeValuePairs(const FieldRange& range, SRFieldBurstingIndex& index,
        uint32_t savedRecordCount, ValuePairs& pairs, bool& usable);

private:
    struct LeafInfo {
        ValuePairs pairs;
        SRFieldBurstingIndex* index = nullptr;
        bool negative = false;
    };

    [[nodiscard]] uint32_t convertLeaves(FieldRangeNode* node);
    bool isFullyIndexed(const FieldRangeNode* node) const;
    // False when the node is to be removed.
    [[nodiscard]] uint32_t prune(FieldRangeNode* node, const FieldRangeNode* parent, bool& keep);
    [[nodiscard]] uint32_t evaluateNode(const FieldRangeNode& node, const std::vector<uint32_t>& recordCounts,
        std::vector<uint8_t>& out);
    void forgetNode(const FieldRangeNode* node);

    SRBurstingIndexManager* m_manager;
    uint16_t m_batchCount;
    bool m_anyField;
    uint32_t m_savedRecordCount;
    uint16_t m_pruned = 0;
    // A field's index failed, or an "or" lost a condition.
    bool m_unanswerable = false;
    bool m_incomplete = false;
    uint32_t m_bitmapSize;
    // Made by the first evaluate.
    std::vector<uint8_t> m_bitmap;
    // The trace of the conversion running now.
    DiagnosticLogger* m_log = nullptr;
    std::unordered_map<const FieldRangeNode*, LeafInfo> m_leaves;
};
