#pragma once
// The section expert's Color page (template 16536): the background colour
// of the selected section, none or one chosen in the colour picker, and the
// colour's condition formula.
#include "designer/format/VBGColourPageModel.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/colours/CColourPicker.h"
#include "widgets/sheets/CSPropertyPage.h"

class VFormatSectionSheet;

class VBGColourPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VBGColourPage)
public:
    static constexpr UINT TemplateId = 16536;

    explicit VBGColourPage(VFormatSectionSheet& sheet);

    void loadEntry(RVSectionInfo& entry);
    void applyEntry(RVSectionInfo& entry);
    bool isModified() const { return m_model.isModified(); }
    VBGColourPageModel& model() { return m_model; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void showValues();

    VFormatSectionSheet& m_sheet;
    VBGColourPageModel m_model;
    RVSectionInfo* m_entry = nullptr;
    CColourPicker m_picker;
    CSImageButton m_formulaButton;
};
