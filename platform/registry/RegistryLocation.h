#pragma once
// Where the hive files live. The environment is read at every call, so that
// a change of LUMORA_REGISTRY_DIR takes effect at the next registry call.
#include <filesystem>
#include <sys/types.h>

enum class RegistryHiveKind { LocalMachine, CurrentUser };

struct RegistryLocation {
    std::filesystem::path file; // empty when no folder can be found
    mode_t folderMode = 0;      // for folders that have to be created
    mode_t fileMode = 0;        // for a hive file that has to be created
};

// LUMORA_REGISTRY_DIR/{hklm,hkcu}.reg when the variable is set; otherwise
// the user's hive in $XDG_CONFIG_HOME/lumora (or ~/.config/lumora) and the
// machine hive in /etc/lumora. The user's folder is private to the user, and
// so is a folder named by LUMORA_REGISTRY_DIR, which holds both; new hive
// files are private to their owner.
RegistryLocation RegistryHiveLocation(RegistryHiveKind kind);
