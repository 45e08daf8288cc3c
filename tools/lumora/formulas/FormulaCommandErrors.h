#pragma once
// How the formula commands report a formula's failure and their own.
#include <cstdint>
#include <string>

// "id start end message" of the current formula error, or of `status`
// when the current error is no formula error; clears the current error.
std::string DescribeFormulaError(uint32_t status);
// "lumora: formula COMMAND: Memory full. (14594)" on the standard error:
// running out of memory is the host's failure, not the formula's. Exit
// code 1.
int RefuseFormulaCommandForMemory();
