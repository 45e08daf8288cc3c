#pragma once
// The report structure tree with the formatting formulas that are set: a
// leaf per formula under its area, section or object, captioned with the
// title of its attribute and sorted by it. An area that shows no item of
// its own lists its formulas under its section.
#include "designer/formula/RVReportExplorerTree.h"

class RDFieldDefinitionInterface;

class VReportFormatFieldsTree : public RVReportExplorerTree {
public:
    // The image of every formula leaf (not offset by the base).
    static constexpr int32_t FormulaLeafImage = 15;

    using RVReportExplorerTree::RVReportExplorerTree;

    int32_t addAreaItem(HTREEITEM item, const CString& name, int32_t image, RDArea* area) override;
    int32_t addSectionItem(HTREEITEM item, const CString& name, int32_t image, RDSection* section) override;
    int32_t addObjectItem(HTREEITEM item, const CString& name, int32_t image, RDReportObject* object) override;

    // Whether the field format's sub-formats of `kind` hold the formulas of
    // a condition category of report objects.
    static bool fieldFormatKindHasCategory(int32_t kind, int32_t category);
    // The formula's leaf under `parent`: into `sorted` when given, else
    // inserted after the parent's last child. False for no formula, a
    // formula of no attribute, or a leaf that cannot be made.
    bool addFormulaLeaf(RDFieldDefinitionInterface* formula, HTREEITEM parent, RVReportTreeItemInfoSortedList* sorted,
        const CString* title);

private:
    // The area's formulas (ids 59 to 68) into `sorted`.
    void collectAreaFormulas(const RDArea& area, RVReportTreeItemInfoSortedList& sorted);
    void collectSectionFormulas(const RDSection& section, RVReportTreeItemInfoSortedList& sorted);
    // The sorted leaves inserted under `parent` in their order.
    int32_t insertSortedLeaves(HTREEITEM parent, RVReportTreeItemInfoSortedList& sorted);
};
