#pragma once
// The lasting formatting state of one report instance (the main report, or
// one instance of a subreport told apart by its data source and context
// key): its page-start records, the cache of formatted pages, the
// drill-down override and the memory blocks the encapsulated-page writer
// keeps per object. Page formatters live for one request; everything that
// must outlive it is here. The document knows it through its format-info
// seam; InstallReportInstanceFormatInfos puts its maker in place.
#include "formatting/pages/PFPreviewPicture.h"
#include "formatting/state/PFReportFormatInfo.h"
#include "foundation/containers/CSMapPtrToPtr.h"
#include "report/document/PFFormatInfo.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class PFFormattedPage;
class PFFormattedPageManager;
class PFInstanceDataSource;
class PFPageStartInfo;
class PFPageStartInfoManager;
class RDAreaPair;
class RDSection;
struct PFLineAndBoxModel;

// Sections of the area pairs at the drilled-down level, and of the level
// just below it, are shown where drill-down would hide them.
class PFOverrideShowAreasInfo {
public:
    // Stores the area pair's level in a report of `groupCount` groups; on
    // follows `on` unless the level is 0.
    void set(const RDAreaPair& areaPair, int32_t groupCount, bool on) { setLevel(areaLevel(areaPair, groupCount), on); }
    void setLevel(int32_t level, bool on);
    bool shows(const RDAreaPair& areaPair, int32_t groupCount) const;
    bool isOn() const { return m_on != 0; }
    int32_t getLevel() const { return m_level; }

    // 0 for the report area pair, the group's number for a group, the
    // group count + 1 for the details (the page area pair counts as 0).
    static int32_t areaLevel(const RDAreaPair& areaPair, int32_t groupCount);

private:
    uint16_t m_on = 0;
    int32_t m_level = 0;
};

class PFReportInstanceFormatInfo : public PFFormatInfo, public PFPreviewPictureTaker {
public:
    // `extra` carries the instance's data source (a PFInstanceDataSource*,
    // none for a document without data).
    PFReportInstanceFormatInfo(RDReportDocument* document, int32_t kind, CSObject* key, uintptr_t extra);
    // Frees the encapsulation blocks and releases the records and pages.
    ~PFReportInstanceFormatInfo() override;

    // The first page-start record (page 1), the page cache and the
    // override at the data source's drill-down level. 29806 with 14594
    // when memory runs out.
    [[nodiscard]] uint32_t initialise() override;
    // Every page formatted again from page 1.
    void invalidate(bool regenerate) override;

    // ---- the preview picture ----
    // A report of its own (no subreport) that saves a preview picture and
    // has printer information wants one, framed by its page margins.
    bool wantsPreviewPicture(PFPreviewFrame& frame) override;
    // The document keeps it.
    void takePreviewPicture(HBITMAP picture) override;

    PFInstanceDataSource* getDataSource() const { return m_dataSource; }
    void setDataSource(PFInstanceDataSource* source) { m_dataSource = source; }

    // ---- page-start records ----
    [[nodiscard]] uint32_t findPageStartInfo(uint32_t pageNumber, PFPageStartInfo*& state);
    [[nodiscard]] uint32_t addPageStartInfo(PFPageStartInfo* state);
    // Frees the encapsulation blocks, starts a new formatting pass at the
    // next page 1 when `pageNumber` is below 3, and drops the records of
    // `pageNumber` and later.
    void restartPageStartsFrom(uint32_t pageNumber);
    bool isLastPageKnown() const;
    uint32_t getLastStartedPageNumber() const;
    PFPageStartInfo* getLastPageStartInfo() const;
    [[nodiscard]] uint32_t fixUpRunTotals();
    bool isRunTotalFixUpDone() const;
    // The pages formatted so far: the last record's page when it is the
    // last page, else the one before (the last record then starts a page
    // not formatted yet).
    uint32_t getFormattedPageCount() const;
    uint32_t getRecordCountThroughLastPage();
    PFPageStartInfoManager* getPageStarts() const { return m_pageStarts.get(); }

    // ---- pages ----
    // The cached page; none.
    [[nodiscard]] uint32_t lookupPage(uint32_t pageNumber, PFFormattedPage*& page);
    void addFormattedPage(PFFormattedPage* page);
    void dropPagesFrom(uint32_t pageNumber);
    // The cached page when it can be used as it is: not formatted with a
    // provisional total (unless those are accepted), holding nothing to
    // refresh (unless refresh pages are kept), and in the alternate content
    // mode when that is required. A page that cannot be used is dropped
    // with every later page, and none is answered.
    [[nodiscard]] uint32_t getCachedPage(uint32_t pageNumber, PFFormattedPage*& page, bool keepRefreshPages,
        bool acceptProvisionalTotals, bool requireAlternateContent);
    // Frees the encapsulation blocks, drops the pages of `pageNumber` and
    // later, from page 1 stamps the print date and time on a root document
    // that has none, and throws the section and object infos away.
    void restartFromPage(uint32_t pageNumber);

    // ---- formatting passes ----
    bool isNewPassOnFirstPage() const { return m_newPassOnFirstPage != 0; }
    // When a new pass is due at page 1: clears the flag and has the data
    // source start it. Whether it did.
    bool startNewPassIfDue();

    // ---- drill-down override ----
    bool overrideShows(const RDAreaPair& areaPair) const;
    void setOverrideShowAreas(const RDAreaPair& areaPair, bool on);
    const PFOverrideShowAreasInfo* getOverrideShowAreas() const { return m_override.get(); }

    PFReportFormatInfo& getReportFormatInfo() { return m_reportFormatInfo; }

    // The groups of the document's report; 0 without a definition.
    int32_t getGroupCount() const;

    // ---- encapsulation blocks ----
    // Values are global memory blocks, freed when the map is emptied.
    CSMapPtrToPtr& getEncapsulationBlocks() { return m_encapsulationBlocks; }
    void freeEncapsulationBlocks();

private:
    // The report's lines and boxes and its section order as they are now,
    // for the pages about to be handed out: an edit may have added or
    // deleted one since the last page.
    void refreshLinesAndBoxes();

    PFInstanceDataSource* m_dataSource;
    std::unique_ptr<PFPageStartInfoManager> m_pageStarts;
    std::unique_ptr<PFFormattedPageManager> m_pages;
    std::unique_ptr<PFLineAndBoxModel> m_linesAndBoxes;
    std::unordered_map<const RDSection*, int32_t> m_sectionOrder;
    std::unique_ptr<PFOverrideShowAreasInfo> m_override;
    PFReportFormatInfo m_reportFormatInfo;
    uint16_t m_newPassOnFirstPage = 1;
    CSMapPtrToPtr m_encapsulationBlocks{10};
};

// The document makes its format infos as PFReportInstanceFormatInfo from
// now on; the maker installed before.
PFFormatInfo::Maker InstallReportInstanceFormatInfos();
