#pragma once
// The scripts the host's commands run (`lumora history --script`,
// `lumora automation --script`): read whole, before their first step, from
// a file or, for "-", from the standard input, and no longer than a bound.
#include <cstddef>
#include <string>

inline constexpr size_t MaximumScriptBytes = 1 << 20;

// The text of `file`, at most `maxBytes` bytes; false after "lumora:
// COMMAND: cannot read FILE[: why]" or "FILE: longer than N bytes" was
// written.
bool ReadScriptFile(const std::string& file, std::string& text, size_t maxBytes = MaximumScriptBytes);
