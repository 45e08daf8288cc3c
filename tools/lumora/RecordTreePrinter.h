#pragma once
// The record tree of a record archive as text, for `lumora records`: one
// line per record, indented by its depth. A record whose content is wholly
// records shows them below it; any other content is shown as data with its
// size. An archive that begins with the header record has its body
// deciphered and inflated first.
//
// The tree is printed in one pass over the body, without copying any
// record: time is linear in the body's size and memory is the body plus a
// frame per open level. The body is bounded by the record archive limits'
// maxInflatedLength and the levels by their maxDepth (deeper content is
// shown as data).
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Where a damaged archive stopped being read.
struct RecordTreeDamage {
    // "the header record" or "the compressed body" when one of those
    // failed; empty when a record of the body does not parse.
    std::string where;
    // The offset in the body of the record that does not parse.
    uint64_t recordOffset = 0;
};

class RecordTreePrinter {
public:
    RecordTreePrinter() = default;
    RecordTreePrinter(const RecordTreePrinter&) = delete;
    RecordTreePrinter& operator=(const RecordTreePrinter&) = delete;

    // Reads the archive in the `size` bytes at `stream`, which must stay
    // live and unchanged while this printer is used. 14543 "End of file
    // reached." for a body that is not a sequence of records, 14594
    // "Memory full." for a body past the limits or memory that cannot be
    // had, the archive's statuses for a damaged header record or body;
    // `damage` then tells where.
    [[nodiscard]] uint32_t load(const uint8_t* stream, size_t size, RecordTreeDamage& damage);

    bool hasHeader() const { return m_hasHeader; }
    size_t bodySize() const { return m_bodySize; }

    // After a load that succeeded: the header record's line, if there is
    // one, then the tree, every line indented by two spaces per level from
    // one level on.
    void print(std::ostream& out) const;

private:
    [[nodiscard]] uint32_t readHeaderAndInflate(RecordTreeDamage& damage);

    const uint8_t* m_stream = nullptr;
    size_t m_streamSize = 0;
    bool m_hasHeader = false;
    std::vector<uint8_t> m_inflated;
    const uint8_t* m_body = nullptr;
    size_t m_bodySize = 0;
};
