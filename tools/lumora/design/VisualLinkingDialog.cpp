/*
 * Hands the run to the database expert, opened on page 1.
 */
#include "tools/lumora/design/VisualLinkingDialog.h"

#include "tools/lumora/design/DatabaseExpertDialog.h"

int RunVisualLinkingDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    return RunDatabaseExpertOnPage(context, outcome, 1);
}
