#pragma once
// The Others page (template 16539) of the group options sheets: what
// becomes of the records in no named group.
#include "designer/experts/VGroupOthersPageModel.h"
#include "widgets/sheets/CSPropertyPage.h"

class VGroupOthersPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VGroupOthersPage)
public:
    static constexpr UINT TemplateId = 16539;
    static constexpr int DiscardRadio = 17059;
    static constexpr int TogetherRadio = 17060;
    static constexpr int NameEdit = 17061;
    static constexpr int OwnGroupsRadio = 17062;

    VGroupOthersPage();

    void load(const RDGroupOptions& record) { m_model.load(record); }
    void applyTo(RDGroupOptions& record) const { m_model.applyTo(record); }
    VGroupOthersPageModel& model() { return m_model; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showChoice();

    VGroupOthersPageModel m_model;
    bool m_showing = false;
};
