#pragma once
// A registry of its own for one test, in a fresh folder that LUMORA_REGISTRY_DIR
// names while the object lives. Every registry change is flushed to disk, so
// the folder lies on a memory file system (/dev/shm) when there is one;
// tests that write many keys stay fast.
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <memory>

class ScratchRegistry {
public:
    ScratchRegistry()
        : m_temporaryDirectory("TMPDIR", std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::getenv("TMPDIR")),
          m_folder(std::make_unique<TemporaryFolder>()),
          m_variable("LUMORA_REGISTRY_DIR", m_folder->path().c_str())
    {
    }

    const std::filesystem::path& path() const { return m_folder->path(); }

private:
    ScopedEnvironment m_temporaryDirectory;
    std::unique_ptr<TemporaryFolder> m_folder;
    ScopedEnvironment m_variable;
};
