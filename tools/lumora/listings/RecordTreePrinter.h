#pragma once
// The record tree of a record archive as text, for `lumora records`: one
// line per record, indented by its depth. A record whose content is wholly
// records of its archive shows them below it; any other content is shown
// as data, its size and its bytes in hexadecimal as the reader sees them
// (unscrambled). An archive that begins with the header record has its
// body deciphered and inflated first.
//
// One archive writes every record with the same string form and
// scrambling, with a version word in each when it always writes one, and
// with 4-byte lengths only when it allows no shorter ones; its top-level
// records show which. Content is taken for records only when every record
// in it is written that way and not every one of them is a bare tag word:
// a field of zeros or small numbers would otherwise read as records of
// tag 0 that the archive never wrote. In the archives that mark every
// record so (the report file's and the data sources'), records followed
// by fields show the records, then the fields as data.
//
// The tree is printed in one pass over the body, without copying any
// record: time is linear in the body's size and memory is the body plus a
// frame per open level. The body is bounded by the record archive limits'
// maxInflatedLength, the levels by their maxDepth (deeper content is
// shown as data) and the records printed by their maxListedRecords.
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

    // The bytes of each record's data printed unless the caller asks for
    // another number.
    static constexpr size_t DefaultShownDataBytes = 64;

    // After a load that succeeded: the header record's line, if there is
    // one, then the tree, every line indented by two spaces per level from
    // one level on. At most `shownDataBytes` of each record's data are
    // printed, 16 to a line under the record, and the rest counted. Past
    // the limits' maxListedRecords, whatever `shownDataBytes`, nothing more
    // is printed but a last line counting the records not listed and the
    // bytes of the body from the first of them on.
    void print(std::ostream& out, size_t shownDataBytes = DefaultShownDataBytes) const;

    // How the archive writes its records, as its top-level records show.
    struct ArchiveStyle {
        // The string form and scramble flags every record carries.
        uint8_t sharedFlags = 0;
        // False when the top-level records disagree on those flags.
        bool flagsShared = true;
        bool alwaysVersion = false;
        bool longLengthsOnly = false;
        // Whether each record is marked well enough by those that records
        // followed by fields are told apart from fields.
        bool marksEveryRecord = false;
    };

private:
    [[nodiscard]] uint32_t readHeaderAndInflate(RecordTreeDamage& damage);

    const uint8_t* m_stream = nullptr;
    size_t m_streamSize = 0;
    bool m_hasHeader = false;
    std::vector<uint8_t> m_inflated;
    const uint8_t* m_body = nullptr;
    size_t m_bodySize = 0;
    ArchiveStyle m_style;
};
