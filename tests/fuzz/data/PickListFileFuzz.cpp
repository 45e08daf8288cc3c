// Reads arbitrary bytes as a pick-list file. The first byte picks the
// list's value type (string, number, date or date-time, by its low two
// bits), whether descriptions order the list (bit 2) and a short line limit
// (bit 3); the rest is the file, in whatever encoding its first bytes say.
// Every input must end without a crash or a leak; the list must hold one
// entry per value text, and what it writes must read back to a list of as
// many entries with the same options (options that only came before
// entries that were dropped are not written back as applied).
#include "data/parameters/CPickList.h"
#include "formatting/values/PFDataValueTexts.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr uint32_t PickListTypes[] = {11, 6, 9, 15};

bool holdsOneEntryPerText(const CPickList& list)
{
    for (int32_t index = 0; index < list.getCount(); ++index) {
        const CPromptValueData* entry = list.getAt(index);
        if (!entry || list.find(entry->getValueText()) != entry)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module;
    static const bool installed = [] {
        InstallFormattingDataValueTexts();
        return true;
    }();
    (void)installed;
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    CPickList::setLineLimit((options & 8) ? 16 : 65536);
    CPickList list;
    list.setValueType(PickListTypes[options & 3]);
    list.setSortBasedOnDescription((options & 4) ? 1 : 0);
    if (!list.loadFromBytes(data + 1, size - 1))
        return 0;
    if (!holdsOneEntryPerText(list))
        __builtin_trap();
    const std::string written = list.toFileBytes();
    if (written.size() < 2 || static_cast<uint8_t>(written[0]) != 0xFF || static_cast<uint8_t>(written[1]) != 0xFE)
        __builtin_trap();
    CPickList read;
    read.setValueType(list.getValueType());
    read.setSortBasedOnDescription(list.getSortBasedOnDescription());
    // Texts written are already whole: no limit cuts them again.
    CPickList::setLineLimit(65536);
    if (!read.loadFromBytes(reinterpret_cast<const uint8_t*>(written.data()), written.size()))
        __builtin_trap();
    if (!holdsOneEntryPerText(read) || read.getCount() != list.getCount())
        __builtin_trap();
    if (list.getCount() > 0
        && (read.getSortMethod() != (list.getSortMethod() == 7 ? 0u : list.getSortMethod())
            || read.getDescriptionOnly() != list.getDescriptionOnly()))
        __builtin_trap();
    return 0;
}
