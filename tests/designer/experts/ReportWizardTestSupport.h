#pragma once
// What the report wizard tests share: a copy of the customer-orders sample
// (customers and orders) opened as the designer opens it, with as many of
// its tables kept as a test asks for; the wizard run headless on the
// driver's steps; and probe pages that stand for any page, writing into a
// log the page each time it comes to front ("Fields") and each time it
// stores its values ("store Fields"), and on request the buttons a person
// saw on it then.
#include "automation/designer/ReportWizardInfo.h"
#include "database/interface/DBDataInterface.h"
#include "database/interface/DBHostTables.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VReportWizardPageRegistry.h"
#include "designer/experts/VRptWizStandInPage.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"
#include "tests/designer/experts/SubreportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace reportwizardtest {

// The sheet's buttons, as a person clicks them.
constexpr int BackButton = 0x3023;
constexpr int NextButton = 0x3024;
constexpr int FinishButton = 0x3025;
constexpr int CancelButton = 2;

class ProbePage : public VReportWizardPage {
public:
    // `buttons`, when set, gets the page's title and the wizard buttons
    // enabled as the page is left ("B", "N", "F", or "-" each).
    ProbePage(VReportWizardDlg& sheet, UINT pageId, std::vector<std::string>& log,
        std::vector<std::string>*& buttons)
        : VReportWizardPage(sheet, VRptWizStandInPage::TemplateId, pageId), m_log(log), m_buttons(buttons)
    {
    }
    void store() override
    {
        m_log.push_back("store " + m_strHeaderTitle.ToUtf8());
        if (m_buttons) {
            std::string line = m_strHeaderTitle.ToUtf8() + " ";
            for (const auto& [id, letter] : {std::pair{reportwizardtest::BackButton, 'B'}, {reportwizardtest::NextButton, 'N'}, {reportwizardtest::FinishButton, 'F'}})
                line += ::IsWindowEnabled(getSheet().GetDlgItem(id)) ? letter : '-';
            m_buttons->push_back(line);
        }
    }
    BOOL OnSetActive() override
    {
        if (!VReportWizardPage::OnSetActive())
            return FALSE;
        m_log.push_back(m_strHeaderTitle.ToUtf8());
        return TRUE;
    }

private:
    std::vector<std::string>& m_log;
    std::vector<std::string>*& m_buttons;
};

class ReportWizardTest : public subreporttest::SubreportTest {
protected:
    DBDataInterface& data() const
    {
        return *dynamic_cast<DBDataInterface*>(main->getReportDefinition()->getDataInterface());
    }
    // Gives the report `count` tables: the sample's own first, then
    // orders and employees of the sample database.
    void setTables(int32_t count)
    {
        while (data().getNumberOfTables() > count)
            ASSERT_EQ(data().removeTableByAlias(data().getTableAlias(data().getNumberOfTables() - 1)), 0u);
        for (const char16_t* table : {u"orders", u"employees"}) {
            if (data().getNumberOfTables() >= count || data().findTableByAlias(table))
                continue;
            DBHostTableRequest request;
            MakeFileTableRequest(CString::FromUtf8(LUMORA_SAMPLE_DATABASE), table, request);
            ASSERT_EQ(AddHostTable(data(), request), 0u);
        }
        ASSERT_EQ(data().getNumberOfTables(), count);
    }
    // Every page of every kind is a probe writing into `log`.
    void probeEveryPage()
    {
        for (int32_t kind : {ReportWizardInfo::StandardKind, ReportWizardInfo::CrossTabKind,
                 ReportWizardInfo::MailingLabelKind}) {
            for (UINT pageId : VReportWizardFlow::pagesOfKind(kind)) {
                if (probed(pageId))
                    continue;
                m_probes.push_back(std::make_unique<VReportWizardPageRegistry::Scope>(pageId,
                    [this, pageId](VReportWizardDlg& sheet) {
                        return std::make_unique<ProbePage>(sheet, pageId, log, buttonLog);
                    }));
                m_probedIds.push_back(pageId);
            }
        }
    }
    std::unique_ptr<ReportWizardInfo> newInfo()
    {
        auto info = std::make_unique<ReportWizardInfo>();
        info->document = main.get();
        return info;
    }
    // Runs the wizard of `kind` on the steps; RunReportWizard's answer.
    int16_t run(int32_t kind, ReportWizardInfo& info, const std::string& steps, HWND parent = nullptr)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const int16_t result = RunReportWizard(parent, kind, info, nullptr);
        SetEventSource(previous);
        return result;
    }
    static std::string click(int id) { return "click " + std::to_string(id) + "\n"; }

    std::vector<std::string> log;
    std::vector<std::string>* buttonLog = nullptr;

private:
    bool probed(UINT pageId) const
    {
        for (UINT id : m_probedIds) {
            if (id == pageId)
                return true;
        }
        return false;
    }

    std::vector<std::unique_ptr<VReportWizardPageRegistry::Scope>> m_probes;
    std::vector<UINT> m_probedIds;
};

} // namespace reportwizardtest
