#pragma once
// The links of a subreport: each item ties a field of the main report to a
// parameter field of the subreport and, optionally, to a subreport field
// the subreport selects on. The three references are uses of their fields
// and make the item their dependant.
//
// Records: the link object is 260 (holding 259, the count), the items'
// records 262 and 261; a base link object writes 259 alone.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSObjectWithDependencies.h"

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
class RDReportDefinition;
class RDReportDocument;

class RDPromptingVarLinkItem : public CSObjectWithDependencies {
    DECLARE_SERIAL(RDPromptingVarLinkItem)
public:
    static constexpr uint16_t RecordTag = 262;

    RDPromptingVarLinkItem() = default;
    RDPromptingVarLinkItem(RDFieldDefinitionInterface* parameterField, RDFieldDefinitionInterface* mainField,
        RDFieldDefinitionInterface* subreportField);
    ~RDPromptingVarLinkItem() override;

    // Hint 2 from any of the three fields drops all three.
    void update(CSObject* sender, int32_t hint, void* data) override;
    virtual bool matchesParameter(const uint16_t* number) const;

    uint16_t getParameterNumber() const { return m_parameterNumber; }
    int32_t getSubreportFieldKind() const { return m_subreportFieldKind; }
    uint16_t getSubreportFieldIndex() const { return m_subreportFieldIndex; }
    RDFieldDefinitionInterface* getMainField() const { return m_mainField; }
    RDFieldDefinitionInterface* getParameterField() const { return m_parameterField; }
    RDFieldDefinitionInterface* getSubreportField() const { return m_subreportField; }
    void setMainField(RDFieldDefinitionInterface* field);
    void setParameterField(RDFieldDefinitionInterface* field);
    // The kind follows the field (-1 for none).
    void setSubreportField(RDFieldDefinitionInterface* field);
    bool isComplete() const { return m_mainField && m_parameterField; }
    // Finds the parameter and subreport fields in the subreport's document.
    void resolve(RDReportDocument* subreportDocument);

    // Record 262; 28935 (cause 14596) without parameter or main field.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads record 262; the main field through the archive's report.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] virtual uint32_t storeSnapshot(CSArchive& archive);
    [[nodiscard]] virtual uint32_t loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager);

private:
    // Refreshes the parameter number and the subreport field's index; false
    // when the item cannot be stored.
    bool refreshForStore();
    RDFieldDefinitionInterface* findSubreportFieldByName(RDReportDefinition* subreport) const;

    uint16_t m_parameterNumber = 0;
    int32_t m_subreportFieldKind = -1;
    uint16_t m_subreportFieldIndex = 0;
    RDFieldDefinitionInterface* m_mainField = nullptr;
    RDFieldDefinitionInterface* m_parameterField = nullptr;
    RDFieldDefinitionInterface* m_subreportField = nullptr;
};

// Owns its items.
class RDPromptingVarLinkList : public CSObjectArray {
    DECLARE_DYNAMIC(RDPromptingVarLinkList)
public:
    RDPromptingVarLinkList() = default;
    ~RDPromptingVarLinkList() override { deleteAll(); }
    RDPromptingVarLinkItem* item(int32_t index) const { return static_cast<RDPromptingVarLinkItem*>(getAt(index)); }
    // The first item matching the parameter number, or none.
    RDPromptingVarLinkItem* find(const uint16_t* number) const;
    RDPromptingVarLinkItem* find(const uint16_t* number, int32_t& index) const;
};

class RDPromptingVarLinkObject : public CSObject {
    DECLARE_SERIAL(RDPromptingVarLinkObject)
public:
    static constexpr uint16_t CountRecordTag = 259;

    RDPromptingVarLinkObject() = default;

    RDPromptingVarLinkList& getLinks() { return m_links; }
    const RDPromptingVarLinkList& getLinks() const { return m_links; }
    // Inserts at `index` when 0 <= index < count, else appends; none when
    // memory runs out.
    RDPromptingVarLinkItem* addLink(RDFieldDefinitionInterface* parameterField, RDFieldDefinitionInterface* mainField,
        RDFieldDefinitionInterface* subreportField, int32_t index);
    void removeLink(RDPromptingVarLinkItem* item);
    void removeAll();
    // Deletes the incomplete items, last to first; 0.
    uint32_t removeIncompleteLinks();
    bool areLinksComplete() const;
    void resolveLinks(RDReportDocument* subreportDocument);

    // Record 259 alone.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] virtual uint32_t storeSnapshot(CSArchive& archive);
    [[nodiscard]] virtual uint32_t loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager);

protected:
    [[nodiscard]] uint32_t storeCountRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serializeBase(CSArchive& archive);

    RDPromptingVarLinkList m_links;
    uint16_t m_linksClean = 1;
};

// The kind that subreport objects own.
class RDSubreportPromptingVarLinkObject : public RDPromptingVarLinkObject {
    DECLARE_SERIAL(RDSubreportPromptingVarLinkObject)
public:
    static constexpr uint16_t RecordTag = 260;
    static constexpr uint16_t EndTag = 261;

    RDSubreportPromptingVarLinkObject() = default;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] virtual uint32_t read(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

// Builds a default item and reads it; none and the status on failure.
[[nodiscard]] uint32_t readLinkItem(CSRecordArchive& archive, RDPromptingVarLinkItem*& item);
[[nodiscard]] uint32_t readLinkObject(CSRecordArchive& archive, RDSubreportPromptingVarLinkObject*& object);
