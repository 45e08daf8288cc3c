#include "platform/user/DisplaySelection.h"

#include "platform/kernel/Module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace {

bool displaySelectionNamed(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

std::u16string displaySelectionPath16(const std::string& path)
{
    // Paths here are the program's own folders: ASCII is what they hold in
    // practice, and a byte beyond it is carried as its own unit.
    return std::u16string(path.begin(), path.end());
}

} // namespace

DisplayChoice ChooseDisplay(std::string_view lumoraDisplay, bool displayNamed)
{
    if (lumoraDisplay == "headless")
        return DisplayChoice::Headless;
    if (lumoraDisplay == "gtk")
        return DisplayChoice::Gtk;
    if (!lumoraDisplay.empty())
        return DisplayChoice::Unknown;
    return displayNamed ? DisplayChoice::GtkWhereItOpens : DisplayChoice::Headless;
}

DisplayChoice ChooseDisplayFromEnvironment()
{
    const char* asked = std::getenv("LUMORA_DISPLAY");
    return ChooseDisplay(asked ? asked : "", displaySelectionNamed("WAYLAND_DISPLAY") || displaySelectionNamed("DISPLAY"));
}

std::unique_ptr<DisplayConnection> OpenDisplayModule(const std::vector<std::string>& folders, DisplayHost& host,
                                                     std::string& error)
{
    HMODULE module = nullptr;
    std::string tried;
    for (const std::string& folder : folders) {
        const std::string path = (std::filesystem::path(folder) / DisplayModuleName).string();
        if (!std::filesystem::exists(path)) {
            tried += (tried.empty() ? "" : ", ") + path;
            continue;
        }
        module = LoadLibraryW(displaySelectionPath16(path).c_str());
        if (!module) {
            // The loader's own words name what is missing (libgtk-4.so.1 on a machine without libgtk-4-1).
            const char* why = dlerror();
            error = "the display module " + path + " cannot be loaded: " + (why ? why : "unknown error");
            return nullptr;
        }
        break;
    }
    if (!module) {
        error = std::string("no display module ") + DisplayModuleName + " in " + (tried.empty() ? std::string("no folder") : tried);
        return nullptr;
    }
    auto open = reinterpret_cast<DisplayOpenFunction>(GetProcAddress(module, DisplayOpenSymbol));
    if (!open) {
        error = "the display module has no entry " + std::string(DisplayOpenSymbol);
        return nullptr;
    }
    std::unique_ptr<DisplayConnection> connection(open(&host, &error));
    if (!connection && error.empty())
        error = "the display did not open";
    return connection;
}

std::string DisplayOpenFailureText(const std::string& reason)
{
    return "lumora: no display could be opened for LUMORA_DISPLAY=gtk: " + reason;
}
