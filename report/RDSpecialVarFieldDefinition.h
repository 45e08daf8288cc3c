#pragma once
// A special variable (print date, page number, total page count, report
// title, ...); its name is the kind's display name. Record 120 nests the
// base record and adds the kind.
#include "report/RDFieldDefinition.h"

class RDSpecialVarFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDSpecialVarFieldDefinition)
public:
    static constexpr uint32_t PrintDate = 0;
    static constexpr uint32_t PageNumber = 7;
    static constexpr uint32_t TotalPageCount = 9;
    static constexpr uint32_t ReportTitle = 10;
    static constexpr uint32_t PageNOfM = 17;

    static constexpr uint16_t RecordTag = 120;

    // Kind 0 with the base's name and value type, the one a reader fills.
    RDSpecialVarFieldDefinition() : RDSpecialVarFieldDefinition(nullptr, 0, false) {}
    // Named and typed after the kind (a kind above 20 keeps the defaults).
    RDSpecialVarFieldDefinition(RDFieldManager* manager, uint32_t specialKind)
        : RDSpecialVarFieldDefinition(manager, specialKind, true)
    {
    }

    // A new special variable read from record 120; 14594 when it cannot be
    // made, else the reader's status (the field is then deleted). It is not
    // added to the field manager.
    [[nodiscard]] static uint32_t createSpecialVarFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDSpecialVarFieldDefinition*& field);

    bool isSpecialVarField() const override { return true; }
    uint32_t getSpecialKind() const { return m_specialKind; }
    // Page numbers, the total page count, the record number and page N of M
    // (kinds 6 to 9 and 17) come with printing; the dates, times, titles and
    // other document values are known before the records are read.
    bool isBeforeReadingRecords() const override;
    bool isWhilePrintingRecords() const override;

    // Record 120 (version 0x700, two-byte length): record 113, the kind as a
    // packed word.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 120 (stop tag 101) with `manager` as the field manager;
    // value type and length come from record 113, not from the kind.
    [[nodiscard]] uint32_t loadSpecialVarRecord(CSRecordArchive& archive, RDFieldManager* manager);
    // Legacy form, loading only (14596 when storing): the base part, version
    // 0x500 (else 14598), the kind as a short.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The base identity, then the kind as a word.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

private:
    RDSpecialVarFieldDefinition(RDFieldManager* manager, uint32_t specialKind, bool typed);

    uint32_t m_specialKind;
};
