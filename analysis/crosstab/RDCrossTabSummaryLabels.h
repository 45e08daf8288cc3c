#pragma once
// The summary labels of a cross-tab row or column: one text object per
// summary of the cells, in summary order, shown when the cross-tab style
// asks for them. Rows and columns share this list and what is the same for
// both; what mirrors across the axes (placement, sizes, formatting) is
// theirs.
#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;
class CSRecordArchive;
class RDGridCell;
class ObjectInGridFmtOptions;
class RDGridGroup;
class RDGridOwner;
class RDReportObject;
class RDSection;
struct RDGridObjectRole;
struct RDGridRect;

class RDCrossTabSummaryLabels {
public:
    // A label's role word is its index plus this.
    static constexpr uint16_t FirstLabelRole = 2;

    RDCrossTabSummaryLabels() = default;
    RDCrossTabSummaryLabels(const RDCrossTabSummaryLabels&) = delete;
    RDCrossTabSummaryLabels& operator=(const RDCrossTabSummaryLabels&) = delete;

    int32_t count() const { return static_cast<int32_t>(m_labels.size()); }
    bool any() const { return !m_labels.empty(); }
    // None past the end (or in a slot not filled yet).
    RDReportObject* get(int32_t i) const;
    void deleteAll() { m_labels.clear(); }
    // 14596 when `i` is past the end.
    [[nodiscard]] uint32_t remove(int32_t i);
    void swap(int32_t a, int32_t b);
    // Takes `label`; at the end for an index past it.
    void insert(int32_t i, std::unique_ptr<RDReportObject> label);
    // The label's outer bounds; false without label `i`.
    bool getBounds(int32_t i, RDGridRect& bounds) const;
    // The widest label's width and the tallest label's height.
    int32_t widest() const;
    int32_t tallest() const;

    bool owns(const RDReportObject* object) const;
    // For a label: its role word (index + 2), true.
    bool getRole(const RDReportObject* object, RDGridObjectRole& role) const;
    // Role 2 and up: that label, or none.
    RDReportObject* forRole(const RDGridObjectRole& role) const;

    void setSection(RDSection* section);
    void relayoutText(RDGridOwner& owner);
    void refreshDefaultFormats(RDGridOwner& owner);

    // Every label's own records, in order.
    [[nodiscard]] uint32_t storeObjects(CSRecordArchive& archive);
    // `slots` empty slots, filled in order by loadObjects.
    void addSlots(int32_t slots);
    // Each slot read as a cross-tab text object through `owner`.
    [[nodiscard]] uint32_t loadObjects(CSRecordArchive& archive, RDGridOwner& owner);
    // The count, then each label's class and plain form, left-top and size.
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) const;
    // Reads that form: the labels read are appended, in `section`, and
    // bound to the grid object through `owner`.
    [[nodiscard]] uint32_t readLayout(CSArchive& archive, RDSection* section, RDGridOwner* owner);

    // Summary `i` of `cell`; none without the cell or the summary.
    static RDReportObject* summaryOf(const RDGridCell* cell, int32_t i);
    // The cross-tab's summary count: its corner cell's, else the group's
    // first cell's.
    static int32_t summaryCount(const RDGridGroup& group);
    // A new label for summary `i` of `group`'s cross-tab: the display name
    // of the field the summary summarizes, in `format`, with the
    // horizontal alignment, one line of the new-object font of kind 3
    // high, and its natural width (characters + 2) x that font's average
    // character width. 14596 when summary `i` or its field does not exist.
    [[nodiscard]] static uint32_t makeLabel(const RDGridGroup& group, int32_t i, const ObjectInGridFmtOptions* format,
        int32_t alignment, std::unique_ptr<RDReportObject>& label, int32_t& naturalWidth);

private:
    std::vector<std::unique_ptr<RDReportObject>> m_labels;
};
