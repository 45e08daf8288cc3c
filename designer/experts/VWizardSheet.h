#pragma once
// The base of the designer's resizable wizards that build or change a
// report (the report wizard): the target document, the wizard's record,
// the document a new report is made under, the pages it owns, the number
// of tables the report had when the wizard was set up, and whether the
// Link page is wanted. Pages move to one another by their page identifier,
// which a page that stands in for another shares with it.
#include "database/parameters/DBPromptingVarInfo.h"
#include "designer/experts/VRemovedObjectKeeper.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "widgets/resize/CSResizePropSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DBDataInterface;
class RDReportDocument;
class VWizardPage;
struct IQELink;
struct IQETable;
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
    // "Your current link configuration contains multiple starting points..." under "Visual Linking".
    static constexpr UINT MultipleStartsText = 24344;
    static constexpr UINT MultipleStartsCaption = 16695;

    VWizardSheet(UINT captionId, CWnd* parent, HBITMAP watermark, HBITMAP header);
    ~VWizardSheet() override;

    // The header icon of the page in front; 0 hides it.
    virtual void setHeaderIcon(UINT bitmapId);
    // Keeps the three; a document is needed (the new report is made by the
    // caller, or under the parent document). Reads the page margins into
    // the info (a sheet run on a report, as the database expert is, has
    // none), records the number of tables and adds the pages. 0, 14594
    // when no document can be made, 14596 without a document or info, or
    // when the definition has a database but no field manager.
    virtual uint32_t setup(RDReportDocument* document, int16_t flag, ReportWizardInfo* info);
    // An optional behaviour of the database pages; none here.
    virtual int16_t queryOptionalBehaviour() const { return 0; }
    // The database pages are there to rename the report's tables; not here.
    virtual int16_t isAliasEditMode() const { return 0; }
    // The Link page comes in at two top-level tables and goes at one; a
    // sheet with a Link page makes and takes it (the page at index 1).
    virtual void addLinkPage() {}
    virtual void removeLinkPage() {}
    VWizardPage* getLinkPage() const;
    bool isLinkPagePresent() const { return m_linkPagePresent; }
    // The pages tell the sheet of every change of the report's table set:
    // the top-level tables are counted again and the Link page comes or
    // goes. Tables added (`keepLinkPending` false) leave links for the Link
    // page to make when it is shown next.
    void onTablesChanged(bool keepLinkPending);
    bool haveTablesChanged() const { return m_tablesChanged; }
    bool haveLinksBeenSeen() const { return m_linksSeen; }
    // The Link page in front: the table set is seen with its links.
    void linksShown();
    // As the sheet closes with the Link page present: more than one
    // starting point among the links is shown as a warning unless the
    // database options allow it.
    void applyLinksOnClose();
    // The tables of the report's database that no link leads to.
    static int32_t countLinkStartingPoints(const DBDataInterface& data);
    // The tables of the report's database that are no part of another; 0 without a database.
    int32_t countTopLevelTables() const;
    static bool isTopLevelTable(const DBDataInterface& data, int32_t index);
    // The report's database; none without a document or database.
    DBDataInterface* getDataInterface() const;
    // Runs when the wizard is finished, after the page in front stored its values.
    virtual void finishHook() {}
    // After a Cancel: the tables added since setup are taken out again and
    // those taken out put back at their places, known by their engine
    // objects (so a table renamed meanwhile stays as it is), and the links
    // made again as they were at setup, with the parameter groups the
    // removals took; then the report objects that went with a table's
    // fields are put back in their places.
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
    // Takes the page at `index` out of the sheet and deletes it, its window first.
    void deletePage(int index);

    RDReportDocument* m_document = nullptr;
    RDReportDocument* m_parentDocument = nullptr;
    ReportWizardInfo* m_info = nullptr;
    int16_t m_setupFlag = 0;
    int32_t m_tablesAtSetup = 0;
    bool m_linkPageWanted = true;
    UINT m_headerIcon = 0;
    int32_t m_topLevelTables = 0;
    bool m_linkPagePresent = false;
    bool m_tablesChanged = false;
    bool m_linksSeen = false;

private:
    std::vector<std::unique_ptr<VWizardPage>> m_pages;
    // Held, so that no table made later can have the address of one of these.
    std::vector<ComPtr<IQETable>> m_setupTables;
    std::vector<ComPtr<IQELink>> m_setupLinks;
    // The parameter groups at setup (a command table's removal takes its own).
    std::vector<DBPromptingVarGroupCopy> m_setupGroups;
    // The report objects taken out since setup.
    VRemovedObjectKeeper m_removedObjects;
};
