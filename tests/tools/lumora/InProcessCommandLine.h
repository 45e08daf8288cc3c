#pragma once
// Runs the lumora command line inside the test's process, for tests that
// need what the host installs (its engine, kinds and services), then puts
// the test's own SQLite query engine back.
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "tools/lumora/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// `words` start with the program's name; the exit status, with what the
// run printed in `printed`. Connections and the engine component are
// released before and after the run.
inline int RunCommandLineInProcess(std::vector<std::string> words, std::string& printed)
{
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const int status = RunCommandLine(static_cast<int>(words.size()), argv.data());
    printed = testing::internal::GetCapturedStdout();
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
    return status;
}
