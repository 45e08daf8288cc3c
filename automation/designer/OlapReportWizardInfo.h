#pragma once
// What the OLAP report flow hands the report builder beside the wizard's
// record: the cube the grids read, one dimension condition per OLAP
// dimension (a condition whose member fields are report fields ties that
// dimension to the groups on those fields; one with a member name slices
// every grid; one bound to a parameter goes into the record selection),
// how the grid lays the dimensions out, and the grid an earlier build made.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "platform/mfc/core/CString.h"

#include <vector>

class RDOlapCubeInfo;
class RDOlapGridObject;

struct OlapReportWizardInfo {
    OlapReportWizardInfo() = default;
    ~OlapReportWizardInfo() { conditions.destroyAll(); }
    OlapReportWizardInfo(const OlapReportWizardInfo&) = delete;
    OlapReportWizardInfo& operator=(const OlapReportWizardInfo&) = delete;

    // One of the report's cubes; the report's cube manager owns it.
    RDOlapCubeInfo* cube = nullptr;
    RDOlapGridQualifyDimConditionList conditions;
    // Dimension names, outermost first, of the grid's rows and columns; the
    // cube's other dimensions go to the slicer.
    std::vector<CString> rowDimensions;
    std::vector<CString> columnDimensions;
    RDOlapGridObject* previousGrid = nullptr;
};
