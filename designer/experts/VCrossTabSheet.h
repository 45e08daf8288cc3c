#pragma once
// The cross-tab expert (template 16768): the tabs "Cross-Tab", "Style" and
// "Customize Style" over the expert's working description, OK, Cancel and
// Help. Each page reads the description when entered and writes it when
// left; Customize Style keeps the user while its alias or a value is
// refused. The expert never changes the report: its caller turns the
// description into one command on OK.
#include "designer/experts/VCrossTabLayoutPage.h"
#include "designer/experts/VCrossTabPage.h"
#include "designer/format/VCrossTabFmtPage.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>
#include <memory>

class CrossTabDescription;
class RDReportDefinition;

class VCrossTabSheet : public CSDialog {
    DECLARE_DYNAMIC(VCrossTabSheet)
public:
    static constexpr UINT TemplateId = 16768;
    static constexpr int TabControlId = 17183;
    static constexpr int HelpId = 57670;
    static constexpr uint32_t CustomStyle = 18;
    enum Page { CrossTabPage = 0, StylePage = 1, CustomizeStylePage = 2 };

    explicit VCrossTabSheet(CWnd* parent);

    VCrossTabPage& crossTabPage() { return m_crossTabPage; }
    VCrossTabFmtPage& stylePage() { return m_stylePage; }
    VCrossTabLayoutPage& layoutPage() { return m_layoutPage; }
    int getCurrentPage() const { return m_currentPage; }
    uint32_t getStyleIndex() const { return m_styleIndex; }
    void setStyleIndex(uint32_t index) { m_styleIndex = index; }
    bool isExisting() const { return m_isExisting; }
    void setExisting(bool existing) { m_isExisting = existing; }
    // The first failure of the Style page's apply; 0 when none.
    uint32_t getStyleStatus() const { return m_styleStatus; }

    // Leaves the current page for `target`; false while the current page
    // refuses to be left.
    bool changePage(int target);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Writes the current page into the description; false while the page
    // refuses its values.
    bool applyCurrentPage();
    CWnd* pageWindow(int page);
    void placePage(CWnd& page);

    VCrossTabPage m_crossTabPage;
    VCrossTabFmtPage m_stylePage;
    VCrossTabLayoutPage m_layoutPage;
    int m_currentPage = -1;
    RECT m_pageRect{0, 0, 0, 0};
    uint32_t m_styleIndex = CustomStyle;
    bool m_isExisting = true;
    bool m_initialized = false;
    uint32_t m_styleStatus = 0;
};

// Makes the expert over `description` for the report, on the custom style
// for an existing cross-tab and on the first style for a new one. The
// caller runs it and deletes it; none only when it cannot be made.
std::unique_ptr<VCrossTabSheet> CreateCrossTabExpert(CWnd* parentWindow, RDReportDefinition& reportDefinition,
    CrossTabDescription& description, bool isExisting);
// Registers the expert as the designer's cross-tab expert.
void RegisterCrossTabExpert();
