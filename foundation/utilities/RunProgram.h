#pragma once
// Starting another program, and waiting for it while the calling thread's
// message queue stays served.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The size of the command line a program is started with, terminator
// included: a double quote, the program path, a double quote and a space,
// then the arguments separated by single spaces.
constexpr uint32_t RUN_PROGRAM_COMMAND_LINE_SIZE = 521;
// The longest program path and arguments (joined by single spaces) together.
constexpr uint32_t RUN_PROGRAM_MAX_PATH_AND_ARGUMENTS = RUN_PROGRAM_COMMAND_LINE_SIZE - 4;

// Results of WaitWithMessages.
constexpr uint32_t WAIT_OBJECT_0 = 0x00000000;
constexpr uint32_t WAIT_TIMEOUT = 0x00000102;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;

// Starts the program at `programPath` with `arguments` as its argument
// vector, with normal priority. The program is run by that path, never
// searched for, and no shell sees the arguments: each reaches the program as
// it is given, so no argument can change what runs. `showCommand` is
// accepted as callers give it; there are no windows to show here.
//
// Nothing is started, and false returned, when the path and the arguments
// together are longer than RUN_PROGRAM_MAX_PATH_AND_ARGUMENTS, when the path
// or an argument holds a null character, or when the program cannot be
// started. True when it started.
//
// With `wait`, WaitWithMessages runs until the program ends and
// `exitStatus`, when given, receives its exit code (128 + the signal number
// when a signal ended it), or -1 when the wait ended first. A program that
// is not waited for to the end is reaped in the background.
bool RunProgram(const char16_t* programPath, const std::vector<CString>& arguments, int32_t showCommand, bool wait,
                int32_t* exitStatus = nullptr);

// Waits for the child process `processId` while serving the thread's
// messages: each waiting message is removed, translated and dispatched, a
// quit message ending the loop; when none waits, waits up to 40 ms for the
// process. Returns WAIT_OBJECT_0 when the process ended (its status then
// goes to `exitStatus`, as RunProgram gives it, when given), WAIT_FAILED
// when the wait failed, or the last result when a quit message ended the
// loop (WAIT_TIMEOUT before any wait). The process has been reaped only when
// WAIT_OBJECT_0 is returned.
uint32_t WaitWithMessages(int32_t processId, int32_t* exitStatus = nullptr);
