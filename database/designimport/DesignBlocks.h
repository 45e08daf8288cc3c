#pragma once
// The block grammar both designer-file readers follow, over DSRParser: a
// block's lines up to its "EndProperty" (or the first line without tokens,
// or the end of the file), value lines setting the field their key names,
// key lines opening the nested blocks the reader knows. A nested block the
// reader does not know opens nothing: its lines are read as the enclosing
// block's, and its "EndProperty" ends the enclosing block. Also the
// counted arrays, whose counts are bounded by DesignImportLimits.
#include "database/designimport/DSRParser.h"
#include "database/designimport/DesignImportLimits.h"

#include <vector>

namespace DesignBlocks {

// What all count lines of one file may still make.
struct EntryBudget {
    int32_t left = DesignImportLimits::MaxEntriesPerFile;
};

// Reads the lines of one block: `onValue(key)` for a value line,
// `onKey(key)` for a key line other than "EndProperty".
template <typename OnValue, typename OnKey> void readBlock(DSRParser& parser, OnValue&& onValue, OnKey&& onKey)
{
    CString key;
    while (parser.nextLine(key)) {
        if (parser.hasValue())
            onValue(key);
        else if (key == u"EndProperty")
            return;
        else
            onKey(key);
    }
}

// The count `count` read for `entries`: when not 0, that many new entries
// replace the array. A count below 0, above the limits or past the budget
// changes nothing.
template <typename Entry>
void applyCount(std::vector<Entry>& entries, int32_t& countField, int32_t count, EntryBudget& budget)
{
    if (count == 0) {
        countField = 0;
        return;
    }
    if (count < 0 || count > DesignImportLimits::MaxArrayCount || count > budget.left)
        return;
    budget.left -= count;
    entries.assign(static_cast<size_t>(count), Entry{});
    countField = count;
}

// The entry numbered `number` counted from `first`, or none outside the
// array.
template <typename Entry> Entry* numbered(std::vector<Entry>& entries, int32_t number, int32_t first)
{
    const int64_t index = int64_t(number) - first;
    return index >= 0 && index < int64_t(entries.size()) ? &entries[static_cast<size_t>(index)] : nullptr;
}

// Each reads the value of `key`'s line into `field` when the key is
// `name`; true when it was that key (read or not).
inline bool text(DSRParser& parser, const CString& key, const char16_t* name, CString& field)
{
    return key == name && (parser.readString(field), true);
}
inline bool number(DSRParser& parser, const CString& key, const char16_t* name, int32_t& field)
{
    return key == name && (parser.readInt(field), true);
}
inline bool shortNumber(DSRParser& parser, const CString& key, const char16_t* name, int16_t& field)
{
    return key == name && (parser.readShort(field), true);
}
inline bool flag(DSRParser& parser, const CString& key, const char16_t* name, bool& field)
{
    return key == name && (parser.readBool(field), true);
}
inline bool real(DSRParser& parser, const CString& key, const char16_t* name, double& field)
{
    return key == name && (parser.readDouble(field), true);
}
inline bool guid(DSRParser& parser, const CString& key, const char16_t* name, GUID& field)
{
    return key == name && (parser.readGuidValue(field), true);
}
// The count line `name`: its value through applyCount.
template <typename Entry>
bool count(DSRParser& parser, const CString& key, const char16_t* name, std::vector<Entry>& entries,
    int32_t& countField, EntryBudget& budget)
{
    if (key != name)
        return false;
    int32_t value = 0;
    if (parser.readInt(value))
        applyCount(entries, countField, value, budget);
    return true;
}

} // namespace DesignBlocks
