#pragma once
// What the tests of the format dialogs and pages share: the standard
// controls and the module's templates and strings as the resources, a
// user locale set for one test, and a dialog run on the steps of a driver
// script as a person would type and click them.
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace formatdialogtest {

// The user's locale (LC_ALL) for the life of the object.
class FormatDialogLocale {
public:
    explicit FormatDialogLocale(const char* name)
    {
        if (const char* previous = std::getenv("LC_ALL"))
            m_previous = previous;
        setenv("LC_ALL", name, 1);
    }
    ~FormatDialogLocale()
    {
        if (m_previous)
            setenv("LC_ALL", m_previous->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    FormatDialogLocale(const FormatDialogLocale&) = delete;
    FormatDialogLocale& operator=(const FormatDialogLocale&) = delete;

private:
    std::optional<std::string> m_previous;
};

// The default field formats made afresh for the life of the object, in
// whatever locale is set next, and taken away after it: they follow the
// locale they were made in, so a test that makes them in another locale
// would leave its separators and units to every later test.
class FormatDialogDefaultsAfresh {
public:
    FormatDialogDefaultsAfresh() { deleteDefaultFieldFormats(); }
    ~FormatDialogDefaultsAfresh() { deleteDefaultFieldFormats(); }
    FormatDialogDefaultsAfresh(const FormatDialogDefaultsAfresh&) = delete;
    FormatDialogDefaultsAfresh& operator=(const FormatDialogDefaultsAfresh&) = delete;
};

// The measurement unit of the default field-format settings for the life
// of the object.
class FormatDialogUnit {
public:
    explicit FormatDialogUnit(int32_t unit) : m_previous(GetDefaultFieldFormatSettings()->getMeasurementUnit())
    {
        GetDefaultFieldFormatSettings()->setMeasurementUnit(unit);
    }
    ~FormatDialogUnit() { GetDefaultFieldFormatSettings()->setMeasurementUnit(m_previous); }
    FormatDialogUnit(const FormatDialogUnit&) = delete;
    FormatDialogUnit& operator=(const FormatDialogUnit&) = delete;

private:
    int32_t m_previous;
};

// The module's resources for the life of the object, and no message box
// left over from another test.
class FormatDialogResources {
public:
    FormatDialogResources() : m_previous(AfxGetResourceHandle())
    {
        InstallStandardControls();
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
    }
    ~FormatDialogResources() { AfxSetResourceHandle(m_previous); }
    FormatDialogResources(const FormatDialogResources&) = delete;
    FormatDialogResources& operator=(const FormatDialogResources&) = delete;

private:
    HINSTANCE m_previous;
};

// Runs the dialog (or sheet) modally on the steps of a driver script.
template <typename Dialog>
INT_PTR RunFormatDialog(Dialog& dialog, const std::string& steps)
{
    InputDriver driver;
    std::istringstream script(steps);
    std::string error;
    EXPECT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const INT_PTR result = dialog.DoModal();
    SetEventSource(previous);
    return result;
}

// The texts of the message boxes shown since the resources were set.
inline std::vector<std::u16string> ShownMessageTexts()
{
    std::vector<std::u16string> texts;
    for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
        texts.push_back(request.text);
    return texts;
}

// Steps that replace the text of the edit with the id.
inline std::string ReplaceEditText(int id, const std::string& text)
{
    return "click " + std::to_string(id) + "\nkey Home\nkey Shift+End\ntype " + text + "\n";
}

} // namespace formatdialogtest
