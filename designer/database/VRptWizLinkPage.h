#pragma once
// The report wizard's Link page (template 19205): the links of the
// report's tables, one a line; tables added since it was last shown are
// linked by name as the database expert's Links page links them. Leaving it forward checks the links: more
// than one starting point (tables no link leads to) is shown as a warning,
// as the engine does not generally read such a database. Back leaves it
// without that check.
#include "designer/experts/VReportWizardPage.h"

#include <cstdint>

class DBDataInterface;

class VRptWizLinkPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizLinkPage)
public:
    static constexpr UINT TemplateId = 19205;
    static constexpr int LinkList = 17131;
    // "Your current link configuration contains multiple starting points..." under "Visual Linking".
    static constexpr UINT MultipleStartsText = 24344;
    static constexpr UINT MultipleStartsCaption = 16695;

    explicit VRptWizLinkPage(VReportWizardDlg& sheet);

    void setAutoLinkPending() override { m_autoLinkPending = true; }
    BOOL OnSetActive() override;
    // The multiple-starting-points warning, when the sheet wants the Link page.
    void store() override;
    UINT wizardNext() override;
    UINT wizardBack() override;
    // The tables no link leads to.
    int32_t countStartingPoints() const;

private:
    DBDataInterface* data() const;
    void fillLinks();

    bool m_autoLinkPending = false;
};

// Registers the Data and Link pages for their page identifiers.
void RegisterReportWizardDataPages();
