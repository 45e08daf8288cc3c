#pragma once
// The Specified Order page (template 16540) of the group options sheets:
// the ordered named groups, added by typing a value and Enter or with New,
// changed with Edit, removed with Delete and moved with the two arrows.
#include "designer/experts/VGroupOrderPageModel.h"
#include "widgets/buttons/CSFlatButton.h"
#include "widgets/sheets/CSPropertyPage.h"

class RDGroupOptions;
class RDReportDefinition;
class VGroupPropertySheet;

class VGroupOrderPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VGroupOrderPage)
public:
    static constexpr UINT TemplateId = 16540;
    static constexpr int ValueCombo = 17064;
    static constexpr int GroupList = 17065;
    static constexpr int NewButton = 16992;
    static constexpr int EditButton = 16991;
    static constexpr int DeleteButton = 16994;
    static constexpr int UpButton = 17069;
    static constexpr int DownButton = 17070;
    static constexpr int MaxValueLength = 255;

    VGroupOrderPage();

    void setup(VGroupPropertySheet* sheet, RDGroupOptions* record, RDReportDefinition* definition);
    void applyTo(RDGroupOptions& record) const { m_model.applyTo(record); }
    VGroupOrderPageModel& model() { return m_model; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void refresh();
    void fillList();
    void updateButtons();
    void reportCount();
    void valueEntered();
    void newGroup();
    void editGroup();
    void deleteGroup();
    void moveGroup(int32_t by);

    VGroupPropertySheet* m_sheet = nullptr;
    RDGroupOptions* m_record = nullptr;
    VGroupOrderPageModel m_model;
    CSFlatButton m_upButton;
    CSFlatButton m_downButton;
};
