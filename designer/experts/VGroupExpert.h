#pragma once
// The "Group Expert" (template 16951): every group of the report at once,
// edited on the groups page it hosts in the place of the hidden frame
// 17422. The page grows with the dialog; OK, Cancel and Help keep to the
// bottom-right corner and the line above them widens. After OK the groups
// left become one "Change groups" command, made only when they differ from
// the report's in fields, order, options or layout flags.
#include "automation/designer/GroupWizardInfo.h"
#include "designer/experts/VRptWizGroupsPage.h"
#include "foundation/containers/CSDWordPairArray.h"
#include "widgets/resize/CSResizeDialog.h"

#include <memory>

class RDMultiGroupChangesCommand;
class RDReportDocument;

class VGroupExpert : public CSResizeDialog {
    DECLARE_DYNAMIC(VGroupExpert)
public:
    static constexpr UINT TemplateId = 16951;
    static constexpr int PageFrame = 17422;
    static constexpr int ButtonLine = 17707;

    // The entries and flags start as copies of the report's groups.
    VGroupExpert(RDReportDocument& document, CWnd* parent);
    ~VGroupExpert() override;

    BOOL OnInitDialog() override;

    // After OK: whether the groups left differ from the report's.
    bool hasChanges() const;
    // After OK: the command that makes the report's groups those left
    // (the caller's), or none without changes.
    RDMultiGroupChangesCommand* buildCommand() const;

    VRptWizGroupsPage* getPage() const { return m_page.get(); }
    const GroupWizardInfoList& getEntries() const { return m_entries; }
    const CSDWordPairArray& getFlags() const { return m_flags; }

private:
    RDReportDocument& m_document;
    GroupWizardInfoList m_entries;
    CSDWordPairArray m_flags;
    std::unique_ptr<VRptWizGroupsPage> m_page;
};

// Runs the expert on the document's report; after OK with changes the
// command to run (the caller's), else none.
RDMultiGroupChangesCommand* RunGroupExpert(RDReportDocument& document, CWnd* parent);
