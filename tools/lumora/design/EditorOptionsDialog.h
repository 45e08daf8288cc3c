#pragma once
// `lumora design --dialog editor-options`: the Editors options page alone
// in an "Options" sheet, on the "Formula Workshop" options; on OK it prints
// the font, size, tab size, the system-colour switch and each element's
// colours as the page leaves them in the options.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunEditorOptionsDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
