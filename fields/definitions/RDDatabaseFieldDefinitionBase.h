#pragma once
// What every database field is, whatever database it comes from: a field
// read with the records whose record (114) nests the base record.
#include "fields/definitions/RDFieldDefinition.h"

class RDDatabaseFieldDefinitionBase : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDDatabaseFieldDefinitionBase)
public:
    static constexpr uint16_t DatabaseBaseRecordTag = 114;

    bool isDatabaseField() const override { return true; }
    bool isWhileReadingRecords() const override { return true; }

    // Record 114 (version 0x700, two-byte length): the base record alone.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 114 (stop tag 101) and reads the base record in it, as
    // the other kinds read theirs (the record header goes to `counter`).
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& counter) override;

protected:
    explicit RDDatabaseFieldDefinitionBase(RDFieldManager* manager = nullptr) : RDFieldDefinition(manager) {}
};
