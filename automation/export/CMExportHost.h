#pragma once
// What an export asks of the host that shows the user interface: the
// Export dialog, the options of the libraries chosen in it, the progress of
// a job and the pages of a page export. The default answers as a host
// without a display would: the dialog confirmed with what it preselects,
// the libraries' options left at their own defaults, the progress dialog's
// model when the report displays progress, and the report's pages measured
// for its printer. A host installs its own (SetExportHost).
#include <cstdint>
#include <memory>
#include <vector>

class DSDataSource;
class DSSubreportRunContext;
class ExportPageSource;
class ExportProgressView;
class RDReportDocument;
class RFExportRouter;
class RXExportDialog;
struct CMExportJobOptions;
struct CMExportOptionRecord;
struct CMFoundExportLibraries;
struct ExportRecordWindow;

class CMExportHost {
public:
    virtual ~CMExportHost() = default;
    // The dialog after its OnInitDialog: the host selects in it and answers
    // true for OK, false for Cancel.
    virtual bool runExportDialog(RXExportDialog& dialog, const CMExportOptionRecord& record);
    // The chosen libraries ask for their options: each block in the
    // layouts of the option tables (CMExportJobTable.h), its texts added
    // to job.texts; an empty block for none. 0, or a status (14597 when
    // the user cancels).
    [[nodiscard]] virtual uint32_t promptForOptions(const CMFoundExportLibraries& chosen,
        const CMExportOptionRecord& record, CMExportJobOptions& job, std::vector<uint8_t>& formatBlock,
        std::vector<uint8_t>& destinationBlock);
    // Where the job of `router` shows its progress; none for no progress.
    virtual std::unique_ptr<ExportProgressView> makeProgressView(RFExportRouter& router, bool displayProgress);
    // The pages a page export of `dataSource` takes: of the records of
    // `window` alone when it is set (a drill-down view's).
    virtual std::unique_ptr<ExportPageSource> makePageSource(RDReportDocument& document, DSDataSource& dataSource,
        DSSubreportRunContext* subreports, const ExportRecordWindow& window);
};

// The host in use; SetExportHost installs another (null: the default) and
// answers the one before. The installed host must outlive its use.
CMExportHost& GetExportHost();
CMExportHost* SetExportHost(CMExportHost* host);
