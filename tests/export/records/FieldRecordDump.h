#pragma once
// Records a test built, published into one object table and read back by
// the independent decoder (decode_field_records.py), whose lines the test
// compares.
#include "export/records/ExportRecord.h"

#include "tests/support/TemporaryFolder.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace recordtest {

class FieldRecordDump {
public:
    // Root kinds the decoder knows.
    enum Kind : uint32_t {
        FieldFormat = 1,
        NumberDisplay,
        BooleanDisplay,
        DateDisplay,
        StringDisplay,
        Font,
        FieldDefinition,
        FormatInfo,
        FieldObject,
        SectionOptions,
        Section,
        Object,
        Report,
        Area,
        OlderArea,
        FormattedValue,
        RecordPosition,
        XmlTags,
        GridObject,
        Grid
    };

    void add(Kind kind, const ExportRecord& record) { m_roots.emplace_back(kind, record.publish(m_table, m_handles)); }
    const XRObjectTable* table() { return m_table.table(); }

    // The decoder's output; empty with `failed` set when it refused.
    std::string decode(bool& failed) { return decodeTable(m_table.table(), m_roots, failed); }

    // The same for records another party published into `t`, the roots
    // given as (kind, handle).
    static std::string decodeTable(
        const XRObjectTable* t, const std::vector<std::pair<uint32_t, uint32_t>>& roots, bool& failed)
    {
        TemporaryFolder folder;
        const std::string path = (folder.path() / "records.bin").string();
        {
            std::ofstream out(path, std::ios::binary);
            put(out, static_cast<uint32_t>(roots.size()));
            for (const auto& [kind, handle] : roots) {
                put(out, kind);
                put(out, handle);
            }
            put(out, t->blockCount);
            for (uint32_t i = 0; i < t->blockCount; ++i) {
                put(out, t->blocks[i].size);
                out.write(reinterpret_cast<const char*>(t->blocks[i].bytes), t->blocks[i].size);
            }
        }
        const std::string command = "/usr/bin/python3 '" LUMORA_FIELD_RECORD_DECODER "' '" + path + "' 2>&1";
        std::string output;
        failed = true;
        if (std::FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[1024];
            while (std::fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            failed = pclose(pipe) != 0;
        }
        return output;
    }

private:
    static void put(std::ofstream& out, uint32_t value)
    {
        const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
        out.write(bytes, 4);
    }

    exportlibs::TableBuilder m_table;
    ExportPublishedHandles m_handles;
    std::vector<std::pair<uint32_t, uint32_t>> m_roots;
};

} // namespace recordtest
