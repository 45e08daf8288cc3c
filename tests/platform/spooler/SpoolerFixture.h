#pragma once
// Every spooler test runs against the built-in printer alone, in a locale it
// chooses, with no defaults left over from another test.
#include "platform/spooler/PrinterSettings.h"
#include "platform/spooler/Spooler.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

inline constexpr char16_t builtInName[] = u"Lumora Default Printer";

class SpoolerFixture : public ::testing::Test {
protected:
    explicit SpoolerFixture(const char* locale = "en_US.UTF-8") : m_locale("LC_ALL", locale) {}
    void SetUp() override { ResetDefaultSettings(); }
    void TearDown() override { ResetDefaultSettings(); }

    // The built-in printer's settings through DocumentPropertiesW, with
    // `input` merged when given.
    static PrinterDevMode settingsOf(const DEVMODEW* input = nullptr)
    {
        PrinterDevMode settings{};
        DWORD mode = DM_OUT_BUFFER | (input ? DM_IN_BUFFER : 0);
        EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, builtInName, &settings.devmode, input, mode), 1);
        return settings;
    }

private:
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    ScopedEnvironment m_locale;
};
