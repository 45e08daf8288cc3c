#pragma once
// A system library opened by its soname when a part of the engine first
// needs it, instead of by the dynamic loader at every start: a process that
// never prints or reads a picture then neither maps that library nor the
// dozens it depends on, nor resolves their symbols.
//
// Each user keeps one instance for the process (a function-local static),
// resolves every function it calls once, and checks usable() before the
// first call. The library is never closed, so resolved functions stay valid
// until the process ends.
#include <string>

class SystemLibrary {
public:
    // Opens `soname` ("libcups.so.2") as the dynamic loader finds it.
    explicit SystemLibrary(const char* soname);
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // Sets `function` to the library's function `name`, or to null when the
    // library or the function is missing; a missing one makes the library
    // unusable.
    template <typename Function>
    void resolve(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(symbol(name));
    }

    // True when the library opened and every function resolved so far exists.
    bool usable() const { return m_failure.empty(); }
    // Empty while usable; otherwise what failed first: the loader's message,
    // or the soname and the function that it lacks.
    const std::string& failure() const { return m_failure; }

    // Writes the failure and what needed the library (`purpose`) to the
    // standard error and ends the process with status 127, as for a missing
    // program: for a caller that has no way on without the library.
    [[noreturn]] void exitForFailure(const char* purpose) const;

private:
    void* symbol(const char* name);

    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_failure;
};

// A library's table of functions (`Table`, a struct of function pointers),
// opened and filled by `resolveAll` when constructed. Each user keeps one
// for the process (a function-local static).
template <typename Table>
class SystemLibraryTable {
public:
    SystemLibraryTable(const char* soname, void (*resolveAll)(SystemLibrary& library, Table& functions))
        : m_library(soname)
    {
        resolveAll(m_library, m_functions);
    }

    // The table, or null when the library or one of its functions is missing.
    const Table* functions() const { return m_library.usable() ? &m_functions : nullptr; }
    // The table; without it the process ends as exitForFailure(purpose) does.
    const Table& required(const char* purpose) const
    {
        if (!m_library.usable())
            m_library.exitForFailure(purpose);
        return m_functions;
    }

private:
    SystemLibrary m_library;
    Table m_functions{};
};
