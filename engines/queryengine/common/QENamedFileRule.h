#pragma once
// Which files a query file or dictionary may have the engine open: the
// database it names, and the query file or dictionary itself when the engine
// reads it. Such files come with a report, which is outside input, so the
// application installs its rule for where a report's files may lie; until
// then every file may be opened.
#include <string>

// True when the file at `path` may be opened for a report in `reportFolder`
// (empty for a report not yet saved); else false with `failure` saying why.
using QENamedFileRule = bool (*)(const std::u16string& reportFolder, const std::u16string& path,
    std::u16string& failure);

// Installs `rule` (null: none) for the files opened from now on; any thread.
void SetQENamedFileRule(QENamedFileRule rule);
// The installed rule's answer; true without a rule.
bool QENamedFileAllowed(const std::u16string& reportFolder, const std::u16string& path, std::u16string& failure);
