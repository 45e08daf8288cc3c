#pragma once
// One field a data source reads or computes: the field definition it stands
// for (held: one hold and a dependant registration, moved when the
// definition is replaced), a change flag that every notice sets, and the
// index of the value among the values of its evaluation time.
//
// Record 64 (version 0x0701): the field reference in the field manager's
// name form, the value index, a re-resolve flag, the index within the kind
// and the kind. The three newest special variables are written in the name
// form as older ones, so a reader finds them again by kind and index. The
// field manager is the one of the report that the archive belongs to.
#include "database/lists/CSAssociationItem.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDFieldDefinition;
class RDFieldManagerInterface;

class DSFieldItem : public CSAssociationItem {
    DECLARE_DYNAMIC(DSFieldItem)
public:
    static constexpr uint16_t RecordTag = 64;
    static constexpr uint16_t RecordVersion = 0x0701;
    static constexpr uint16_t LegacyVersion = 0x0500;
    // The value index until the layout assigns one.
    static constexpr uint16_t NoValueIndex = 0xFFFF;
    // The search for an item's record stops at the end of a document's
    // records.
    static constexpr uint16_t StopTag = 101;

    // Without a definition (for loading).
    DSFieldItem();
    // Holds `definition` (none: no field).
    explicit DSFieldItem(RDFieldDefinition* definition);
    // The same definition, held again, and the same flag and index.
    DSFieldItem(const DSFieldItem& other);
    DSFieldItem& operator=(const DSFieldItem&) = delete;
    // Lets go of the definition.
    ~DSFieldItem() override;

    RDFieldDefinition* getFieldDefinition() const { return m_fieldDefinition; }
    // Unregisters from and releases the old definition, then holds and
    // registers with the new one; nothing when both are the same.
    void setFieldDefinition(RDFieldDefinition* definition);
    uint16_t getValueIndex() const { return m_valueIndex; }
    void setValueIndex(uint16_t index) { m_valueIndex = index; }
    bool isChanged() const { return m_changed != 0; }
    void setChanged(bool changed) { m_changed = changed ? 1 : 0; }

    // Items are keyed by their definition, not by text.
    bool matchesKey(const CString& key) const override;
    // True when `key` is the held definition (never for an item without
    // one).
    bool matches(const CSObject* key) const override;
    // Every notice sets the change flag; the definition's own hint 2 drops
    // it.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Record 64; stops at the first failing write.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds and reads record 64 and adds its bytes (header and body) to
    // `byteCount`. A reference the field manager cannot resolve leaves the
    // item without a definition. A failure is reported as 31618 with the
    // archive's code as the cause; a newer version is 14598.
    [[nodiscard]] virtual uint32_t loadItem(CSRecordArchive& archive, uint32_t& byteCount);
    // Legacy load: version 0x0500 (else 14598) and the reference in the
    // (present flag, kind, index) form. 14596 when the archive stores.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // The field manager that resolves the references an archive holds;
    // none for an archive without a report.
    static RDFieldManagerInterface* fieldManagerOf(CSRecordArchive& archive);
    static RDFieldManagerInterface* fieldManagerOf(CSArchive& archive);

private:
    RDFieldDefinition* m_fieldDefinition = nullptr;
    uint16_t m_changed = 0;
    uint16_t m_valueIndex = NoValueIndex;
};
