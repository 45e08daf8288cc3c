#pragma once
// A special variable (print date, page number, total page count, report
// title, ...); its name is the kind's display name from the string table,
// its formula form the kind's keyword. Record 120 nests the base record and
// adds the kind.
#include "fields/definitions/RDFieldDefinition.h"

class RDSpecialVarFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDSpecialVarFieldDefinition)
public:
    // What makes the special field's automation object: the automation layer
    // installs it; without one the plain field-definition object is made.
    // Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDSpecialVarFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    CSProxy* createProxy() override;

    static constexpr uint32_t PrintDate = 0;
    static constexpr uint32_t PrintTime = 1;
    static constexpr uint32_t ModificationDate = 2;
    static constexpr uint32_t ModificationTime = 3;
    static constexpr uint32_t DataDate = 4;
    static constexpr uint32_t DataTime = 5;
    static constexpr uint32_t RecordNumber = 6;
    static constexpr uint32_t PageNumber = 7;
    static constexpr uint32_t GroupNumber = 8;
    static constexpr uint32_t TotalPageCount = TotalPageCountSpecialKind;
    static constexpr uint32_t ReportTitle = 10;
    static constexpr uint32_t ReportComments = 11;
    static constexpr uint32_t RecordSelection = 12;
    static constexpr uint32_t GroupSelection = 13;
    static constexpr uint32_t Filename = 14;
    static constexpr uint32_t FileAuthor = 15;
    static constexpr uint32_t FileCreationDate = 16;
    static constexpr uint32_t PageNOfM = 17;
    static constexpr uint32_t HPageNumber = 18;
    static constexpr uint32_t CurrentUserName = 19;
    static constexpr uint32_t CurrentUserID = 20;
    static constexpr uint32_t KindCount = 21;

    static constexpr uint16_t RecordTag = 120;
    static constexpr uint16_t DescriptionRecordTag = 605;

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

    // The kind's display name ("Print Date") and keyword ("PrintDate");
    // empty for a kind above 20.
    static CString getKindName(uint32_t specialKind);
    static CString getKindKeyword(uint32_t specialKind);

    bool isSpecialVarField() const override { return true; }
    uint32_t getSpecialKind() const { return m_specialKind; }
    uint32_t getSpecialVarKind() const override { return m_specialKind; }
    // Same class and same kind.
    BOOL isEqual(const CSObject* other) const override;
    // Page numbers, the total page count, the record and group numbers and
    // page N of M (kinds 6 to 9 and 17) come with printing; the dates,
    // times, titles and other document values, the horizontal page number
    // and the user are known before the records are read.
    bool isBeforeReadingRecords() const override;
    bool isWhilePrintingRecords() const override;

    // The kind's display name (the stored name for a kind above 20); the
    // short name is the (cached) formula name.
    CString makeFormulaName() const override;
    CString getShortName() const override { return getFormulaName(); }
    // The keyword alone, without braces: formulas write PrintDate.
    CString getFormulaForm() const override;

    // Page N of M is built from the page number and the total page count:
    // its first use (or hold) takes one use (or hold) of each, its last
    // gives them back.
    void addUse() override;
    void releaseUse() override;
    void addHold() override;
    void releaseHold() override;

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
    // Record 605 (version 0x550, two-byte length): the base description
    // fields, the kind (packed word), 1 when in use else 0 (byte).
    [[nodiscard]] uint32_t storeDescription(CSRecordArchive& archive) const override;

private:
    RDSpecialVarFieldDefinition(RDFieldManager* manager, uint32_t specialKind, bool typed);
    // One use (mode 0) or hold (mode 1) of the page number and the total
    // page count taken (`take`) or given back.
    void adjustPageNOfMParts(int32_t mode, bool take);

    uint32_t m_specialKind;
};
