#include "platform/registry/RegistryLocation.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr mode_t PrivateFolder = 0700;
constexpr mode_t SharedFolder = 0755;
// New hives are private to their owner, since they may hold the document
// key; a rewrite keeps the mode a hive has.
constexpr mode_t PrivateFile = 0600;

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path userConfigFolder()
{
    // Only an absolute XDG_CONFIG_HOME counts, as the base directory rules say.
    if (const char* config = environment("XDG_CONFIG_HOME"); config && *config == '/')
        return config;
    if (const char* home = environment("HOME"))
        return std::filesystem::path(home) / ".config";
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
        return std::filesystem::path(user->pw_dir) / ".config";
    return {};
}

} // namespace

RegistryLocation RegistryHiveLocation(RegistryHiveKind kind)
{
    bool user = kind == RegistryHiveKind::CurrentUser;
    const char* fileName = user ? "hkcu.reg" : "hklm.reg";
    RegistryLocation location;
    location.fileMode = PrivateFile;
    if (const char* folder = environment("LUMORA_REGISTRY_DIR")) {
        location.file = std::filesystem::path(folder) / fileName;
        location.folderMode = PrivateFolder;
    } else if (user) {
        std::filesystem::path config = userConfigFolder();
        if (!config.empty())
            location.file = config / "lumora" / fileName;
        location.folderMode = PrivateFolder;
    } else {
        location.file = std::filesystem::path("/etc/lumora") / fileName;
        location.folderMode = SharedFolder;
    }
    return location;
}
