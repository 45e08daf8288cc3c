#pragma once
// A handle on one group record of a loaded spilled image, named by its
// level, its index among the level's group records and its path. It
// answers what a tree node answers from the record, the level's range and
// hierarchy records and summary values, and reaches its neighbours through
// the image's position searches. A node does not own the image or its
// stream and must not outlive them; whoever receives a node owns it.
// Navigation answers a status and a new node, or none with status 0 when
// there is no such group; failures are 30349 with the cause.
//
// While a spilled first pass runs the image is still being filled: the
// node of a group whose parent is still in memory knows only the siblings
// spilled so far, and asks the pass (its live partner) for the groups after
// them and for its parent.
#include "data/totals/DSGroupPath.h"
#include "totals/tree/DSTotallerNodeBase.h"

#include <cstdint>
#include <memory>
#include <string>

class CSFileBase;
class DSSpilledPartner;
class DSSpilledImage;
class DSSummaryInfoList;
class DSSummaryUnion;
class DSTotallerInfo;
struct DSTotallerRecordReader;

class DSSpilledTotallerNode : public DSTotallerNodeBase {
public:
    // The node of the report group: level 0, record 0.
    [[nodiscard]] static uint32_t makeRoot(DSSpilledImage& image, CSFileBase& stream, const DSTotallerInfo* info,
                                           std::unique_ptr<DSSpilledTotallerNode>& node);
    // The node of the group named by `path`; none when the path leads past
    // the groups.
    [[nodiscard]] static uint32_t makeForPath(DSSpilledImage& image, CSFileBase& stream, const DSTotallerInfo* info,
                                              const DSGroupPath& path, std::unique_ptr<DSSpilledTotallerNode>& node);
    // The node of the group of `level` holding output position `position`;
    // none when no group holds it.
    [[nodiscard]] static uint32_t makeForPosition(DSSpilledImage& image, CSFileBase& stream,
                                                  const DSTotallerInfo* info, uint16_t level, uint32_t position,
                                                  std::unique_ptr<DSSpilledTotallerNode>& node);

    DSSpilledTotallerNode(DSSpilledImage& image, CSFileBase& stream, const DSTotallerInfo* info, uint16_t level,
                          uint32_t index, const DSGroupPath& path);

    // What names not stored are made from; it must outlive the node, and
    // the nodes this one makes take it too.
    void setRecordReader(const DSTotallerRecordReader* reader) { m_reader = reader; }
    // The first pass filling the image (not owned), none once it is
    // complete; the nodes this one makes take it too.
    void setLivePartner(DSSpilledPartner* partner) { m_live = partner; }

    const DSGroupPath& getPath() const override { return m_path; }
    uint16_t getLevel() const override { return m_level; }
    uint32_t getIndex() const { return m_index; }
    uint32_t getFirstPosition() const override { return word(1); }
    uint32_t getRecordCount() const override { return word(2); }
    uint32_t getFirstRecordNumber() const override;
    // A merged group's record runs; one run for any other group.
    uint32_t getRangeCount() const;
    // 14596 for an index past the runs.
    [[nodiscard]] uint32_t getRange(uint32_t index, uint32_t& first, uint32_t& count) const;
    bool isMergedGroup() const override;
    // The stored name of a first-level group; nothing for the report. A
    // name not stored is the others name for a group of others, else made
    // from the group's first record through the record reader; 14596
    // without one.
    [[nodiscard]] uint32_t getGroupName(std::u16string& text) const override;
    bool hasChildren() const override;
    uint32_t getChildCount() const override;
    uint16_t getHierarchyLevel() const override;
    uint32_t getHierarchyChildCount() const override;

    // A new union over the level's summary infos holding the group's
    // values; 14594 when it cannot be made, 30368 with the cause when the
    // values cannot be read.
    [[nodiscard]] uint32_t copySummaryUnion(std::unique_ptr<DSSummaryUnion>& copy) const override;

    [[nodiscard]] uint32_t getChildNode(uint32_t index, std::unique_ptr<DSSpilledTotallerNode>& node) const;
    [[nodiscard]] uint32_t getChildNodeForPosition(uint32_t position,
                                                   std::unique_ptr<DSSpilledTotallerNode>& node) const;
    [[nodiscard]] uint32_t getNextSibling(std::unique_ptr<DSSpilledTotallerNode>& node) const;
    [[nodiscard]] uint32_t getPreviousSibling(std::unique_ptr<DSSpilledTotallerNode>& node) const;
    // The next or previous group of the same level in output order, across
    // parents.
    [[nodiscard]] uint32_t getNextGroup(std::unique_ptr<DSSpilledTotallerNode>& node) const;
    [[nodiscard]] uint32_t getPreviousGroup(std::unique_ptr<DSSpilledTotallerNode>& node) const;
    // None for the report.
    [[nodiscard]] uint32_t getParentNode(std::unique_ptr<DSSpilledTotallerNode>& node) const;

    // The same navigation, and while the image is being filled the groups
    // still in memory from the live partner.
    [[nodiscard]] uint32_t getChildNode(uint32_t index, std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getChildNodeForPosition(uint32_t position,
                                                   std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getNextSibling(std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getPreviousSibling(std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getNextGroup(std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getPreviousGroup(std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getParentNode(std::unique_ptr<DSTotallerNodeBase>& node) const override;

private:
    uint32_t word(int which) const;
    // The child and sibling ranges are worked out on first need.
    void findChildren() const;
    void findSiblings() const;
    void findLiveSiblings(class DSSpilledStructCollection& parents) const;
    [[nodiscard]] uint32_t make(uint16_t level, uint32_t index, const DSGroupPath& path,
                                std::unique_ptr<DSSpilledTotallerNode>& node) const;
    DSSummaryInfoList* summaryInfos() const;

    DSSpilledImage& m_image;
    CSFileBase& m_stream;
    const DSTotallerInfo* m_info;
    const DSTotallerRecordReader* m_reader = nullptr;
    uint16_t m_level;
    uint32_t m_index;
    DSGroupPath m_path;
    DSSpilledPartner* m_live = nullptr;
    mutable bool m_siblingsKnown = false;
    // The parent is still in memory: the siblings after the range are not
    // spilled yet.
    mutable bool m_siblingsIncomplete = false;
    mutable uint32_t m_firstSibling = 0;
    mutable uint32_t m_siblingCount = 1;
    mutable bool m_childrenKnown = false;
    mutable uint32_t m_firstChild = 0;
    mutable uint32_t m_childCount = 0;
};
