#pragma once
// Shared by the printer tests: the spooler without a CUPS server, so the
// built-in default printer is the only printer; a private registry and
// print folder; DEVMODE blocks built field by field.
#include "foundation/printers/DevModeHelpers.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace printertest {

constexpr char16_t BuiltInDevice[] = u"Lumora Default Printer";
constexpr char16_t BuiltInDriver[] = u"Lumora PDF";
constexpr char16_t BuiltInPort[] = u"FILE:";

// A public-only block with the given fields.
inline DevModePtr makeDevMode(DWORD fields, SHORT orientation = 0, SHORT paperSize = 0, SHORT paperLength = 0,
    SHORT paperWidth = 0)
{
    DevModePtr devmode = NewPublicDevMode();
    devmode->dmFields = fields;
    devmode->dmOrientation = orientation;
    devmode->dmPaperSize = paperSize;
    devmode->dmPaperLength = paperLength;
    devmode->dmPaperWidth = paperWidth;
    return devmode;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
    ScopedEnvironment m_printOutput{"LUMORA_PRINT_OUTPUT_DIR", m_folder.path().c_str()};
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
};

} // namespace printertest
