#pragma once
// `lumora render --format epf|html`: a page rendered for a host that shows
// pages itself, as an automation host asks for it: the page engine's page
// generator of the whole report, its page N rendered by IPage.
#include "tools/lumora/host/HostCommand.h"

#include <cstdint>
#include <string>

// Page `page` of REPORT (operand 0) as `format` ("epf" or "html") into OUT
// (operand 1); the exit code.
int RenderPageAs(const CommandArguments& arguments, const std::string& format, int32_t page);
