/*
 * Takes the folder of the running program and, by a fixed relative path from it, the installed
 * module folder, then hands both as one ';'-separated list to the user function manager and the
 * implode library.
 */
#include "tools/lumora/host/EngineFolders.h"

#include "formula/userfunctions/FLUserFunctionManagerDLL.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/CString.h"

#include <unistd.h>

#include <filesystem>

namespace {

std::string programFolder()
{
    const std::string& path = RunningProgramPath();
    if (path.empty())
        return ".";
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

std::vector<std::string> EngineFolders()
{
    const std::string program = programFolder();
    // The system resolved the program's links, so ".." may be taken lexically.
    std::string installed = (std::filesystem::path(program) / LUMORA_MODULE_DIR_FROM_PROGRAM).lexically_normal();
    // A normalized path can end in '/', as "/a/b/.." becomes "/a/"; left there, the comparison
    // below would miss that both folders are one. The root keeps its '/'.
    if (installed.size() > 1 && installed.back() == '/')
        installed.pop_back();
    if (installed == program)
        return {program};
    return {program, installed};
}

void UseEngineFolders()
{
    std::string list;
    for (const std::string& folder : EngineFolders())
        list += (list.empty() ? "" : ";") + folder;
    const CString folders = CString::FromUtf8(list);
    SetUserFunctionManagerSearchFolders(folders);
    SetImplodeSearchFolders(folders);
}
