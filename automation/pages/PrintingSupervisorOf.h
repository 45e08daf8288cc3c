#pragma once
// The printing supervisor an automation object of the pages drives.
#include "platform/base/WinTypes.h"

class CMPrintingSupervisor;
class CSDoc;

// The printing supervisor of `document` in `supervisor` (null on a failure):
// E_POINTER where `document` is no report document with a report definition;
// E_ACCESSDENIED where `guarded` and the document takes no automation changes
// now (while it prints, or in an event handler that forbids them).
HRESULT PrintingSupervisorOf(CSDoc* document, bool guarded, CMPrintingSupervisor*& supervisor);
