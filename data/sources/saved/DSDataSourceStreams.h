#pragma once
// The streams of the report file's saved data as the manager names them:
// a numbered stream (a base name and a number, the element "%s %ul"), and
// one entry of the older layout, which names the streams of one data
// source by number.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;

struct DSNamedStream {
    CString baseName;
    uint32_t number = 0;
    bool operator==(const DSNamedStream& other) const
    {
        return number == other.number && baseName == other.baseName;
    }
};

class DSDataSourceStreams : public CSObject {
    DECLARE_DYNAMIC(DSDataSourceStreams)
public:
    // The legacy form's format word.
    static constexpr uint16_t LegacyFormat = 0x0500;
    // The streams in the order of their numbers.
    static constexpr std::array<const char16_t*, 6> StreamNames{u"DataSource%d", u"TotallerStream",
        u"SavedRecordsStream", u"FormulaRecordsStream", u"IndexStream", u"MemoValuesStream"};

    explicit DSDataSourceStreams(uint16_t index) : m_index(index) {}

    uint16_t getIndex() const { return m_index; }
    // Number `which` of StreamNames (0 where the stream does not exist).
    uint32_t getNumber(size_t which) const { return m_numbers[which]; }
    void setNumber(size_t which, uint32_t number) { m_numbers[which] = number; }
    // The name of the entry's first stream: "DataSource" and the index.
    CString dataSourceStreamName() const;
    // Every stream the entry names, in the order they are destroyed: the
    // data source's own first, then the others, and for an index other than
    // 0 "IndexStream" with the index as its number.
    std::vector<DSNamedStream> namedStreams() const;

    // The format word (0x0500, else 14598 with the numbers read so far
    // kept), then the six numbers.
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive);

private:
    std::array<uint32_t, 6> m_numbers{};
    uint16_t m_index;
};

class DSDataSourceStreamsList {
public:
    int32_t getCount() const { return static_cast<int32_t>(m_entries.size()); }
    DSDataSourceStreams* getAt(int32_t index) const { return m_entries[static_cast<size_t>(index)].get(); }
    void add(std::unique_ptr<DSDataSourceStreams> entry) { m_entries.push_back(std::move(entry)); }
    void removeAll() { m_entries.clear(); }

private:
    std::vector<std::unique_ptr<DSDataSourceStreams>> m_entries;
};
