#pragma once
// `lumora design --dialog options [--page NAME]`: the designer's options
// sheet on the option groups of the registry folder LUMORA_REGISTRY_DIR;
// on OK it prints the chief values the pages set and writes the groups and
// the default field formats back as the engine's shut-down does; Cancel
// writes nothing.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunOptionsSheetDesignDialog(const DesignContext& context, HeadlessDesignSession& session,
    DesignOutcome& outcome);
