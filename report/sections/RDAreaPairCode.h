/*
 * Plain values that widen by inheritance, each level adding one field to the location of the level
 * above it. Storing, reading and serializing are virtual, so a call through a base reference
 * handles the whole derived code. The protected helpers stay non-virtual so that a derived level
 * can embed exactly its base's part. Equality is not virtual: through a base reference it compares
 * the base's fields alone.
 */
#pragma once
// The codes that locate an area pair (kind and group index), an area (plus
// the header flag) and a section (plus its number) from their values alone.
// Records: 155 the pair code; 156 the area code with 155 nested; 157 the
// section code with 156 nested. The legacy form is, per level, a version
// word 0x500 and that level's values as words.
#include <cstdint>

class CSArchive;
class CSRecordArchive;

class RDAreaPairCode {
public:
    // These numbers are written out as they stand in both forms, so changing one would give
    // existing data another meaning.
    static constexpr uint32_t PageKind = 1;
    static constexpr uint32_t ReportKind = 2;
    static constexpr uint32_t GroupKind = 3;
    static constexpr uint32_t DetailKind = 4;
    static constexpr uint16_t RecordTag = 155;

    RDAreaPairCode() = default;
    RDAreaPairCode(uint32_t kind, uint16_t groupIndex) : m_kind(kind), m_groupIndex(groupIndex) {}
    virtual ~RDAreaPairCode() = default;
    RDAreaPairCode(const RDAreaPairCode&) = default;
    RDAreaPairCode& operator=(const RDAreaPairCode&) = default;

    uint32_t getKind() const { return m_kind; }
    void setKind(uint32_t kind) { m_kind = kind; }
    uint16_t getGroupIndex() const { return m_groupIndex; }
    void setGroupIndex(uint16_t index) { m_groupIndex = index; }
    // The index counts for every kind, not just groups: two page codes with indexes 0 and 1 are
    // unequal.
    bool operator==(const RDAreaPairCode& other) const
    {
        return m_kind == other.m_kind && m_groupIndex == other.m_groupIndex;
    }

    [[nodiscard]] virtual uint32_t store(CSRecordArchive& archive) const;
    // Finds and reads the record (stop tag 101).
    [[nodiscard]] virtual uint32_t read(CSRecordArchive& archive);
    // One method for both directions, chosen by the archive's state; it may fill the fields and so
    // cannot be const, unlike store.
    [[nodiscard]] virtual uint32_t serialize(CSArchive& archive);

protected:
    [[nodiscard]] uint32_t storePairRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readPairRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serializePair(CSArchive& archive);

private:
    // Zero matches none of the four kinds, so a default code locates nothing until it is set or
    // read.
    uint32_t m_kind = 0;
    uint16_t m_groupIndex = 0;
};

class RDAreaCode : public RDAreaPairCode {
public:
    // Hides the base's tag without replacing it: storePairRecord belongs to the base class and
    // still writes 155 when called for an area code.
    static constexpr uint16_t RecordTag = 156;

    RDAreaCode() = default;
    // Copies just the kind and index, even when `pair` refers to a longer code.
    RDAreaCode(const RDAreaPairCode& pair, int16_t header) : RDAreaPairCode(pair), m_header(header) {}
    RDAreaCode(uint32_t kind, uint16_t groupIndex, int16_t header) : RDAreaPairCode(kind, groupIndex), m_header(header) {}

    int16_t getHeader() const { return m_header; }
    bool isHeader() const { return m_header != 0; }
    void setHeader(int16_t header) { m_header = header; }
    // Compares the raw flag, not isHeader(): values 1 and 2 both mean a header, yet the codes
    // differ.
    bool operator==(const RDAreaCode& other) const
    {
        return RDAreaPairCode::operator==(other) && m_header == other.m_header;
    }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t read(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    [[nodiscard]] uint32_t storeAreaRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readAreaRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serializeArea(CSArchive& archive);

private:
    // A default area code means the header side.
    int16_t m_header = 1;
};

class RDSectionCode : public RDAreaCode {
public:
    static constexpr uint16_t RecordTag = 157;

    RDSectionCode() = default;
    RDSectionCode(const RDAreaCode& area, uint16_t number) : RDAreaCode(area), m_number(number) {}

    uint16_t getNumber() const { return m_number; }
    void setNumber(uint16_t number) { m_number = number; }
    bool operator==(const RDSectionCode& other) const
    {
        return RDAreaCode::operator==(other) && m_number == other.m_number;
    }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t read(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    uint16_t m_number = 0;
};
