#pragma once
// How records are grouped: on which field, with which condition (for date,
// time, date-time and boolean fields), in which order (ascending,
// descending, original, or a specified order of named groups), whether
// only the top or bottom N groups are kept, how groups are named and
// whether they are sorted hierarchically. The same options serve the group
// pairs of a report and the rows, columns and detail value grids of
// grids. Attached options (the live options of a group or grid) keep two
// derived fields: the group name field and the hidden order formula of a
// specified order.
//
// Records: 229 (every value and field reference), the named groups
// (231 to 233) when there are any, 230.
#include "foundation/containers/CSDWordPairArray.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <memory>

class CSArchive;
class CSMemFile;
class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
class RDGroupAreaPair;
class RDReportDefinition;
class RDValueRangeList;

class RDGroupOptions : public CSObject {
    DECLARE_SERIAL(RDGroupOptions)
public:
    static constexpr uint16_t RecordTag = 229;
    static constexpr uint16_t EndTag = 230;
    static constexpr uint16_t ClassVersion = 1;

    // Sort directions.
    static constexpr int32_t Ascending = 0;
    static constexpr int32_t Descending = 1;
    static constexpr int32_t OriginalOrder = 2;
    static constexpr int32_t SpecifiedOrder = 3;
    // Grid kinds.
    static constexpr int32_t ReportGroup = 0;
    static constexpr int32_t ColumnGroup = 1;
    static constexpr int32_t RowGroup = 2;
    static constexpr int32_t DetailValueGrid = 3;
    // Group name kinds.
    static constexpr int32_t NoGroupName = 0;
    static constexpr int32_t FieldGroupName = 1;
    static constexpr int32_t FormulaGroupName = 2;
    // Hints to dependants.
    static constexpr int32_t OwnerChangedHint = 12;
    static constexpr int32_t ReportFormulasChangedHint = 0xFFFF;

    RDGroupOptions(RDFieldDefinitionInterface* conditionField = nullptr, int32_t condition = 0,
        int32_t sortDirection = 0);
    // A detached copy that takes its own references.
    RDGroupOptions(const RDGroupOptions& other);
    // Releases every reference; attached options announce the removal of
    // their derived fields.
    ~RDGroupOptions() override;
    // Copies the values; this object stays attached or detached, and an
    // attached one keeps its derived fields and owner when the other has none.
    RDGroupOptions& operator=(const RDGroupOptions& other);

    void update(CSObject* sender, int32_t hint, void* data) override;

    // ---- values ----
    bool isAttached() const { return m_attached != 0; }
    void setAttached(bool attached);
    int32_t getGridKind() const { return m_gridKind; }
    int16_t getIndex() const { return m_index; }
    void setGridIdentity(int32_t gridKind, int16_t index, RDReportDefinition* definition, bool attached);
    RDFieldDefinitionInterface* getConditionField() const { return m_conditionField; }
    void setConditionField(RDFieldDefinitionInterface* field);
    int32_t getCondition() const { return m_condition; }
    void setCondition(int32_t condition);
    int32_t getSortDirection() const { return m_sortDirection; }
    void setSortDirection(int32_t direction);
    RDValueRangeList* getValueRangeList() const { return m_specifiedGroups.get(); }
    // Keeps a copy; none or an empty list leaves none.
    void setValueRangeList(const RDValueRangeList* list);
    const CString& getSpecifiedOthersName() const { return m_specifiedOthersName; }
    void setSpecifiedOthersName(const CString& name);
    int16_t getTopN() const { return m_topN; }
    int16_t getDiscardOthers() const { return m_discardOthers; }
    const CString& getTopNOthersName() const { return m_topNOthersName; }
    void setTopNOthersName(const CString& name) { m_topNOthersName = name; }
    int16_t getTopNWord() const { return m_topNWord; }
    double getTopNPercent() const { return m_topNPercent; }
    void setGroupSortOptions(int16_t topN, int16_t discardOthers, int16_t topNWord);
    void setGroupSortPercent(double percent, int16_t discardOthers, int16_t topNWord);
    RDFieldDefinitionInterface* getGroupNameField() const;
    void setGroupNameField(RDFieldDefinitionInterface* field);
    RDFieldDefinitionInterface* getOrderFormulaField() const;
    void setOrderFormulaField(RDFieldDefinitionInterface* field);
    RDFieldDefinitionInterface* getCustomNameFormula() const;
    void setCustomNameFormula(RDFieldDefinitionInterface* formula);
    // The group name kind: 0 none, 1 named from an existing field, 2 by a
    // formula the user wrote; any other nonzero value counts as 1.
    int32_t getUseCustomName() const { return m_useCustomName; }
    void setUseCustomName(int32_t use) { m_useCustomName = use == FormulaGroupName ? use : (use ? 1 : 0); }
    int16_t getOptionWord(int32_t index) const { return m_optionWords[index]; }
    void setOptionWord(int32_t index, int16_t word) { m_optionWords[index] = word; }
    // Cross-tab groupings keep the last-date flag here: 1 prints the last
    // date of a period instead of the first.
    int16_t getFourthOptionWord() const { return m_optionWord; }
    void setFourthOptionWord(int16_t word) { m_optionWord = word; }
    RDReportDefinition* getReportDefinition() const { return m_definition; }
    void setReportDefinition(RDReportDefinition* definition) { m_definition = definition; }
    RDGroupAreaPair* getOwner() const { return m_owner; }
    void setOwner(RDGroupAreaPair* owner);
    int16_t getHierarchicalSorting() const { return m_hierarchicalSorting; }
    void setHierarchicalSorting(int16_t on) { m_hierarchicalSorting = on ? 1 : 0; }
    RDFieldDefinitionInterface* getParentField() const { return m_parentField; }
    void setParentField(RDFieldDefinitionInterface* field);
    RDFieldDefinitionInterface* getInstanceField() const { return m_instanceField; }
    void setInstanceField(RDFieldDefinitionInterface* field);
    const CSDWordPairArray& getSortKeys() const { return m_sortKeys; }
    CSDWordPairArray& getSortKeys() { return m_sortKeys; }
    bool isSortKeyIndexUsed(uint32_t value) const;
    bool sortKeysEqual(const CSDWordPairArray& keys) const;

    // ---- derived answers ----
    bool hasOthersGroup() const;
    int32_t getGroupingKind() const;
    bool isSpecifiedOthersTogether() const;
    bool isSpecifiedOthersSeparate() const;
    // 29849 (with the group name field's formula name) in a specified order
    // without named groups.
    [[nodiscard]] uint32_t validateSpecifiedOrder() const;
    // The hidden order formula's text and the specified-groups test.
    CString makeOrderFormulaText() const;
    CString makeSpecifiedGroupsTestText() const;
    // A new unnamed group selection formula holding the test, compiled;
    // none when it cannot be made.
    RDFieldDefinitionInterface* makeSpecifiedGroupsTestFormula() const;
    // The named groups' conditions rewritten for a renamed field (its old
    // and new formula names), a renamed database field of a table, or a
    // renamed table; the order formula follows.
    void renameInConditions(const CString& oldFormulaName, const CString& newFormulaName);
    void renameInConditions(const CString& table, const CString& oldField, const CString& newField);
    void renameTableInConditions(const CString& oldTable, const CString& newTable);
    // Brings the condition in line with the field's value type and the sort
    // direction: an invalid one becomes 0.
    void validateCondition();

    // The condition names; boolean 0 has an empty name.
    static CString getConditionName(int32_t valueType, int32_t condition);
    // The code whose name is `text` (without case); an empty text gives 0
    // and success, an unknown one 0 and failure.
    static bool findCondition(const CString& text, int32_t valueType, int32_t& condition);
    static bool isValidCondition(int32_t valueType, int32_t sortDirection, int32_t condition);

    // ---- persistence ----
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t read(CSRecordArchive& archive, RDGroupAreaPair* owner);
    // The legacy load.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The by-reference legacy form, both directions; storing needs the side
    // streams 0x50C and 0x502 (14594 without them).
    [[nodiscard]] uint32_t serializeByReference(CSArchive& archive);
    [[nodiscard]] uint32_t storeSnapshot(CSArchive& archive);
    [[nodiscard]] uint32_t loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager);
    // The snapshot with its run-time class on a memory file, and back (none
    // on failure).
    [[nodiscard]] uint32_t saveToMemory(CSMemFile& file);
    static RDGroupOptions* loadFromMemory(CSMemFile& file, RDFieldManagerInterface* manager,
        RDReportDefinition* definition);

private:
    // One walk over the stored values serves both directions of the record
    // and of the snapshot (the archive adapters of report/fields/ArchiveFieldIo.h).
    template <typename Io>
    [[nodiscard]] uint32_t walkFields(Io& io, RDGroupAreaPair* owner, RDFieldManagerInterface* manager, int16_t& specified);
    template <typename Io> [[nodiscard]] uint32_t walkSnapshotGroups(Io& io);
    template <typename Io> [[nodiscard]] uint32_t walkSnapshotOwner(Io& io);
    [[nodiscard]] uint32_t loadSideStreamWords(CSArchive& archive);
    // Reference keeping over the six field slots.
    void assignReference(RDFieldDefinitionInterface*& slot, RDFieldDefinitionInterface* value);
    int32_t countHolders(const RDFieldDefinitionInterface* field) const;
    // Sets a derived slot to none, announcing the removal while attached.
    void dropDerived(RDFieldDefinitionInterface*& slot);
    void refreshGroupNameField();
    void refreshOrderFormula();
    void rewriteConditions(const CString& oldName, const CString& newName, bool prefixOnly);
    bool effectiveIndex(int16_t& index) const;
    RDFieldManagerInterface* fieldManager() const;
    void copyValues(const RDGroupOptions& other);

    uint16_t m_attached = 0;
    int32_t m_gridKind = ReportGroup;
    int16_t m_index = -1;
    RDFieldDefinitionInterface* m_conditionField = nullptr;
    int32_t m_condition;
    int32_t m_sortDirection;
    std::unique_ptr<RDValueRangeList> m_specifiedGroups;
    CString m_specifiedOthersName;
    int16_t m_topN = 0;
    int16_t m_discardOthers = 1;
    CString m_topNOthersName;
    int16_t m_topNWord = 0;
    double m_topNPercent = 0.0;
    // Of the kinds their getters name; held through the common base so that
    // the reference keeping treats the six slots alike.
    RDFieldDefinitionInterface* m_groupNameField = nullptr;
    RDFieldDefinitionInterface* m_orderFormulaField = nullptr;
    RDFieldDefinitionInterface* m_customNameFormula = nullptr;
    int32_t m_useCustomName = 0;
    int16_t m_optionWords[3] = {0, 0, 0};
    RDReportDefinition* m_definition = nullptr;
    RDGroupAreaPair* m_owner = nullptr;
    int16_t m_optionWord = 0;
    int16_t m_hierarchicalSorting = 0;
    RDFieldDefinitionInterface* m_parentField = nullptr;
    RDFieldDefinitionInterface* m_instanceField = nullptr;
    CSDWordPairArray m_sortKeys;
};

// "Others", loaded once from the string table.
const CString& GetOthersName();
