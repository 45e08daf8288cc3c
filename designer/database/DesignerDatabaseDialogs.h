#pragma once
// The designer's own set datasource location dialog, server explorer and
// show SQL dialog behind the report's designer methods; the other dialogs
// of the seam keep their headless answers until the designer has them.
#include "automation/designer/DatabaseOptionsDialogs.h"

class DesignerDatabaseDialogs : public HeadlessDatabaseOptionsDialogs {
public:
    SetLocationOutcome runSetLocationDialog(HWND parent, RDReportDefinition& definition) override;
    // The log-on mode is the explorer's mode 2, with no report.
    uint32_t runDatabaseExplorer(HWND parent, RDReportDocument& document, int32_t mode) override;
    void runShowSQLQueryDialog(HWND parent, const CString& text) override;
    // The database expert (VDataExpertSheet).
    int runDataExpertSheet(HWND parent, RDReportDocument& document, int32_t mode, int32_t setupFlag) override;
};

// Installs them, and the explorer's properties dialog, for the rest of the
// process.
void InstallDesignerDatabaseDialogs();
