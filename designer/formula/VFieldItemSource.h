#pragma once
// The item source of the designer's field trees: it collects one field
// item list of the report (which blocks, by the source's kind), inserts it
// under one heading with an icon per field kind, and loads a closed
// table's fields into the list and the tree when its node is first
// expanded.
#include "designer/experts/ExpertFieldTree.h"
#include "designer/formula/VItemSource.h"
#include "fields/lists/VSortedFieldItemList.h"
#include "platform/mfc/controls/CImageList.h"

#include <cstdint>

class CSTreeCtrl;
class FieldListTableSource;
class RDFieldDefinition;
class RDFieldManager;
class VFieldListItem;

class VFieldItemSource : public VItemSource {
    DECLARE_DYNAMIC(VFieldItemSource)
public:
    // An item the filter answers 0 for is neither inserted nor expanded.
    using Filter = uint16_t (*)(VFieldListItem* item, uint32_t context);

    // The image list's bitmap and its positions, those of the experts' field trees.
    static constexpr uint32_t ImageBitmap = ExpertFieldTree::ImageBitmap;
    static constexpr int ConnectionImage = 0;
    static constexpr int TableImage = ExpertFieldTree::TableImage;
    static constexpr int DatabaseFieldImage = ExpertFieldTree::DatabaseFieldImage;
    static constexpr int FormulaImage = ExpertFieldTree::FormulaImage;
    static constexpr int SQLExpressionImage = ExpertFieldTree::SQLExpressionImage;
    static constexpr int ParameterImage = ExpertFieldTree::ParameterImage;
    static constexpr int RunningTotalImage = ExpertFieldTree::RunningTotalImage;
    static constexpr int GroupNameImage = ExpertFieldTree::GroupNameImage;
    static constexpr int HeaderImage = ExpertFieldTree::HeaderImage;
    static constexpr int SummaryImage = ExpertFieldTree::SummaryImage;
    static constexpr int NoImage = ExpertFieldTree::NoImage;
    static constexpr int32_t LastKind = 8;

    // `kind` 0 to 8 chooses the blocks; the three switches go to the kinds
    // that use them.
    VFieldItemSource(int32_t kind, uint16_t includeMemoAndBlobFields, uint16_t includeGroupNames,
        uint16_t includeParameters);
    ~VFieldItemSource() override;
    VFieldItemSource(const VFieldItemSource&) = delete;
    VFieldItemSource& operator=(const VFieldItemSource&) = delete;

    // Must precede insertRootItems. `tables` are the report database's
    // tables (none: no database part); both must outlive the source.
    void setFieldManager(RDFieldManager* fieldManager, const FieldListTableSource* tables = nullptr);
    void setFilter(Filter filter, uint32_t context)
    {
        m_filter = filter;
        m_filterContext = context;
    }
    void setListPrepared(uint16_t prepared) { m_listPrepared = prepared; }
    void setExpandInitialItems(uint16_t expand) { m_expandInitialItems = expand; }
    void setShowConnectionItems(uint16_t show) { m_showConnectionItems = show; }
    const VFieldItemList& getItems() const { return m_items; }

    // Collects the list for the kind and inserts it (no sorting); 0, the
    // collection's failure or 14596 for a kind outside 0 to 8.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    // A table node's fields, loaded into the list after the table on the
    // first expansion; nothing for any other node.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    // Deletes every tree item, then every item of the list.
    virtual void clear(CSTreeCtrl& tree);
    // Deletes every tree item, collects again unless the list is prepared,
    // inserts it (the first heading's children sorted by the tree when
    // `sortUnderHeaders`) and repaints the tree. 0 at once without a window.
    [[nodiscard]] uint32_t refresh(CSTreeCtrl* tree, bool sortUnderHeaders);

    // The image of a field of the report: by its kind, NoImage for others.
    static int imageOfField(const RDFieldDefinition* field);
    // The source's images on the tree (the list made on first use), for a
    // tree that shows fields beside the source's.
    void showImages(CSTreeCtrl& tree);

private:
    [[nodiscard]] uint32_t collect();
    [[nodiscard]] uint32_t insertList(CSTreeCtrl& tree, bool sortUnderHeaders);
    [[nodiscard]] uint32_t insertDatabasePart(CSTreeCtrl& tree, int32_t from, HTREEITEM& firstRoot);
    void expandInitialItems(CSTreeCtrl& tree, HTREEITEM databaseRoot, HTREEITEM firstHeader);
    bool passes(VFieldListItem* item) const;
    int imageOf(VFieldListItem* item) const;

    Filter m_filter = nullptr;
    RDFieldManager* m_fieldManager = nullptr;
    const FieldListTableSource* m_tables = nullptr;
    int32_t m_kind;
    uint16_t m_includeMemoAndBlobFields;
    uint16_t m_includeGroupNames;
    uint16_t m_includeParameters;
    VFieldItemList m_items;
    uint16_t m_listPrepared = 0;
    uint16_t m_expandInitialItems = 1;
    uint32_t m_filterContext = 0;
    uint16_t m_showConnectionItems = 1;
    CImageList m_imageList;
};
