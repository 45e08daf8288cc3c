#pragma once
// Library folders for the export tests, filled with the fixture libraries
// the build made in bin/exportfixtures/ under the names a test needs.
#include "foundation/errors/ErrorReporting.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace exporttest {

inline std::filesystem::path fixture(const std::string& name)
{
    return testpaths::programFolder() / "exportfixtures" / (name + ".so");
}

inline std::filesystem::path diskDestination()
{
    return testpaths::programFolder() / "exportlibs" / "xpddisk.so";
}

// Copies `source` into `folder` as `fileName`, readable and runnable by
// all, writable by the user only.
inline std::string install(const std::filesystem::path& folder, const std::filesystem::path& source,
    const std::string& fileName)
{
    const std::filesystem::path target = folder / fileName;
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    chmod(target.c_str(), 0755);
    return target.string();
}

// Whether the thread's current error chain holds `code`.
inline bool chainHas(uint32_t code)
{
    const CSErrorInfoRef chain = GetCurrentError();
    return chain && chain->hasCode(code);
}

} // namespace exporttest
