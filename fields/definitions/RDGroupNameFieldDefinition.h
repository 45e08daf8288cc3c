#pragma once
// The name of the current group of a report group (group kind 0) or of a
// cross-tab's column (1) or row (2) grouping, optionally computed by a
// condition formula, on which it holds a use. Its name follows the group's
// number ("Group #1 Name" for the first group); in formulas it is a call to
// GroupName with the group's field and condition. Record 121 nests the
// base record and adds the group kind, the group number and a stored text;
// the condition formula is not part of it.
#include "fields/definitions/RDFieldDefinition.h"

class RDFieldReferenceVisitor;
class RDGroupAreaPair;
class RDFormulaFieldDefinition;

class RDGroupNameFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDGroupNameFieldDefinition)
public:
    // What makes the group-name field's automation object: the automation layer
    // installs it; without one the plain field-definition object is made.
    // Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDGroupNameFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    CSProxy* createProxy() override;

    static constexpr uint16_t RecordTag = 121;
    static constexpr uint16_t DescriptionRecordTag = 606;

    // Group kinds.
    static constexpr int32_t NoGroup = -1;
    static constexpr int32_t ReportGroup = 0;
    static constexpr int32_t ColumnGroup = 1;
    static constexpr int32_t RowGroup = 2;

    // Group kind -1 (not set), group 0, the one a reader fills.
    RDGroupNameFieldDefinition() : RDGroupNameFieldDefinition(nullptr, NoGroup, 0, nullptr) {}
    RDGroupNameFieldDefinition(RDFieldManager* manager, int32_t groupKind, uint16_t groupNumber,
        RDFormulaFieldDefinition* conditionFormula = nullptr);
    // Gives back the use of the condition formula.
    ~RDGroupNameFieldDefinition() override;

    // A new group name field read from record 121; 14594 when it cannot be
    // made, else the reader's status (the field is then deleted). It is not
    // added to the field manager.
    [[nodiscard]] static uint32_t createGroupNameFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDGroupNameFieldDefinition*& field);

    // Same class, same group kind and number; the condition formulas do not
    // count.
    BOOL isEqual(const CSObject* other) const override;

    // Record 121 (version 0x700, two-byte length): record 113, group kind
    // (packed word), group number (word), stored text.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 121 (stop tag 101) with `manager` as the field manager.
    [[nodiscard]] uint32_t loadGroupNameRecord(CSRecordArchive& archive, RDFieldManager* manager);
    // Legacy form, loading only (14596 when storing): the base part, version
    // 0x500 (else 14598), group kind (short), group number (word), stored
    // text.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The base identity, then the group kind and the group number as words.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;
    // Record 606 (version 0x550, two-byte length): the base description
    // fields, group kind (packed word), group number (packed long), stored
    // text, 1 when in use else 0 (byte).
    [[nodiscard]] uint32_t storeDescription(CSRecordArchive& archive) const override;

    // Kept with the definition and written in its records; new fields have
    // none.
    const CString& getStoredText() const { return m_storedText; }
    void setStoredText(const CString& text) { m_storedText = text; }

    bool isGroupNameField() const override { return true; }
    uint16_t hasFormulaFlags() const override { return 1; }
    bool isWhilePrintingRecords() const override { return true; }
    // "Group #n Name", "Column #n Name" or "Row #n Name" with the low byte of
    // the group number + 1; the short name is the (cached) formula name.
    CString makeFormulaName() const override;
    CString getShortName() const override { return getFormulaName(); }
    // Report groups only, else empty: GroupName ({Orders.Date}, "monthly"),
    // the group field's formula form and, when the group condition has a
    // name, that name quoted; "GroupName ()" when the group does not exist,
    // empty when it has no field.
    CString getFormulaForm() const override;
    // The same with the group field's short name in place of its formula
    // form.
    CString getGroupNameDisplayForm() const;
    // Report groups only, else empty: "Group #n Name: " and the group field's
    // formula name; "Group #1 Name: " when the group does not exist, empty
    // when it has no field or the field no name.
    CString getGroupNameCaption() const;
    CString getQualifiedName() const override { return getGroupNameCaption(); }
    // With a group condition field: the formula name, ": " and the field's
    // long name with its description, and the field's value type, which is
    // also returned; without one nothing is filled and -1 returned.
    int32_t getLongNameAndValueType(CString& name, int32_t& type) const override;
    // The group condition field's value type when there is one, else the
    // definition's own.
    int32_t getValueType() const override;
    // The field the named group is grouped on: of the group area pair
    // numbered so for report groups; none for a group that does not exist,
    // for grid groupings (getGroupField answers those) and
    // for any other kind.
    RDFieldDefinition* getGroupConditionField() const;
    // The field the named group is on: for a grid row or column group name
    // the field of the cross-tab grouping its number names (the grid's
    // identifier in the high byte, the grouping's index in the low), else
    // the group condition field.
    RDFieldDefinition* getGroupField() const;
    // The group condition field when it is a formula field, and the
    // formulas used through it (UsedFormulaQueries.cpp).
    RDFieldDefinitionInterface* getGroupFormula() const override;
    void getUsedFormulas(std::vector<RDFieldDefinitionInterface*>& formulas) const override;
    // The base's visit, then the condition formula (with
    // `printTimeFormulasOnly`, only when it is evaluated while printing).
    void visitFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;
    // What the group condition field answers; false without one.
    bool isTemplateField() const override;

    void update(CSObject* sender, int32_t hint, void* data) override;
    // When both counts are 0 afterwards, a group name its field manager
    // lists is removed and deleted by it.
    void releaseUse() override;
    void releaseHold() override;

    int32_t getGroupKind() const { return m_groupKind; }
    void setGroupKind(int32_t groupKind) { m_groupKind = groupKind; }
    bool isReportGroupName() const { return m_groupKind == ReportGroup; }
    bool isColumnGroupName() const { return m_groupKind == ColumnGroup; }
    bool isRowGroupName() const { return m_groupKind == RowGroup; }
    uint16_t getGroupNumber() const { return m_groupNumber; }
    int32_t getGroupNumberOfName() const override { return m_groupNumber; }
    void setGroupNumber(uint16_t groupNumber) { m_groupNumber = groupNumber; }
    // Both identifying values at once, as the group options renumber it.
    void setGridIdentity(int32_t groupKind, uint16_t groupNumber) override;
    int32_t getGridKind() const { return m_groupKind; }
    RDFormulaFieldDefinition* getConditionFormula() const { return m_conditionFormula; }
    // Takes a use of the new formula and gives back the old one's.
    void setConditionFormula(RDFormulaFieldDefinition* formula);
    // The group options' name for the condition formula.
    RDFormulaFieldDefinition* getCustomNameFormula() const { return getConditionFormula(); }
    // Only a formula field names a group; any other is taken as none.
    void setCustomNameFormula(RDFieldDefinitionInterface* formula) override;

private:
    void deleteWhenUnused();
    // The group area pair a report group name names, or none.
    const RDGroupAreaPair* findGroupAreaPair() const;
    CString groupNameCall(bool formulaForm) const;

    int32_t m_groupKind;
    uint16_t m_groupNumber;
    RDFormulaFieldDefinition* m_conditionFormula = nullptr;
    CString m_storedText;
};
