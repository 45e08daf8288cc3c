#pragma once
// Runs the lumora command line inside the test's process, for tests that
// need what the host installs (its engine, kinds and services).
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "tools/lumora/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct CommandLineRun {
    int status = 0;
    std::string output;
    std::string errors;
};

// `words` start with the program's name. What the run installs (the
// host's engine among it) stays installed, for tests that go on in it.
inline CommandLineRun RunCommandLineCaptured(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    CommandLineRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.status = RunCommandLine(static_cast<int>(words.size()), argv.data());
    std::fflush(stdout);
    run.output = testing::internal::GetCapturedStdout();
    run.errors = testing::internal::GetCapturedStderr();
    return run;
}

// Connections and the engine component are released, as a new process
// starts without them.
inline void ReleaseHostEngine()
{
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
}

// The exit status, with what the run printed in `printed`. The run starts
// afresh and the test's own SQLite query engine is put back after it.
inline int RunCommandLineInProcess(std::vector<std::string> words, std::string& printed)
{
    ReleaseHostEngine();
    const CommandLineRun run = RunCommandLineCaptured(std::move(words));
    printed = run.output;
    ReleaseHostEngine();
    InstallSqliteQueryEngine();
    return run.status;
}
