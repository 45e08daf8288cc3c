#pragma once
// The chart expert's texts: a string-table entry with its placeholders
// filled (empty when the entry is missing).
#include "foundation/strings/MessageFormatter.h"
#include "platform/mfc/core/CString.h"

#include <initializer_list>

CString ChartExpertString(UINT id, std::initializer_list<MessageArgument> arguments = {});
