#pragma once
// The hyperlink page's child window for a report part drill-down (template
// 16925) over its model: the next level's sections with their fields in the
// available tree, the fields a viewer shows under their section in the
// display tree, moved with ">", ">>", "<", "<<", the arrow buttons, a
// double-click and drag and drop between and within the trees, and Ctrl+V
// of a copied link's field list.
#include "designer/formula/ReportPartHyperlinkRecord.h"
#include "designer/formula/VHyperLinkReportPartDrillDownModel.h"
#include "platform/mfc/controls/CImageList.h"
#include "widgets/buttons/CSFlatButton.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <cstdint>
#include <vector>

class VHyperLinkReportPartDrillDown : public CSDialog {
    DECLARE_DYNAMIC(VHyperLinkReportPartDrillDown)
public:
    static constexpr UINT TemplateId = 16925;
    static constexpr int AvailableTree = 17124;
    static constexpr int DisplayTree = 1007;
    static constexpr int AddButton = 17127;
    static constexpr int AddAllButton = 17128;
    static constexpr int RemoveButton = 17129;
    static constexpr int RemoveAllButton = 17130;
    static constexpr int UpButton = 17069;
    static constexpr int DownButton = 17070;

    // The model and the record must outlive the window.
    VHyperLinkReportPartDrillDown(VHyperLinkReportPartDrillDownModel& model, ReportPartHyperlinkRecord& record);

    // The model set up on the record, then the window made as `parent`'s child.
    bool create(CWnd& parent);
    BOOL OnInitDialog() override;
    // Every control disabled while on.
    void setReadOnly(bool on);
    // Ctrl+V: the copied link's field list `objectName` replaces the display.
    void pasteList(const CString& objectName);
    int32_t applyToBookmark() { return m_model.applyToBookmark(m_record); }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    using AvailableItem = VHyperLinkReportPartDrillDownModel::AvailableItem;
    void fillAvailable();
    // The display refilled from the model, the field at `selected` (-1 for
    // none) selected.
    void fillDisplay(int32_t selected);
    std::vector<AvailableItem> selectedAvailable() const;
    HTREEITEM availableTreeItem(const AvailableItem& wanted) const;
    // The indices of the selected display fields; the header counts as none.
    std::vector<int32_t> selectedFields() const;
    bool headerSelected() const;
    void updateButtons();
    void addSelected();
    void moveSelected(int32_t delta);
    // The index among the shown fields of the display item under the
    // dialog's point, -1 when none is under it, the field count for the header.
    int32_t displayIndexAt(POINT point, bool& onDisplay) const;
    void beginDrag(int treeId);
    void dragOver(POINT point);
    void drop(POINT point);
    void endDrag();

    VHyperLinkReportPartDrillDownModel& m_model;
    ReportPartHyperlinkRecord& m_record;
    std::vector<AvailableItem> m_items;
    CSTreeCtrl m_available;
    CSTreeCtrl m_display;
    CSFlatButton m_upButton;
    CSFlatButton m_downButton;
    CImageList m_images;
    bool m_readOnly = false;
    bool m_filling = false;
    int m_dragTree = 0;
};
