#pragma once
// A report run once in this process, served from then on through its
// document's printing supervisor as an automation host is served: the
// run's parameter values and data source become the main report's view
// state, and the run's answers stand, so that nobody is asked again.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

class CMPrintingSupervisor;
class ReportRun;

// The supervisor of the run's document with the run as its main report's
// view state; none after the failure was written (`file` names the
// report). The run must have run (ReportRun::run or runSaved).
CMPrintingSupervisor* ServeRunThroughSupervisor(ReportRun& run, const std::string& file);

// The status behind a supervisor request's failing HRESULT, whose record
// the thread's error chain still holds.
uint32_t SupervisorRequestStatus(HRESULT result);
