#pragma once
// Installs the makers through which the report structure, which cannot
// include the formats, gets real object formats, borders and font and
// colour formats (new, from their records, from the legacy form). Called
// once at start-up, where the field manager's makers are installed.
void installObjectFormatMakers();
