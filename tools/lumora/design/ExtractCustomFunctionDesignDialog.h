#pragma once
// `lumora design REPORT --dialog extract-custom-function [--formula NAME]
// [--name NAME]`: Extract Custom Function from Formula on the report, on
// its formula --formula names (the tree's first without) with --name as
// the new function's name; on OK it prints the function's text, the
// formula's text and the undo step, and the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunExtractCustomFunctionDialog(const DesignContext& context, HeadlessDesignSession& session,
    DesignOutcome& outcome);
