#pragma once
// `lumora design REPORT --dialog document-properties`: the report's
// document properties sheet, editable, after the edit steps of --steps; on
// OK the summary texts it holds then, and the report saved when any of them
// or the preview switch changed (or steps ran).
#include "tools/lumora/design/DesignDialogs.h"

int RunDocumentPropertiesDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
