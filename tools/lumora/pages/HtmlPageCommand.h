#pragma once
// `lumora html-page`: one page of a report as an HTML page, written through
// the page export bridge and its built-in HTML page writer from the page's
// encapsulated records.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& HtmlPageCommands();
