#pragma once
// `lumora render --format epf|html`: a page rendered for a host that shows
// pages itself, as an automation host asks for it: the page engine's page
// generator of the whole report, its page N rendered by IPage.
#include "platform/com/ComPtr.h"
#include "tools/lumora/host/HostCommand.h"
#include "typelib/Lumora/IPage.h"

#include <cstdint>
#include <string>

struct SupervisedReport;

// Opens REPORT (operand 0) into `report` and finds its page `page` in
// `rendered`, to be rendered with wide numbers as lumora epf writes them;
// the exit code, the failure reported.
int OpenRenderedPage(const CommandArguments& arguments, int32_t page, SupervisedReport& report,
    ComPtr<IPage>& rendered);
// Page `page` of REPORT (operand 0) as `format` ("epf" or "html") into OUT
// (operand 1); the exit code.
int RenderPageAs(const CommandArguments& arguments, const std::string& format, int32_t page);
