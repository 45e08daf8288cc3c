/*
 * Supplies the commands that register, unregister and list the COM objects of the engine module.
 * The first two go through callEntryPoint, which loads the module, finds an exported function by
 * name, calls it and turns a failing result into one error line from the module's own description
 * and resultText. listClasses does not load the module: it walks the registry's CLSID key and
 * prints the classes whose server file bears the module's name. The handlers return 0 on success
 * and 1 after reporting an error.
 */
#include "tools/lumora/host/RegistrationCommands.h"

#include "platform/base/HResult.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeLibRegistration.h"
#include "platform/registry/Registry.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/LumdesignLibrary.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* ModuleFileName = u"liblumdesign.so";

using EntryPoint = HRESULT (*)();
using ErrorInfoGetter = HRESULT (*)(IErrorInfo** info);

struct ResultMeaning {
    HRESULT result;
    const char* meaning;
};

// What the results an entry point can answer mean.
constexpr ResultMeaning resultMeanings[] = {
    {TYPE_E_REGISTRYACCESS, "the registry cannot be read or written"},
    {TYPE_E_CANTLOADLIBRARY, "the type library cannot be loaded"},
    {TYPE_E_LIBNOTREGISTERED, "the type library is not registered"},
    {E_OUTOFMEMORY, "Memory full."},
    {E_ACCESSDENIED, "access denied"},
    {E_INVALIDARG, "an invalid argument"},
    {E_UNEXPECTED, "the module has not started"},
    {E_FAIL, "an unspecified failure"},
};

// Gives the result as eight hex digits, followed by its meaning when the table has one: E_FAIL
// becomes "0x80004005: an unspecified failure". A result outside the table gives the digits alone.
std::string resultText(HRESULT result)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    for (const ResultMeaning& entry : resultMeanings)
        if (entry.result == result)
            return std::string(code) + ": " + entry.meaning;
    return code;
}

// The description the module left of its failure; empty without one.
std::string moduleFailure(const LumdesignLibrary& module)
{
    // The getter is looked up in the module itself, so this must run while `module` is still
    // loaded, and before another call into it can replace the error.
    auto getter = reinterpret_cast<ErrorInfoGetter>(module.entryPoint("LumoraGetErrorInfo"));
    ComPtr<IErrorInfo> info;
    // Only S_OK counts. S_FALSE is a success code too, and COM's own GetErrorInfo uses it to say
    // that there is no error object.
    if (!getter || getter(info.out()) != S_OK || !info)
        return {};
    BSTR description = nullptr;
    std::string text;
    if (SUCCEEDED(info->GetDescription(&description)) && description)
        text = ToUtf8(std::u16string_view(description));
    // The BSTR belongs to the caller once GetDescription hands it out. SysFreeString accepts null,
    // so a failed call needs no branch of its own.
    SysFreeString(description);
    return text;
}

int callEntryPoint(const char* name, const char* done)
{
    // Declared at the top so that it outlives both the entry point's call and moduleFailure, which
    // calls into the module again.
    LumdesignLibrary module;
    if (!module.load()) {
        ReportCommandError("cannot load the engine module %s: %s", TerminalSafe(module.path()).c_str(),
            TerminalSafe(module.error()).c_str());
        return 1;
    }
    auto entryPoint = reinterpret_cast<EntryPoint>(module.entryPoint(name));
    if (!entryPoint) {
        ReportCommandError("the engine module %s does not export %s", TerminalSafe(module.path()).c_str(),
            name);
        return 1;
    }
    const HRESULT result = entryPoint();
    // FAILED tests the sign of the result, so S_FALSE counts as done, like S_OK.
    if (FAILED(result)) {
        const std::string failure = moduleFailure(module);
        // Every failure returns before the registry is saved.
        ReportCommandError("%s failed: %s (%s); nothing was changed", name,
            TerminalSafeMessage(failure.empty() ? "the engine module " + module.path() : failure).c_str(),
            resultText(result).c_str());
        return 1;
    }
    std::printf("%s\n", done);
    return 0;
}

// The REG_SZ default value of `path` under HKEY_CLASSES_ROOT; empty when
// there is none.
std::u16string defaultText(const std::u16string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::u16string text;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The size is in bytes, and stored text need not end in a null. The extra zeroed element
        // ends it either way: 10 bytes give 5 elements and 1 more.
        std::vector<char16_t> data(size / sizeof(char16_t) + 1, u'\0');
        if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS)
            text = data.data();
    }
    RegCloseKey(key);
    return text;
}

// Compares only what follows the last slash or backslash, and minds the case:
// "/opt/lib/liblumdesign.so" matches, as does the bare file name. The empty text defaultText gives
// for a missing value does not.
bool isEngineModule(const std::u16string& serverPath)
{
    const size_t slash = serverPath.find_last_of(u"/\\");
    const std::u16string_view file = slash == std::u16string::npos ? std::u16string_view(serverPath)
                                                                    : std::u16string_view(serverPath).substr(slash + 1);
    return file == ModuleFileName;
}

int listClasses()
{
    HKEY classes = nullptr;
    int listed = 0;
    const LONG opened = RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &classes);
    // A missing CLSID key means that nothing is registered, which is an empty list and no failure.
    // `classes` then stays null, and the walk and the close below are skipped.
    if (opened != ERROR_SUCCESS && opened != ERROR_FILE_NOT_FOUND) {
        const std::string problem = RegistryHiveProblem(HKEY_CLASSES_ROOT);
        ReportCommandError("cannot list the registered objects: %s",
            TerminalSafe(problem.empty() ? "the registry answers " + std::to_string(opened) : problem).c_str());
        return 1;
    }
    if (opened == ERROR_SUCCESS) {
        for (DWORD index = 0;; ++index) {
            char16_t name[260];
            // RegEnumKeyExW replaces the length with that of the name it found, so the full buffer
            // size has to be set again for each key.
            DWORD length = 260;
            if (RegEnumKeyExW(classes, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            const std::u16string classKey = u"CLSID\\" + std::u16string(name, length);
            const std::u16string server = defaultText(classKey + u"\\InprocServer32");
            if (!isEngineModule(server))
                continue;
            std::printf("%s  %s  %s\n", TerminalSafe(std::u16string_view(name, length)).c_str(),
                TerminalSafe(defaultText(classKey + u"\\ProgID")).c_str(), TerminalSafe(server).c_str());
            ++listed;
        }
        RegCloseKey(classes);
    }
    if (listed == 0)
        std::printf("no creatable objects of the engine module are registered\n");
    return 0;
}

} // namespace

const std::vector<HostCommand>& RegistrationCommands()
{
    // Built at the first call and kept until the program ends, so the returned reference and
    // pointers to its entries stay valid.
    static const std::vector<HostCommand> commands = {
        {"register", "", {}, "Register the engine module's creatable objects and type library (DllRegisterServer).",
            [](const CommandArguments&) {
                return callEntryPoint("DllRegisterServer", "registered the engine module's objects and type library");
            }},
        {"unregister", "", {}, "Remove them again (DllUnregisterServer).",
            [](const CommandArguments&) {
                return callEntryPoint("DllUnregisterServer", "removed the engine module's registration");
            }},
        {"classes", "", {}, "List the registered creatable objects of the engine module with their ProgIDs.",
            [](const CommandArguments&) { return listClasses(); }},
    };
    return commands;
}
