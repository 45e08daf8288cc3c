#pragma once
// What a dialog that offers "Browse" hands the field value browser, and the
// run of the browser. The browser lives above the format pages (the experts
// install it); until one is installed every run answers that nothing was
// chosen.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CWnd;
class RDFieldDefinition;
class RDReportDefinition;

// One value a browse read: its value type, its bytes in the report's
// representation of that type (a text as UTF-16 with its terminator) and
// its text as a list shows it.
struct BrowsedFieldValue {
    int32_t valueType = 255;
    std::vector<uint8_t> bytes;
    CString text;
};

struct FieldValueBrowseRequest {
    CWnd* owner = nullptr;
    // The report whose database the values are read from.
    RDReportDefinition* definition = nullptr;
    // The field browsed: database, formula and SQL-expression fields have
    // values to show; the others show none.
    RDFieldDefinition* field = nullptr;
    // The caller takes the chosen value: the list offers "&Paste Data"
    // beside "&Close". Without it the list is for looking only.
    bool wantValue = false;
    // The values only, for a dialog's own value lists: the browser reads
    // them into `values`, in the order of their values, and shows nothing.
    bool valuesOnly = false;
    std::vector<BrowsedFieldValue> values;

    // After a run that chose a value: its value type, its bytes in the
    // report's representation of that type (a text as UTF-16 with its
    // terminator) and its text as the list showed it.
    int32_t chosenValueType = 255;
    std::vector<uint8_t> chosenValue;
    CString chosenText;
    // Why no values could be shown: the reading's failure; 0 otherwise.
    uint32_t status = 0;
};

// Runs the browser on the request; nonzero when a value was chosen.
using FieldValueBrowser = int (*)(FieldValueBrowseRequest& request);
// Installs the browser (none: nothing is ever chosen); returns the one before.
FieldValueBrowser SetFieldValueBrowser(FieldValueBrowser browser);
// The installed browser's answer; 0 (nothing chosen) without one.
int BrowseFieldValuesFor(FieldValueBrowseRequest& request);
