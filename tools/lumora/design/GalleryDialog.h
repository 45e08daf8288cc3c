#pragma once
// `lumora design --dialog gallery`: the report gallery, which asks how a new
// report is to be made; on OK it prints the result (0 existing report, 2
// blank report, 4, 6 or 7 the standard, cross-tab or mailing-label expert
// of the report wizard) and what it stands for. The report wizard is not
// run: its request is answered with Cancel.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunGalleryDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
