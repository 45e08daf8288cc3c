/*
 * Gives log tests a fixed time, a fixed place and known settings. LoggingTest leads the log into a
 * temporary folder through XDG_STATE_HOME, puts ManualCounter behind the timer and freezes
 * EngineClock; TearDown undoes the clock and timer changes and deletes the settings key. A test
 * calls writeSettings, lets the log read the key, and afterwards reads the file named by
 * systemLogFile.
 */
#pragma once
// A private registry key, log folder and application object for the tests
// of the diagnostic log, and the readers of what the log wrote.
#include "foundation/utilities/CSHiResTimer.h"
#include "foundation/calendar/EngineClock.h"
#include "platform/kernel/Threads.h"
#include "platform/registry/Registry.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// The middle of both paths repeats the registry key and profile name that SetUp gives the
// application, so they must change together.
inline constexpr const char16_t* LoggingKey = u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging";
inline constexpr const char16_t* SystemLogKey = u"SOFTWARE\\Orvanta\\10.5\\Lumora Reports\\Logging\\Diagnostics.Lumrun";

// An empty member leaves its value out of the registry, which differs from writing 0: the log then
// uses its own default.
struct LogSettings {
    std::optional<DWORD> destinations;
    std::optional<DWORD> position;
    std::optional<DWORD> errorsOnly;
};

// A counter that the test moves by hand, counting milliseconds.
struct ManualCounter {
    static inline int64_t now = 0;
    static int64_t frequency() { return 1000; }
    static int64_t counter() { return now; }
    static int64_t processClock() { return now; }
    // Handed over by address in SetUp, so it needs static storage.
    static constexpr HiResCounterSource source = {&frequency, &counter, &processClock};
};

class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_pszRegistryKey = u"Orvanta\\10.5";
        m_app.m_pszProfileName = u"Lumora Reports";
        m_previousCounter = SetHiResCounterSource(&ManualCounter::source);
        ManualCounter::now = 0;
        // Single-digit parts show the padding: 7, 5 and 9 must be logged as 07:05:09.
        EngineClock::setFixedTime({2026, 3, 4, 7, 5, 9});
    }

    void TearDown() override
    {
        EngineClock::useSystemTime();
        SetHiResCounterSource(m_previousCounter);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, SystemLogKey);
    }

    static void writeSettings(const LogSettings& settings)
    {
        // Starting from a deleted key keeps values of an earlier call from showing through where a
        // setting is now empty.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, SystemLogKey);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SystemLogKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        auto set = [key](const char16_t* name, const std::optional<DWORD>& value) {
            if (!value)
                return;
            DWORD data = *value;
            EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data),
                      ERROR_SUCCESS);
        };
        set(u"Destinations", settings.destinations);
        set(u"Position", settings.position);
        set(u"LogErrorsOnly", settings.errorsOnly);
        RegCloseKey(key);
    }

    static std::string readFile(const std::filesystem::path& path)
    {
        // Binary mode compares newlines byte for byte. A missing file reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string threadHex()
    {
        // The longest text is 0x with eight digits and the terminator, 11 characters.
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(GetCurrentThreadId()));
        return text;
    }

    std::filesystem::path logFolder() const { return m_state.path() / "lumora" / "logs"; }
    std::filesystem::path systemLogFile() const { return logFolder() / (executableName() + ".Diagnostics.Lumrun.log"); }

    // The test program's file name without extension, the first part of
    // every log file's name.
    static std::string executableName() { return std::filesystem::read_symlink("/proc/self/exe").stem().string(); }

    TemporaryFolder m_state;
    // Declared after m_state because it reads that folder's path while it is constructed.
    ScopedEnvironment m_stateHome{"XDG_STATE_HOME", m_state.path().c_str()};
    ScopedEnvironment m_debugOutput{"LUMORA_DEBUG_OUTPUT", nullptr};
    TestModule m_app;
    const HiResCounterSource* m_previousCounter = nullptr;
};
