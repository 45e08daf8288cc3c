#pragma once
// The offered fields of the wizard's pages as a tree: each heading of the
// field list a branch, each table of the database a branch, and each field
// under the branch before it, with the image of its kind from the field
// trees' bitmap. A field node carries its place in the list's field items
// (plus one); a branch carries nothing.
#include "platform/mfc/controls/CImageList.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <cstdint>
#include <vector>

class ExpertFieldList;
class RDFieldDefinition;
class VFieldListItem;

class ExpertFieldTree {
public:
    // The field trees' image list and the images of its positions.
    static constexpr UINT ImageBitmap = 22754;
    static constexpr int TableImage = 1;
    static constexpr int DatabaseFieldImage = 2;
    static constexpr int FormulaImage = 3;
    static constexpr int SQLExpressionImage = 4;
    static constexpr int ParameterImage = 5;
    static constexpr int RunningTotalImage = 6;
    static constexpr int GroupNameImage = 7;
    static constexpr int HeaderImage = 9;
    static constexpr int SummaryImage = 11;
    static constexpr int NoImage = -1;

    // The image of a field of the report by its kind; NoImage for others.
    static int imageOfField(const RDFieldDefinition* field);
    // The image of a field list item: a database field's, else its field's.
    static int imageOfItem(VFieldListItem& item);

    // The field images on the tree (the list made on first use).
    void showImages(CSTreeCtrl& tree);
    // Empties the tree and fills it with the fields, every branch open, the
    // first field selected.
    void fill(CSTreeCtrl& tree, const ExpertFieldList& fields);
    // The field item's place of a node; -1 for a branch or no node.
    static int32_t fieldOf(const CSTreeCtrl& tree, HTREEITEM item);
    // The places of the selected field nodes (branches left out), in the
    // tree's order.
    static std::vector<int32_t> selectedFields(const CSTreeCtrl& tree);
    // The one selected field's place; -1 for none or several.
    static int32_t onlySelectedField(const CSTreeCtrl& tree);
    // Only the node of the field at `index` selected; nothing changes out of range.
    void selectOnly(CSTreeCtrl& tree, int32_t index) const;
    // The node of the field item at `index`; null when out of range.
    HTREEITEM nodeOf(int32_t index) const;

private:
    CImageList m_images;
    std::vector<HTREEITEM> m_fieldNodes;
};
