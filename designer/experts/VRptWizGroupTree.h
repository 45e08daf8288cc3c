#pragma once
// The tree the report wizard's pages show groups in (rows and columns,
// summaries by group, the groups): each group sits under the one before,
// and the page opens the whole tree from code after it rebuilt it. While
// it does so (the rebuilding flag set) expansions go through unannounced;
// otherwise the tree keeps its shape: an expansion or collapse by hand is
// refused, and neither raises a message to the page.
#include "platform/mfc/controls/CImageList.h"
#include "widgets/trees/CSTreeCtrl.h"

#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CWnd;

class VRptWizGroupTree : public CSTreeCtrl {
    DECLARE_DYNAMIC(VRptWizGroupTree)
public:
    VRptWizGroupTree();
    ~VRptWizGroupTree() override;

    // A row of the tree as the page shows it: its text, picture (VRptWizImageLists'
    // GroupImage or SummaryImage) and the row it sits under (-1 at the top).
    struct Row {
        CString text;
        int image = 0;
        int32_t parent = -1;
    };

    CImageList& getImageList() { return m_groupImages; }
    // The pictures of groups and summaries shown before the rows.
    void useWizardImages();
    // Empties the tree and inserts the rows in order (each item's data its
    // place plus one, a parent always before its children), opens them all
    // unannounced and selects the row at `selected` (none for -1).
    void rebuild(const std::vector<Row>& rows, int32_t selected);
    // The rows' texts again, by place, as rebuild inserted them.
    void relabel(const std::vector<CString>& texts);
    // The place of the selected row; -1 for none.
    int32_t selectedRow() const;
    int16_t isRebuilding() const { return m_rebuilding; }
    // The page sets it just before it expands the rebuilt tree and clears it right after.
    void setRebuilding(int16_t rebuilding) { m_rebuilding = rebuilding; }

    // Nothing goes to the page: 1 (refused) normally, 0 while rebuilding.
    BOOL onItemExpanding(HTREEITEM item, BOOL expanding) override;
    void onItemExpanded(HTREEITEM item, BOOL expanded) override;

    // Whether the two windows differ by handle; a null window counts as handle 0.
    static bool isDifferentWindow(const CWnd* first, const CWnd* second);

private:
    CImageList m_groupImages;
    int16_t m_rebuilding = 0;
};
