#pragma once
// The report's structure as a tree: the report, its areas in printing
// order (an area of one section shows that section in its place), their
// sections and each section's objects. Images tell the kind of each item
// and whether it is suppressed or hidden; objects with a hyperlink are
// bold blue, those linked to a report part italic green. Every item
// carries a record of what it stands for; the tree keeps the records.
#include "designer/formula/RVReportTreeItemInfo.h"

#include <array>
#include <cstdint>

class CSTreeCtrl;
class RDArea;
class RDReportDefinition;
class RDReportObject;
class RDSection;

// Leaves out an item, and everything below it, before it is added.
class RVReportExplorerTreeFilter {
public:
    virtual ~RVReportExplorerTreeFilter() = default;
    virtual bool acceptObject(const RDReportObject& object) const = 0;
    virtual bool acceptArea(const RDArea& area) const = 0;
    virtual bool acceptSection(const RDSection& section) const = 0;
};

class RVReportExplorerTree {
public:
    // Offsets of the images from the base.
    enum ImageOffset : int32_t {
        ReportImage = 0,
        AreaImage = 2,
        SectionImage = 3,
        TextImage = 4,
        FieldImage = 5,
        LineImage = 6,
        BoxImage = 7,
        ChartImage = 8,
        MapImage = 9,
        OleImage = 10,
        SubreportImage = 11,
        CrossTabImage = 12,
        OlapGridImage = 13,
        BlobFieldImage = 14,
        OtherObjectImage = 15,
    };
    static constexpr int32_t SuppressedImageStep = 16;
    static constexpr int32_t HiddenImageStep = 30;
    // A second part of an object's text longer than this is cut.
    static constexpr int32_t LongestDetail = 40;
    static constexpr int32_t CutDetail = 37;
    static constexpr COLORREF HyperlinkColour = 0xFF0000;
    static constexpr COLORREF ReportPartLinkColour = 0x008000;

    // The definition and the tree must outlive this tree.
    RVReportExplorerTree(RDReportDefinition* definition, CSTreeCtrl& tree);
    virtual ~RVReportExplorerTree();
    RVReportExplorerTree(const RVReportExplorerTree&) = delete;
    RVReportExplorerTree& operator=(const RVReportExplorerTree&) = delete;

    // A record for the item, attached as its data; 1, or 0 for no item or
    // no record.
    virtual int32_t addItem(HTREEITEM item, const CString& name, int32_t image, void* object, int32_t kind);
    virtual int32_t addAreaItem(HTREEITEM item, const CString& name, int32_t image, RDArea* area);
    virtual int32_t addSectionItem(HTREEITEM item, const CString& name, int32_t image, RDSection* section);
    virtual int32_t addObjectItem(HTREEITEM item, const CString& name, int32_t image, RDReportObject* object);

    void setImageBase(int32_t base);
    void setFilter(const RVReportExplorerTreeFilter* filter) { m_filter = filter; }
    void setSetImage(bool on) { m_setImage = on ? 1 : 0; }
    void setObjectOrder(bool sorted) { m_objectOrder = sorted ? 1 : 0; }

    // Fills the tree under `root`, or under a new top-level report item;
    // the first failing step's status (14594 no record, 14596 no object).
    [[nodiscard]] uint32_t buildTree(HTREEITEM root);
    // Every item under the root and every record but the root's gone.
    void clearBelowRoot();
    // The item, everything below it and their records gone.
    void deleteTreeItem(HTREEITEM item);
    // The record of the object; none, with the index -1.
    RVReportTreeItemInfo* findItemOfObject(const void* object, int32_t& index) const;
    // State image 1 for a text, field or OLE object of the repository, else 3.
    void updateRepositoryMark(RDReportObject* object);

    HTREEITEM getRootItem() const { return m_root; }
    RDReportDefinition* getReportDefinition() const { return m_definition; }
    CSTreeCtrl& getTree() const { return m_tree; }
    const RVReportTreeItemInfoList& getItemInfos() const { return m_infos; }
    // The record an item carries; none.
    RVReportTreeItemInfo* getItemInfo(HTREEITEM item) const;
    int32_t getImage(int32_t offset) const { return m_images[static_cast<size_t>(offset)]; }

    // The text of an object's item: its name, and for most kinds ": " and a
    // detail cut to 37 characters and "..." beyond 40.
    static CString getObjectText(RDReportObject& object);

protected:
    // Inserted as the last child of `parent`, with the image.
    HTREEITEM insertTreeItem(HTREEITEM parent, const CString& text, int32_t image);

private:
    [[nodiscard]] uint32_t addArea(RDArea* area, HTREEITEM parent);
    [[nodiscard]] uint32_t addSection(RDSection* section, HTREEITEM parent);
    [[nodiscard]] uint32_t addObject(RDReportObject* object, HTREEITEM parent);
    int32_t objectImageOffset(const RDReportObject& object) const;

    const RVReportExplorerTreeFilter* m_filter = nullptr;
    CSTreeCtrl& m_tree;
    uint16_t m_setImage = 0;
    uint16_t m_objectOrder = 1;
    HTREEITEM m_root = nullptr;
    RDReportDefinition* m_definition;
    RVReportTreeItemInfoList m_infos;
    std::array<int32_t, 16> m_images{};
};
