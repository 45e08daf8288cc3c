#pragma once
// What an earlier wizard build of a report left, taken when the report is
// read back: the fields it showed with their display names, copies of its
// groups and report-level summaries, the objects it placed, its cross-tab,
// an OLAP report's grids and the subreport, and the texts of the report's
// two selection formulas. The builder takes away what the new run no longer
// wants.
#include "automation/designer/GroupWizardInfo.h"
#include "platform/mfc/core/CString.h"

#include <vector>

class RDReportDocument;
class RDReportObject;

struct ReportWizardState {
    struct ShownField {
        RDFieldDefinition* field = nullptr;
        CString displayName;
    };

    std::vector<ShownField> fields;
    GroupWizardInfoList groups;
    std::vector<SummaryWizardInfo> summaries;
    // The detail field objects with their headings, the summary objects,
    // and the others the build placed.
    std::vector<RDReportObject*> fieldObjects;
    std::vector<RDReportObject*> summaryObjects;
    std::vector<RDReportObject*> otherObjects;
    RDReportObject* crossTab = nullptr;
    // Kind 16: the OLAP grids the earlier build placed; a new build takes
    // out each one it shows the new view in.
    std::vector<RDReportObject*> olapGrids;
    RDReportDocument* subreportDocument = nullptr;
    CString recordSelectionText;
    CString groupSelectionText;
};
