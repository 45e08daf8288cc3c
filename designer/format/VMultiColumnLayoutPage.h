#pragma once
// The section expert's Layout page (template 16455) for the details in
// multiple columns: the detail size and gaps in the user's unit, the
// printing direction, whether groups follow the columns and, for fixed
// columns, how many details fit across and down the page.
#include "designer/format/VMultiColumnLayoutPageModel.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <array>
#include <optional>

class VFormatSectionSheet;

class VMultiColumnLayoutPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VMultiColumnLayoutPage)
public:
    static constexpr UINT TemplateId = 16455;

    explicit VMultiColumnLayoutPage(VFormatSectionSheet& sheet);

    // A fresh copy of the sheet's layout, in the designer's unit.
    void loadLayout(const RDMultiColumnInfo& layout);
    bool isModified() const { return m_model && m_model->isModified(); }
    const VMultiColumnLayoutPageModel* model() const { return m_model ? &*m_model : nullptr; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    void DoDataExchange(CDataExchange* exchange) override;

private:
    void showValues();
    void showCounts();
    // A length edit's text taken, or refused with a beep and put back.
    void lengthTyped(int editId);

    VFormatSectionSheet& m_sheet;
    std::optional<VMultiColumnLayoutPageModel> m_model;
    std::array<CString, 4> m_texts;
    bool m_showing = false;
};
