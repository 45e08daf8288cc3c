#pragma once
// The base of the designer's resizable wizards that build or change a
// report (the report wizard): the target document, the wizard's record,
// the document a new report is made under, the pages it owns, the number
// of tables the report had when the wizard was set up, and whether the
// Link page is wanted. Pages move to one another by their page identifier,
// which a page that stands in for another shares with it.
#include "platform/mfc/core/CString.h"
#include "widgets/resize/CSResizePropSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class RDReportDocument;
class VWizardPage;
struct ReportWizardInfo;

class VWizardSheet : public CSResizePropSheet {
    DECLARE_DYNAMIC(VWizardSheet)
public:
    // Told of the page in front each time a person leaves it (Next, Back,
    // Finish or Cancel), before it stores its values: what a host that
    // draws the pages of a run hooks on. None by default.
    using PageLeaveObserver = std::function<void(VWizardSheet& sheet, VWizardPage& page)>;
    static PageLeaveObserver setPageLeaveObserver(PageLeaveObserver observer);
    void notifyPageLeft(VWizardPage& page);

    // The sheet ids of the wizard buttons.
    static constexpr int BackButton = 0x3023;
    static constexpr int NextButton = 0x3024;
    static constexpr int FinishButton = 0x3025;

    VWizardSheet(UINT captionId, CWnd* parent, HBITMAP watermark, HBITMAP header);
    ~VWizardSheet() override;

    // The header icon of the page in front; 0 hides it.
    virtual void setHeaderIcon(UINT bitmapId);
    // Keeps the three; a document is needed (the new report is made by the
    // caller, or under the parent document). Reads the page margins into
    // the info, records the number of tables and adds the pages. 0, 14594
    // when no document can be made, 14596 when the definition has a
    // database but no field manager.
    virtual uint32_t setup(RDReportDocument* document, int16_t flag, ReportWizardInfo* info);
    // An optional behaviour of the database pages; none here.
    virtual int16_t queryOptionalBehaviour() const { return 0; }
    // Runs when the wizard is finished, after the page in front stored its values.
    virtual void finishHook() {}
    // After a Cancel: the tables the pages added to the report's database
    // since setup are taken out again, last first.
    void rollBackTables();
    // Makes the pages of the wizard and adds them to the sheet.
    virtual uint32_t addPages() = 0;
    virtual bool isLinkPageWanted() const { return m_linkPageWanted; }
    virtual void wantLinkPage() { m_linkPageWanted = true; }
    virtual void doNotWantLinkPage() { m_linkPageWanted = false; }

    RDReportDocument* getDocument() const { return m_document; }
    RDReportDocument* getParentDocument() const { return m_parentDocument; }
    void setParentDocument(RDReportDocument* document) { m_parentDocument = document; }
    ReportWizardInfo* getInfo() const { return m_info; }
    int16_t getSetupFlag() const { return m_setupFlag; }
    // The number of tables of the target document's database, now; 0 without a database.
    int32_t countTables() const;
    bool hasDatabase() const;
    int32_t getTablesAtSetup() const { return m_tablesAtSetup; }
    UINT getHeaderIcon() const { return m_headerIcon; }

    // The page in front as the sheet opens came up before the sheet's
    // window was attached: its buttons are set here. With no focus
    // anywhere, Next takes it.
    BOOL OnInitDialog() override;

    int getWizardPageCount() const { return static_cast<int>(m_pages.size()); }
    VWizardPage* getWizardPage(int index) const;
    // The page of that identifier; none when the wizard has no such page.
    VWizardPage* findWizardPage(UINT pageId) const;
    // Brings the page of that identifier to front; false when there is none or it refused.
    bool activateWizardPage(UINT pageId);

protected:
    // Takes the page and adds it to the sheet.
    void appendPage(std::unique_ptr<VWizardPage> page);

    RDReportDocument* m_document = nullptr;
    RDReportDocument* m_parentDocument = nullptr;
    ReportWizardInfo* m_info = nullptr;
    int16_t m_setupFlag = 0;
    int32_t m_tablesAtSetup = 0;
    std::vector<CString> m_aliasesAtSetup;
    bool m_linkPageWanted = true;
    UINT m_headerIcon = 0;

private:
    std::vector<std::unique_ptr<VWizardPage>> m_pages;
};
