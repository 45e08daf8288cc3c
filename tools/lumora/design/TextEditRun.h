#pragma once
// `lumora design REPORT --edit-text OBJECT`: the in-place text editor over
// one text object of the report, in a window of the object's size, run on
// the session's driver. Ctrl+Enter leaves with save: the edited text
// replaces the object's through one "Edit Text" command. Escape, closing
// the window or running out of steps leaves without save. Ctrl+T opens the
// designer host's "Text Format" sheet on the selection (on Paragraph when it
// lies in a string field, else on Font); what it sets goes into the editor
// and is saved with the rest.
#include "tools/lumora/design/DesignDialogs.h"

class RDTextObject;

// 0, or 1 after the failure of the command was reported.
int RunTextEditor(RDReportDocument& document, RDTextObject& object, DesignOutcome& outcome);
