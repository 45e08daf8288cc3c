#pragma once
// The host's sections command: opens a report and prints every section as
// a host reaches it through IReport::Sections, in the report's order, one
// line a section: the name the collection knows it by ("RHa", "GH1a",
// "Db"), its Number (from 0), its height in twips, then each option that
// is set (Suppress, NewPageBefore ...), a background colour as
// BackColor=#RRGGBB and a CSS class as CssClass=NAME, separated by tabs.
// With --dispatch: each section's dispatch name and DISPID as the report's
// dynamic class information publishes them.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& SectionsCommands();
