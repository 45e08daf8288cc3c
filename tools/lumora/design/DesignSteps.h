#pragma once
// The edit steps of `lumora design --steps FILE` (the `lumora history`
// form), run on the report before a dialog that may change it opens.
#include <string>

class RDReportDocument;

// Runs the steps, a line each; 0, or 1 after the failing line was reported
// ("--steps line N: ...", nothing saved).
int ApplyDesignSteps(RDReportDocument& document, const std::string& steps);
