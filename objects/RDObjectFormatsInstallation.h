#pragma once
// Installs the makers through which the report structure, which cannot
// include the formats, gets real object formats (new, from record 253,
// from the legacy form). Called once at start-up, where the field manager's
// makers are installed.
void installObjectFormatMakers();
