#pragma once
// Loadable modules over dlopen. A module's string resources are a table it
// carries as data: the running module registers its own image, a loaded
// library exports its table as "LumoraResourceTable".
#include "platform/base/WinTypes.h"

#include <string>

// A string: its id and the offset of its text in the table's texts.
struct StringResource {
    uint16_t id;
    uint32_t text;
};

// Strings sorted by id. Their texts lie in one pool, each ending with a
// zero, named by offset rather than by pointer, so that a loader relocates
// none of a module's strings at its start.
struct ResourceTable {
    const StringResource* strings;
    size_t count;
    const char16_t* texts;
};

// The exported symbol of a library that carries resources.
using ResourceTableFunction = const ResourceTable* (*)();
constexpr const char* ResourceTableSymbol = "LumoraResourceTable";

constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// Loads a library by path. A name ending in ".dll" loads the shared object of
// the same base name (".so"). Null on failure, with GetLastError set.
HMODULE LoadLibraryW(LPCWSTR path);
// As LoadLibraryW. With LOAD_WITH_ALTERED_SEARCH_PATH the library's own
// dependencies are resolved as the dynamic linker does for a full path.
HMODULE LoadLibraryExW(LPCWSTR path, void* reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, const char* name);

// Registers the image of code linked into this process (the engine module
// itself, or a test program) under a path, with its own resources.
// The record lives for the process.
HMODULE RegisterModuleImage(std::u16string_view path, const ResourceTable* resources);
// The full path of the object file holding `address`, empty if unknown:
// the main program's as the system knows it, a library's as it was opened
// made absolute, so that a program started by a relative path or through
// PATH still finds the files beside it.
std::u16string ModulePathOfAddress(const void* address);
// The running program's file as the system names it (/proc/self/exe), read
// once per process: several parts ask at every start, and each reading of
// the link walks the process's folder in /proc. Empty when it cannot be read.
const std::string& RunningProgramPath();

// Copies the module's path; returns its length, 0 on failure (then
// GetLastError is set). A path longer than the buffer is cut and terminated.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
std::u16string GetModulePath(HMODULE module);

// The string resource `id` of the module, or null when it has none.
const char16_t* FindStringResource(HMODULE module, UINT id);
// Copies string `id` (cut to size - 1 characters) and returns its length,
// 0 when the module has no such string.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size);

// The process error mode; the previous mode is returned.
UINT SetErrorMode(UINT mode);
