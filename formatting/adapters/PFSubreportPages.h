#pragma once
// The run of an in-place subreport for one record of its main report, as
// page formatting asks it: the subreport's data source for that record's
// link values (found or made and read by the subreport runner), and the
// subreport's definition, data contexts, section formatter and page loop
// joined to a subreport page formatter that lays out its sub-page. The
// format info it makes in the subreport document goes with it.
//
//     PFSubreportPages run(*subDocument, *dataSource, port, true, runContext);
//     if (run.prepare() == 0)
//         status = run.getPageFormatter().formatSubreportObject(nullptr, false, space, false, false);
#include "formatting/adapters/PFDataSourceInstance.h"
#include "formatting/adapters/PFDefinitionStructure.h"
#include "formatting/subreport/PFSubRptPageFormatter.h"
#include "formatting/subreport/PFSubreportDataSource.h"
#include "formatting/subreport/PFSubreportInstance.h"

#include <cstdint>
#include <memory>

class CSPort;
class DSDataSource;
class DSSubreportRunContext;
class PFPageLoopFormatter;
class PFReportInstanceFormatInfo;
class PFSectionFormatter;
class RDReportDocument;

class PFSubreportPages final : public PFSubreportInstance, public PFSubreportDataSource {
public:
    // None of the references is owned; the run context (none: nested
    // subreports do not run) serves the subreport's own subreports.
    PFSubreportPages(RDReportDocument& document, DSDataSource& dataSource, CSPort* port, bool canBreak,
        DSSubreportRunContext* runContext);
    ~PFSubreportPages() override;
    PFSubreportPages(const PFSubreportPages&) = delete;
    PFSubreportPages& operator=(const PFSubreportPages&) = delete;

    // Makes the format info and the formatters. 29834 with the cause when
    // the format info cannot be set up; 14596 without a definition; 14594.
    [[nodiscard]] uint32_t prepare();

    // ---- PFSubreportInstance ----
    PFSubRptPageFormatter& getPageFormatter() override { return *m_formatter; }
    bool hasData() const override;
    DSDataSource* getDataSource() const override { return &m_dataSource; }

    // ---- PFSubreportDataSource ----
    // The runner checked the data source against its report already.
    [[nodiscard]] uint32_t checkForDataSourceChanges() override { return 0; }
    bool areReadStagesDone() const override;
    void setPromptOnCancel(bool prompt) override;
    void setReadingForSubreport(bool reading) override { m_reading = reading; }
    [[nodiscard]] uint32_t readAllRecords(PFFormatterProgressSink* sink) override;
    bool isCancelled() const override;
    void finishSubreportData() override {}
    void invalidate(bool deleteSaved) override;

private:
    RDReportDocument& m_document;
    DSDataSource& m_dataSource;
    CSPort* m_port;
    bool m_canBreak;
    bool m_reading = false;
    DSSubreportRunContext* m_runContext;
    std::unique_ptr<PFDefinitionStructure> m_structure;
    std::unique_ptr<PFDataSourceInstance> m_instance;
    PFReportInstanceFormatInfo* m_formatInfo = nullptr;
    std::unique_ptr<PFSectionFormatter> m_sectionFormatter;
    std::unique_ptr<PFPageLoopFormatter> m_loop;
    std::unique_ptr<PFSubRptPageFormatter> m_formatter;
};
