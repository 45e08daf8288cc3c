#pragma once
// The Common page (template 16914) of the group options sheets: the field
// grouped on, the sort order and the condition; RVCrosstabGroupCommonPage
// is its cross-tab form, with row or column wording and, for date fields,
// which date of a period the cross-tab prints.
#include "designer/experts/RVGroupCommonPageModel.h"
#include "designer/experts/RVGroupFieldCombo.h"
#include "widgets/sheets/CSPropertyPage.h"

class RDGroupOptions;
class VGroupPropertySheet;

class RVGroupCommonPage : public CSPropertyPage {
    DECLARE_DYNAMIC(RVGroupCommonPage)
public:
    static constexpr UINT TemplateId = 16914;
    static constexpr int FieldCombo = 16927;
    static constexpr int SortOrderList = 16928;
    static constexpr int ConditionLabel = 17055;
    static constexpr int ConditionList = 17056;
    static constexpr int AnyChangeLabel = 16932;
    static constexpr int FieldTextLabel = 16929;
    static constexpr int ValueLabel = 16915;
    static constexpr int ValueList = 16913;

    RVGroupCommonPage();

    virtual void setSheet(VGroupPropertySheet* sheet, RDGroupOptions* record);
    virtual int32_t applyTo(RDGroupOptions& record);
    // A new selection in the field combo box.
    virtual void fieldChanged();

    RVGroupCommonPageModel& model() { return m_model; }
    const RVGroupFieldCombo& fieldCombo() const { return m_fieldCombo; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The labels and lists the chosen field's type shows.
    virtual void showFieldControls();
    void fillConditionList();
    void selectInList(int id, int32_t position);
    static int32_t listSelection(HWND list);

    VGroupPropertySheet* m_sheet = nullptr;
    RDGroupOptions* m_record = nullptr;
    RVGroupCommonPageModel m_model;
    RVGroupFieldCombo m_fieldCombo;
    bool m_showing = false;
};

class RVCrosstabGroupCommonPage : public RVGroupCommonPage {
    DECLARE_DYNAMIC(RVCrosstabGroupCommonPage)
public:
    RVCrosstabGroupCommonPage();

    void setRow(bool row) { m_row = row; }
    bool isRow() const { return m_row; }
    void setSheet(VGroupPropertySheet* sheet, RDGroupOptions* record) override;
    int32_t applyTo(RDGroupOptions& record) override;
    // A new selection in the value list.
    virtual void valueChoiceChanged();

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    void showFieldControls() override;

private:
    bool m_row = true;
};
