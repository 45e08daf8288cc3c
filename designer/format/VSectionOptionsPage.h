#pragma once
// The section expert's Common page (template 16454): a check box per
// option of the selected entry, each enabled where its option applies, and
// the formula buttons of the options that take a condition formula. The
// values live in the page's model, which the sheet loads from an entry and
// applies back to it.
#include "designer/format/VSectionOptionsPageModel.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <array>

class RDFieldManager;
class VFormatSectionSheet;

class VSectionOptionsPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VSectionOptionsPage)
public:
    static constexpr UINT TemplateId = 16454;

    explicit VSectionOptionsPage(VFormatSectionSheet& sheet);

    void loadEntry(RVSectionInfo& entry);
    void applyEntry(RVSectionInfo& entry);
    bool isModified() const { return m_model.isModified(); }
    VSectionOptionsPageModel& model() { return m_model; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    // The boxes, their states and the formula buttons as the model has them.
    void showValues();

    VFormatSectionSheet& m_sheet;
    VSectionOptionsPageModel m_model;
    std::array<CSImageButton, 8> m_formulaButtons;
};
