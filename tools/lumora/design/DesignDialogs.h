#pragma once
// The designer dialogs `lumora design --dialog NAME` opens headless, one
// entry each: what it needs (a report, an object), how the drop-down ones
// start (with the mouse button already down), and the run itself, which
// opens the dialog on the session's driver and tells how it ended, what it
// chose and whether it changed the report.
#include "platform/user/MessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

class RDReportDocument;
class RDReportObject;
class HeadlessDesignSession;

struct DesignContext {
    // The report the dialog opens on; none when the command was given none.
    RDReportDocument* document = nullptr;
    // The object --object names in it; none when not given.
    RDReportObject* object = nullptr;
    // The edit steps --steps names (the `lumora history` form), read whole.
    std::string steps;
    // The field --field names for a dialog on a field's values; empty when not given.
    std::string field;
    // The group --group numbers (1 the outermost) for a dialog on one group; 0 when not given.
    int32_t group = 0;
    // The report file --file names for a dialog that takes one in; empty when not given.
    std::string file;
    // The page --page names for a dialog that opens on one of its pages; empty when not given.
    std::string page;
    // The parameter --name names for a dialog that edits one; empty when not given.
    std::string name;
    // The formula --formula names for the formula workshop; empty when not given.
    std::string formula;
    // The SQL expression field --sql names for the formula workshop; empty when not given.
    std::string sql;
};

struct DesignOutcome {
    // How the dialog ended: IDOK, IDCANCEL or another number.
    INT_PTR result = IDCANCEL;
    // What it chose, a line each, as the command prints them.
    std::vector<std::string> chosen;
    // The dialog changed the report, which is to be saved.
    bool changed = false;
};

struct DesignDialog {
    const char* name;
    // What the help says of it.
    const char* description;
    bool needsReport;
    bool takesObject;
    bool takesSteps;
    // Opened under a toolbar button with the left button already down:
    // the driver's first event is that press.
    bool buttonDown;
    // Runs the dialog; 0, or 1 after the failure was reported ("lumora: design: ...").
    int (*run)(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
    // Changes the report itself on OK, which is then opened for writing
    // (as it is for edit steps).
    bool changesReport = false;
    // Opens on the page --page names.
    bool takesPage = false;
};

// Every dialog, in the order the help lists them.
const std::vector<DesignDialog>& DesignDialogs();
// The dialog of that name; none for a name no dialog has.
const DesignDialog* FindDesignDialog(const std::string& name);
// "sample, undo-list", for the help and the error of an unknown name.
std::string DesignDialogNames();
