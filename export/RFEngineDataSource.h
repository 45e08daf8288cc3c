#pragma once
// A data source of the data engine bound for routing: the report
// definition, the data source as formatting sees it, and the section
// formatter joined to the page loop, made on first use, which raises the
// report's events on the document. The page is the
// definition's margins on a letter sheet unless set. Removes from the
// document the format info made over it when it goes.
#include "export/RFRoutedDataSource.h"
#include "formatting/state/PFDocumentReportEvents.h"

#include <memory>

class DSDataSource;
class DSSubreportRunContext;
class PFDataSourceInstance;
class PFDefinitionStructure;
class PFPageLoopFormatter;
class PFSectionFormatter;
class RDReportDocument;

class RFEngineDataSource : public RFRoutedDataSource {
public:
    // A letter page, 8.5 by 11 inches, in twips.
    static constexpr int32_t LetterWidth = 12240;
    static constexpr int32_t LetterHeight = 15840;

    // Neither is owned; both outlive the binding.
    RFEngineDataSource(RDReportDocument& document, DSDataSource& dataSource);
    ~RFEngineDataSource() override;
    RFEngineDataSource(const RFEngineDataSource&) = delete;
    RFEngineDataSource& operator=(const RFEngineDataSource&) = delete;

    void setPageSize(SIZE size) { m_pageSize = size; }
    // Left, right, top, bottom in twips, instead of the definition's.
    void setPageMargins(const std::array<int32_t, 4>& margins);
    // Where the report's in-place subreports run; set before formatting.
    // Not owned.
    void setSubreportRunContext(DSSubreportRunContext* context) { m_runContext = context; }
    // Pages of one group of the data source (a drill-down view): its
    // `count` records from record `first` on at drill-down level `level`.
    // Set before formatting; a group starting outside the window is then
    // not found.
    void setRecordWindow(uint32_t first, uint32_t count, uint16_t level);

    void setCancelled(bool cancelled, bool children) override;
    bool isCancelled() const override;
    void setPromptOnCancel(bool prompt) override { m_promptOnCancel = prompt; }
    bool getPromptOnCancel() const override { return m_promptOnCancel; }
    bool checkCancel(bool prompt) override;
    void setHalted(bool halted) override;
    bool isHalted() const override;
    bool areReadStagesDone() const override;
    bool areAllStagesDone() const override;
    uint32_t getRecordsRead() const override;
    uint32_t getRecordsSelected() const override;
    bool findGroup(const DSGroupPath& path, uint32_t& firstRecord, uint16_t& level) override;
    uint32_t getGroupRecordOffset() const override { return 0; }
    uint32_t getRecordsSaved() const override;
    // The report's search formula on saved record `index`; 14596 without
    // one. A record past the last saved one passes nothing.
    [[nodiscard]] uint32_t testSearchFormula(uint32_t index, bool& passes) override;
    void getPageMargins(std::array<int32_t, 4>& margins) const override;
    SIZE getPageSize() const override { return m_pageSize; }
    bool needsTotalPageCount() const override;
    [[nodiscard]] uint32_t prepareFormatting() override;
    PFInstanceDataSource* getFormattingSource() override;
    PFPageLoop* getPageLoop(PFReportInstanceFormatInfo* formatInfo, CSPort* port) override;
    void* getDocumentContext() override { return nullptr; }
    uintptr_t getFormatInfoExtra() override;

    DSDataSource& getDataSource() const { return m_dataSource; }

private:
    RDReportDocument& m_document;
    DSDataSource& m_dataSource;
    // The page loop raises the report's events through it.
    PFDocumentReportEvents m_events;
    SIZE m_pageSize{LetterWidth, LetterHeight};
    std::array<int32_t, 4> m_margins{};
    bool m_marginsSet = false;
    bool m_promptOnCancel = true;
    std::unique_ptr<PFDefinitionStructure> m_structure;
    std::unique_ptr<PFDataSourceInstance> m_instance;
    DSSubreportRunContext* m_runContext = nullptr;
    bool m_windowed = false;
    uint32_t m_windowFirst = 0;
    uint32_t m_windowCount = 0;
    uint16_t m_windowLevel = 0;
    std::unique_ptr<PFSectionFormatter> m_sectionFormatter;
    std::unique_ptr<PFPageLoopFormatter> m_loop;
    PFReportInstanceFormatInfo* m_loopFormatInfo = nullptr;
    CSPort* m_loopPort = nullptr;
};
