#pragma once
// The name of the current group of a report group (grid kind 0) or of a
// cross-tab's column (1) or row (2) grouping, optionally computed by a
// custom name formula, on which it holds a use. Record 121 nests the base
// record and adds the grid kind, the group number and a stored text; the
// custom name formula is not part of it.
#include "report/RDFieldDefinition.h"

class RDFormulaFieldDefinition;

class RDGroupNameFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDGroupNameFieldDefinition)
public:
    static constexpr uint16_t RecordTag = 121;

    // Grid kind -1 (not set), group 0, the one a reader fills.
    RDGroupNameFieldDefinition() : RDGroupNameFieldDefinition(nullptr, -1, 0, nullptr) {}
    RDGroupNameFieldDefinition(RDFieldManager* manager, int32_t gridKind, uint16_t groupNumber,
        RDFormulaFieldDefinition* customNameFormula);
    ~RDGroupNameFieldDefinition() override;

    // A new group name field read from record 121; 14594 when it cannot be
    // made, else the reader's status (the field is then deleted). It is not
    // added to the field manager.
    [[nodiscard]] static uint32_t createGroupNameFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDGroupNameFieldDefinition*& field);

    // Record 121 (version 0x700, two-byte length): record 113, grid kind
    // (packed word), group number (word), stored text.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 121 (stop tag 101) with `manager` as the field manager.
    [[nodiscard]] uint32_t loadGroupNameRecord(CSRecordArchive& archive, RDFieldManager* manager);
    // Legacy form, loading only (14596 when storing): the base part, version
    // 0x500 (else 14598), grid kind (short), group number (word), stored
    // text.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The base identity, then the grid kind and the group number as words.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

    // Kept with the definition and written in its records; new fields have
    // none.
    const CString& getStoredText() const { return m_storedText; }
    void setStoredText(const CString& text) { m_storedText = text; }

    bool isGroupNameField() const override { return true; }
    bool isWhilePrintingRecords() const override { return true; }
    // "Group #n Name", "Column #n Name" or "Row #n Name" with the low byte of
    // the group number + 1.
    CString getFormulaName() const override;
    void update(CSObject* sender, int32_t hint, void* data) override;
    // When both counts are 0 afterwards, a group name its field manager
    // lists is removed and deleted by it.
    void releaseUse() override;
    void releaseHold() override;

    int32_t getGridKind() const { return m_gridKind; }
    uint16_t getGroupNumber() const { return m_groupNumber; }
    void setGridIdentity(int32_t gridKind, uint16_t groupNumber);
    RDFormulaFieldDefinition* getCustomNameFormula() const { return m_customNameFormula; }
    void setCustomNameFormula(RDFormulaFieldDefinition* formula);

private:
    void deleteWhenUnused();

    int32_t m_gridKind;
    uint16_t m_groupNumber;
    RDFormulaFieldDefinition* m_customNameFormula = nullptr;
    CString m_storedText;
};
