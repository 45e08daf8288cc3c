#pragma once
// The designer's report options and print date dialogs behind the report's
// designer methods, over the database dialogs the designer installs first,
// and its find dialog for the host's find requests.
#include "designer/database/DesignerDatabaseDialogs.h"

class DesignerOptionsDialogs : public DesignerDatabaseDialogs {
public:
};

// Installs them for the rest of the process; after the database dialogs,
// which it stands on.
void InstallDesignerOptionsDialogs();
