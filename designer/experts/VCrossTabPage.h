#pragma once
// The cross-tab expert's "Cross-Tab" page (template 22006): the report's
// available fields, and the columns, rows and summarized fields of the
// grid, each with its add (">") and remove ("<") buttons and its up and
// down buttons. Entries are dragged between the three lists (a drop onto
// the available fields removes the entry). The page edits the expert's
// description through its model; the sheet's OK needs a summarized field.
#include "designer/experts/GroupSheetTables.h"
#include "designer/experts/VCrossTabPageModel.h"
#include "designer/format/VDDListBox.h"
#include "designer/format/VWizardPageDialog.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>
#include <vector>

class CrossTabDescription;
class RDFieldDefinition;

// Items a page keeps for a dialog it opens, deleted with the list.
class VCrossTabPageItems : public CSObArray {
public:
    ~VCrossTabPageItems() override { deleteAll(); }
};
class RDFieldManager;
class RDReportDefinition;

class VCrossTabPage : public VWizardPageDialog {
    DECLARE_DYNAMIC(VCrossTabPage)
public:
    static constexpr UINT TemplateId = 22006;
    static constexpr int AvailableFieldsId = 17615;
    static constexpr int ColumnsListId = 17035;
    static constexpr int RowsListId = 17034;
    static constexpr int SummarizedFieldsListId = 17693;
    static constexpr int AddColumnId = 17170;
    static constexpr int RemoveColumnId = 45327;
    static constexpr int AddRowId = 17603;
    static constexpr int RemoveRowId = 45326;
    static constexpr int AddSummaryId = 17605;
    static constexpr int RemoveSummaryId = 45328;
    static constexpr int ColumnUpId = 45322;
    static constexpr int ColumnDownId = 45323;
    static constexpr int RowUpId = 45320;
    static constexpr int RowDownId = 45321;
    static constexpr int SummaryUpId = 45324;
    static constexpr int SummaryDownId = 45325;
    static constexpr int ColumnGroupOptionsId = 45319;
    static constexpr int RowGroupOptionsId = 45318;
    static constexpr int BrowseDataId = 16690;
    static constexpr int FindFieldId = 45329;
    static constexpr int NewFormulaId = 17608;
    static constexpr int EditFormulaId = 17221;
    static constexpr int ChangeSummaryId = 17610;

    // The sheet is the host; its OK button follows the summarized fields.
    explicit VCrossTabPage(CWnd* sheet);
    ~VCrossTabPage() override;

    void setReportDefinition(RDReportDefinition* definition);
    void setDescription(CrossTabDescription* description) { m_description = description; }
    VCrossTabPageModel& model() { return m_model; }

    // The description's lists become the page's entries, and back.
    void loadFromDescription();
    [[nodiscard]] bool applyToDescription();

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    using List = VCrossTabPageModel::List;

    [[nodiscard]] uint32_t fillAvailableFields();
    VDDListBox& listBox(List list);
    // The target list with a selection, columns first; false with none.
    bool selectedList(List& list, int& index);
    void addTo(List list);
    void removeFrom(List list);
    void moveIn(List list, int step);
    void refill(List list, int select);
    void selectOnly(List list);
    void drop(POINT start, POINT end);
    // Change Summary on the selected summarized field.
    void changeSummary();
    // The chosen available field, else the selected entry of a target list.
    VFieldListItem* getCurrentItem();
    // The current item's database field when its values can be shown.
    RDFieldDefinition* browsableField();
    void browseData();
    bool isOverAvailable(POINT point) const;
    void updateControls();

    RDReportDefinition* m_definition = nullptr;
    RDFieldManager* m_fieldManager = nullptr;
    CrossTabDescription* m_description = nullptr;
    VCrossTabPageModel m_model;
    // Declared first, so that it outlives the items it holds the tables of.
    GroupSheetFieldSource m_fieldSource;
    VCrossTabPageItems m_availableItems;
    // The available list's entries: items of m_availableItems with a field.
    std::vector<VFieldListItem*> m_available;
    VDDListBox m_lists[VCrossTabPageModel::ListCount];
};
