#pragma once
// The engine module as a host sees it: a shared library loaded at run time,
// reached only through the entry points it exports.
#include <string>

class LumdesignLibrary {
public:
    LumdesignLibrary() = default;
    ~LumdesignLibrary();
    LumdesignLibrary(const LumdesignLibrary&) = delete;
    LumdesignLibrary& operator=(const LumdesignLibrary&) = delete;

    // Loads the module from LUMORA_MODULE, else from the first of the engine
    // folders (EngineFolders.h) that holds it. False with a message in
    // error() when it cannot be loaded.
    bool load();
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }
    // An exported entry point, or null when the module does not export it.
    void* entryPoint(const char* name) const;

private:
    void* m_handle = nullptr;
    std::string m_path;
    std::string m_error;
};
