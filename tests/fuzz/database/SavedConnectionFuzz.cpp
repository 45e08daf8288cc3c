// Reads arbitrary bytes as a saved connection's file: the first byte's low
// bit picks the older ".sds" text or the ".xml" property list, the rest is
// the file. Every input must end without a crash or a leak; a connection
// that loads must save and load again, and saved and loaded once more come
// back the same (what a file cannot hold is left out the first time).
#include "database/explorer/DbItem.h"
#include "database/explorer/PersistentConnection.h"
#include "tests/support/TemporaryFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Made once for the run and removed at its end.
const std::filesystem::path& scratchFolder()
{
    static const TemporaryFolder folder;
    if (folder.path().empty())
        std::abort();
    return folder.path();
}

// The connection's properties as saved: secrets emptied.
std::string savedForm(const DbItem& item)
{
    std::string form = item.getName().ToUtf8();
    for (const auto& [name, value] : item.getProperties()) {
        const bool secret = PersistentConnection::isSecretProperty(name, value, 0);
        form += '\n' + name.ToUtf8() + '=' + (secret ? std::string() : value.ToUtf8());
    }
    return form;
}

// Saves `item` as a favorite and loads the file into `loaded`.
bool saveAndLoad(DbItem& item, DbItem& loaded)
{
    const CString saved = PersistentConnection::favoritePath(item);
    const std::filesystem::path file(saved.ToUtf8());
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    const bool done = PersistentConnection::addToFavorites(&item) && PersistentConnection(saved).load(&loaded);
    std::filesystem::remove(file);
    return done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::filesystem::path file = scratchFolder() / ((data[0] & 1) ? "input.xml" : "input.sds");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    DbItem item(DbItem::SavedConnectionKind);
    if (!PersistentConnection(CString::FromUtf8(file.string())).load(&item))
        return 0;
    // Saved through the engine's own writer and read back, twice.
    ::setenv("XDG_CONFIG_HOME", scratchFolder().c_str(), 1);
    DbItem once(DbItem::SavedConnectionKind);
    DbItem twice(DbItem::SavedConnectionKind);
    // A name too long for a file name cannot be saved; what saved once must
    // save again the same.
    if (!saveAndLoad(item, once))
        return 0;
    if (!saveAndLoad(once, twice) || savedForm(once) != savedForm(twice))
        std::abort();
    return 0;
}
