/*
 * Declares a page that holds the controls and leaves the naming rules to its model. The constants
 * are the dialog's control ids, used both to attach the controls and to tell their notifications
 * apart.
 */
#pragma once
// The Options page (template 22009) of the group options sheets: the
// customised group name and the two page-layout switches.
#include "designer/experts/RVGroupFieldCombo.h"
#include "designer/experts/RVGroupOptionsPageModel.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/sheets/CSPropertyPage.h"

class RDFieldManager;
class RDGroupOptions;
class VGroupPropertySheet;

class RVGroupOptionsPage : public CSPropertyPage {
    DECLARE_DYNAMIC(RVGroupOptionsPage)
public:
    static constexpr UINT TemplateId = 22009;
    static constexpr int CustomiseBox = 17273;
    static constexpr int ExistingFieldRadio = 17666;
    static constexpr int FormulaRadio = 17667;
    static constexpr int FieldCombo = 17123;
    static constexpr int FormulaButton = 16711;
    static constexpr int KeepTogetherBox = 17148;
    static constexpr int RepeatHeaderBox = 17054;

    RVGroupOptionsPage();

    // Call this before the window is created, since OnInitDialog takes the field list from the
    // sheet and the starting choice from the model.
    void setup(VGroupPropertySheet* sheet, RDGroupOptions* record, RDFieldManager* fieldManager);
    void setEnabled(bool enabled);
    void setLayoutShown(bool shown);
    // Gives 1 on success and 0 when the model could not produce a name for the chosen field.
    int32_t applyTo(RDGroupOptions& record) { return m_model.applyTo(record) ? 1 : 0; }

    RVGroupOptionsPageModel& model() { return m_model; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showEnabled();
    void showDependentControls();
    void check(int id, bool on);
    bool isChecked(int id);

    // May be null; the field combo box is then left unfilled.
    VGroupPropertySheet* m_sheet = nullptr;
    RVGroupOptionsPageModel m_model;
    RVGroupFieldCombo m_fieldCombo;
    CSImageButton m_formulaButton;
};
