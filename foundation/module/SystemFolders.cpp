#include "foundation/module/SystemFolders.h"

#include "foundation/module/CSModule.h"
#include "platform/base/Utf.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

struct SpecialFolder {
    int32_t id;
    const char* variable;      // an XDG setting that overrides the default
    const char* belowHome;     // the default, below the home folder
};

constexpr SpecialFolder specialFolders[] = {
    {CSIDL_DESKTOP, "XDG_DESKTOP_DIR", "Desktop"},
    {CSIDL_PERSONAL, "XDG_DOCUMENTS_DIR", "Documents"},
    {CSIDL_DESKTOPDIRECTORY, "XDG_DESKTOP_DIR", "Desktop"},
    {CSIDL_APPDATA, "XDG_CONFIG_HOME", ".config"},
    {CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", ".local/share"},
};

// An absolute path from the environment without its trailing separators;
// empty when unset or relative.
std::string_view absoluteSetting(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/')
        return {};
    std::string_view path(value);
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

std::u16string moduleFilePath()
{
    std::u16string path;
    CSModule* module = CSModule::getModule();
    if (module && module->m_hInstance)
        path = GetModulePath(module->m_hInstance);
    else if (HINSTANCE instance = AfxGetInstanceHandle())
        path = GetModulePath(instance);
    else
        path = ModulePathOfAddress(reinterpret_cast<const void*>(&GetModuleFolder));
    // The main program is named as it was started, which may be relative to
    // a folder that is no longer current; the system knows its full path.
    if (!path.empty() && path[0] != u'/')
        path = FromUtf8(RunningProgramPath());
    return path;
}

} // namespace

void GetModuleFolder(CString& path)
{
    std::u16string file = moduleFilePath();
    size_t separator = file.find_last_of(u"/\\");
    path = separator == std::u16string::npos ? CString() : CString(file.substr(0, separator + 1));
}

bool GetSpecialFolder(int32_t folderId, CString& path)
{
    for (const SpecialFolder& folder : specialFolders) {
        if (folder.id != folderId)
            continue;
        std::string_view setting = absoluteSetting(folder.variable);
        if (!setting.empty()) {
            path = CString::FromUtf8(setting);
            return true;
        }
        std::string_view home = absoluteSetting("HOME");
        if (home.empty())
            return false;
        std::string full(home);
        if (full != "/")
            full += '/';
        full += folder.belowHome;
        path = CString::FromUtf8(full);
        return true;
    }
    return false;
}

bool GetMyDocumentsFolder(CString& path)
{
    return GetSpecialFolder(CSIDL_PERSONAL, path);
}
