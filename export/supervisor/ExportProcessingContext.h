#pragma once
// A nested export stands for its subreport through this processing
// context while it runs: code that asks the router for the data context of
// what is being processed finds the nested job's record context.
#include "export/RFReportRouter.h"

class RFExportSupervisor;

class CMSubExportProcessingContext : public CMSubProcessingContext {
public:
    // The supervisor of the nested job; not owned.
    explicit CMSubExportProcessingContext(RFExportSupervisor* supervisor) : m_supervisor(supervisor) {}
    CMSubExportProcessingContext(const CMSubExportProcessingContext&) = delete;
    CMSubExportProcessingContext& operator=(const CMSubExportProcessingContext&) = delete;
    // The nested job's record context (a DSDataContext; none before the job
    // opens one).
    void* getDataContext() override;

private:
    RFExportSupervisor* m_supervisor = nullptr;
};
