#pragma once
// The designer's report options, options sheet and print date dialogs
// behind the report's designer methods, over the database dialogs the
// designer installs first, and its find dialog for the host's find requests.
#include "designer/database/DesignerDatabaseDialogs.h"

class DesignerOptionsDialogs : public DesignerDatabaseDialogs {
public:
    // The Report Options dialog; changed on OK, the database verified when
    // the date-time conversion changed, the data read again when another
    // option the data depends on did.
    ReportOptionsOutcome runReportOptionsDialog(HWND parent, RDReportDefinition& definition,
        RDReportDocument& document) override;
    // The designer's options sheet with the pages it names that the
    // designer has; on OK every page has stored its values.
    int runOptionsSheet(HWND parent, const DesignerOptionsSheet& sheet) override;
    // The Set Print Date and Time dialog over the model.
    int runSetReportDateDialog(VSetReportDateDialogModel& dialog) override;
};

// Installs them for the rest of the process; after the database dialogs,
// which it stands on.
void InstallDesignerOptionsDialogs();
