#pragma once
// The subreport dialogs as the designer's host opens them: the Subreport
// Links dialog for a subreport object, and the Insert Subreport sheet for a
// section, given the host's report designers or its project's reports.
#include "automation/sections/SectionDesignerHost.h"
#include "designer/experts/VInsertSubreportPageModel.h"

#include <vector>

// The host's argument as the sheet lists it: an array of path strings
// (its project's reports) or of dispatch objects (its report designers,
// asked for "Name", and through "Designer" for "SaveReport"); an empty or
// error variant, or anything else, gives none. `reports` tells which.
void SubreportSourcesFromVariant(const VARIANT& argument, std::vector<InsertSubreportDesigner>& designers,
    std::vector<CString>& paths, bool& reports);

// The sheet modally over `document`: IDOK with `choice` filled, else
// IDCANCEL (nothing is left in the report).
int RunInsertSubreportSheet(HWND parent, RDReportDocument& document, const VARIANT& designers,
    InsertSubreportChoice& choice);

// Registers both with the designer's editor factory and host.
void RegisterSubreportExperts();
