#pragma once
// The "Section Expert" sheet: the list of the report's areas and sections
// on the left with Insert, Delete, Merge and the two move buttons under
// it, and the pages of the selected entry on the right (Common always,
// Color for sections, Layout for the details in multiple columns). The
// sheet edits its model only; after OK the caller hands the model's
// changes to the section command.
#include "designer/format/VBGColourPage.h"
#include "designer/format/VFormatSectionSheetModel.h"
#include "designer/format/VMultiColumnLayoutPage.h"
#include "designer/format/VSectionOptionsPage.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/sheets/CSPropertySheet.h"

class RDFieldManager;

class VFormatSectionSheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VFormatSectionSheet)
public:
    static constexpr UINT CaptionId = 17118;
    static constexpr int SectionList = 15;
    static constexpr int DeleteButton = 10;
    static constexpr int InsertButton = 11;
    static constexpr int MergeButton = 12;
    static constexpr int UpButton = 13;
    static constexpr int DownButton = 14;
    // The strip on the left that holds the list, in pixels.
    static constexpr int StripWidth = 334;

    explicit VFormatSectionSheet(CWnd* parent = nullptr);

    [[nodiscard]] uint32_t buildSectionList(RDReportDefinition& definition, int32_t initialSection);
    void setFieldManager(RDFieldManager* fieldManager) { m_fieldManager = fieldManager; }
    RDFieldManager* getFieldManager() const { return m_fieldManager; }
    VFormatSectionSheetModel& model() { return m_model; }

    // The Common page's "Format with Multiple Columns" box changed: the
    // Layout page comes or goes at once.
    void multipleColumnsChosen(bool on);
    // OK is refused for fixed columns whose detail has no size.
    void updateOkButton();

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void makeListControls();
    void fillList();
    // Applies the pages to the selected entry when one changed.
    void applyPages();
    // Shows entry `index` on the pages (applying the pages first when asked).
    void showEntry(int32_t index, bool applyFirst);
    // The Color and Layout pages the selected entry needs.
    void arrangePages();
    void updateButtons();
    void listEdit(uint32_t (VFormatSectionSheetModel::*edit)());
    bool hasPage(CPropertyPage& page) const;

    VFormatSectionSheetModel m_model;
    VSectionOptionsPage m_commonPage;
    VBGColourPage m_colourPage;
    VMultiColumnLayoutPage m_layoutPage;
    CSImageButton m_upButton;
    CSImageButton m_downButton;
    RDFieldManager* m_fieldManager = nullptr;
};
