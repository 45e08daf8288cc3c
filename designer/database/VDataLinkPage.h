#pragma once
// The database expert's Links page (template 19310): there while the
// report has two or more top-level tables. It lists the links between the
// report's tables; Link joins each pair of top-level tables on the fields
// of the same name and value type (memo and blob fields never), Clear
// Links takes out every link between top-level tables (links of a table
// that is part of another stay), Delete Link those between the two tables
// of the selected link. Shown after tables were added, it links them by
// name when the database options ask for smart linking and the links do
// not yet join the tables into one structure.
#include "designer/database/BoldHeading.h"
#include "designer/experts/VWizardPage.h"

#include <cstdint>

class DBDataInterface;

class VDataLinkPage : public VWizardPage {
    DECLARE_DYNAMIC(VDataLinkPage)
public:
    static constexpr UINT TemplateId = 19310;
    static constexpr UINT CaptionId = 16793;
    static constexpr UINT HeaderBitmapId = 19322;
    static constexpr int Heading = 19311;
    static constexpr int Explanation = 1117;
    static constexpr int LinkList = 19312;
    static constexpr int LinkButton = 19313;
    static constexpr int ClearButton = 19314;
    static constexpr int DeleteButton = 19315;

    explicit VDataLinkPage(VWizardSheet& sheet);

    void setAutoLinkPending() override { m_autoLinkPending = true; }
    bool isAutoLinkPending() const { return m_autoLinkPending; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The pairs of top-level tables linked on their fields of the same name
    // and value type; a pair of fields already linked is kept as it is.
    uint32_t linkByName();
    uint32_t clearLinks();
    uint32_t deleteSelectedLinks();

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    DBDataInterface* data() const;
    void fillLinks();
    void updateButtons();
    // Runs the change and shows its failure; the list follows the report.
    void change(uint32_t status);

    bool m_autoLinkPending = false;
    BoldHeading m_heading;
};
