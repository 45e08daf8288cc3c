#pragma once
// How a listing command reports an automation member that failed.
#include "platform/base/WinTypes.h"

#include <string>

// Writes "lumora: COMMAND: FILE: WHAT failed: DESCRIPTION (0xHRESULT)" to the
// standard error, the description being the text of the error object the
// member left (and ": DESCRIPTION" left out when it left none or an empty
// one). Takes the thread's error object.
void ReportMemberFailure(const std::string& file, const char* what, HRESULT result);
