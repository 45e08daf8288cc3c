#pragma once
// The name of a report formula as a command's operand gives it: "Amount",
// "@Amount" and "{@Amount}" name the same formula.
#include "platform/mfc/core/CString.h"

#include <string>

CString FormulaNameOperand(const std::string& text);
