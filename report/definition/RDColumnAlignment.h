#pragma once
// The automatic column alignment that the report definition runs when it
// rebuilds the report's guidelines (rebuildGuidelines). The engine belongs
// to the editing commands, a higher subsystem, which installs it; until
// then rebuilding aligns nothing.
#include <cstdint>

class RDReportDocument;

namespace RDColumnAlignment {

// Page modes (page header, page footer): 0 leaves the page sections alone,
// 1 left, 2 centre, 3 right. Layout mode: 1 left, 3 right, any other
// value centre.
using Engine = int32_t (*)(RDReportDocument* document, int32_t pageHeaderMode, int32_t pageFooterMode,
    int32_t layoutMode);

// Installs `engine` (none uninstalls) and returns the previous one.
Engine install(Engine engine);

// Runs the installed engine on the document's report: 0 when there is no
// engine or the report gives it nothing to align, else 1.
int32_t run(RDReportDocument* document, int32_t pageHeaderMode, int32_t pageFooterMode, int32_t layoutMode);

} // namespace RDColumnAlignment
