#pragma once
// What a format page hands the formula workshop when one of its
// conditional-formula buttons is clicked, and the run of the workshop. The
// workshop itself lives above the format pages and installs itself as the
// host of these runs; until a host is installed every run answers Cancel.
#include <cstdint>

class CWnd;
class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDReportObject;

struct FormatFormulaRequest {
    // The formula edited (none for a new one); after an OK run the formula
    // the workshop leaves, with one use of it handed to the caller.
    RDFormulaFieldDefinition* formula = nullptr;
    RDFieldManager* fieldManager = nullptr;
    CWnd* owner = nullptr;
    // The named values the workshop offers and the formatting option's
    // attribute id in the format-formula attribute table.
    int32_t valueKind = 0;
    int32_t attributeId = 0;
    RDFieldDefinition* field = nullptr;
    RDReportObject* object = nullptr;
    // The formula applies to a selection of several objects.
    bool multiple = false;
};

// Runs the workshop on the request; nonzero when the user ended it with OK.
using FormulaWorkshopRunner = int (*)(FormatFormulaRequest& request);
// Installs the workshop (none: every run answers Cancel); returns the one before.
FormulaWorkshopRunner SetFormulaWorkshopRunner(FormulaWorkshopRunner runner);
// The installed workshop's answer; 0 (Cancel) without one.
int RunFormulaWorkshop(FormatFormulaRequest& request);
