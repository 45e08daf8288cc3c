#pragma once
// Renames an alert in the formulas that ask about it: the name argument of
// IsAlertEnabled, IsAlertTriggered and AlertMessage, when it is the old
// name, becomes the new name as a string literal.
#include "formula/renamers/FLRenamer.h"

class RDReportAlert;

class FLAlertRenamer : public FLRenamer {
public:
    // Takes a reference on `alert` (not null), whose name is the old name.
    FLAlertRenamer(const CString& newName, RDReportAlert* alert, FLFormulaInterface* environment);
    ~FLAlertRenamer() override;

    // Only a compiled formula field that refers to the alert is rewritten.
    void renameOne() override;

private:
    RDReportAlert* m_alert;
};
