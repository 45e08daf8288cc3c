#pragma once
// A formula field: the formula base (fields/formulas/RDFormulaFieldDefinitionBase.h)
// with one more compiler flag, the report alerts it refers to, a field a
// caller attaches to it, the "@" of its formula name and its own records.
// Record 119 nests record 118 and adds two flags.
//
// Format, group name, numeric and alert formulas (use kinds 5, 6, 9, 12
// and 13) go away with their last user; the others live until they are
// deleted.
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "report/alerts/RDReportAlertSet.h"

class RDFormulaFieldDefinition : public RDFormulaFieldDefinitionBase {
    DECLARE_DYNAMIC(RDFormulaFieldDefinition)
public:
    // What makes the formula's automation object: the automation layer
    // installs it; without one the plain field-definition object is made.
    // Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDFormulaFieldDefinition* field);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    CSProxy* createProxy() override;

    static constexpr uint16_t RecordTag = 119;

    // A report formula without manager or name, the one a reader fills.
    RDFormulaFieldDefinition();
    // Named and typed by the use-kind table; `attribute` names a format
    // formula, whose `currentField` and `ownerObject` are kept uncounted.
    RDFormulaFieldDefinition(RDFieldManager* manager, const CString& name, uint32_t useKind,
        uint32_t formatValueClass = 0, const CString& attribute = CString(), RDFieldDefinition* currentField = nullptr,
        CSObject* ownerObject = nullptr);
    // Releases the attached field and the referenced alerts.
    ~RDFormulaFieldDefinition() override;

    // A formula like `formula` (name, use kind, format value class, current
    // field, owner object, text, syntax, attached field) made by its field
    // manager; none without one or when it cannot be made.
    static RDFormulaFieldDefinition* DuplicateFieldDefinition(const RDFormulaFieldDefinition* formula);
    RDFieldDefinitionInterface* duplicateFormula() const override { return DuplicateFieldDefinition(this); }

    // A new formula read from record 119 with its references resolved at
    // once, or queued in `references` (the deferred twin); 14594 when it
    // cannot be made, else the reader's status (the formula is then
    // deleted). The formula is not added to the field manager.
    [[nodiscard]] static uint32_t createFormulaFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
        RDFormulaFieldDefinition*& formula);
    [[nodiscard]] static uint32_t createFormulaFromArchiveDeferred(CSRecordArchive& archive,
        RDFieldManager* manager, RDFormulaFieldDefinition*& formula, RDFieldDefinitionReferenceList& references);

    bool isFormulaField() const override { return true; }
    uint16_t hasFormulaFlags() const override
    {
        return usesSummaries || usesRunningTotals || usesPrintTimeData ? 1 : 0;
    }

    // Description record 603 (version 0x550, two-byte length): the base
    // fields, use kind and format value class (packed words), and a flag
    // byte: 0x01 in use, 0x02 while, 0x04 after, 0x08 before reading
    // records.
    static constexpr uint16_t DescriptionRecordTag = 603;
    [[nodiscard]] uint32_t storeDescription(CSRecordArchive& archive) const override;

    // Hint 1079 from a referenced alert recompiles; hint 2 from the
    // attached field forgets it; the rest is the base's reaction.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // The last hold of a format, group name or numeric formula whose last
    // use went while it was held removes it from the report (it is
    // deleted).
    void releaseHold() override;
    // The text holds "Lumora Report Template Field" after its first
    // character.
    bool isTemplateField() const override;
    // Also deletes the compiler attachment.
    void invalidateCode() override;

    // The field a caller attaches, counted as one use.
    RDFieldDefinition* getAttachedField() const { return m_attachedField; }
    void setAttachedField(RDFieldDefinition* field);
    // The alerts the compiled formula refers to; each counted as a
    // reference while the formula is in use.
    const RDReportAlertSet& getReferencedAlerts() const { return m_referencedAlerts; }
    void setReferencedAlerts(const std::vector<RDReportAlert*>& alerts);
    // What the compiler attaches to the compiled formula (the formula
    // expert's model of it); shared with the compilation that made it.
    CSObject* getCompilerAttachment() const { return m_compilerAttachment.get(); }
    void setCompilerAttachment(std::shared_ptr<CSObject> attachment) { m_compilerAttachment = std::move(attachment); }

    // Record 119: record 118, compilerFlagJ, sharedVariableAssigned.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Record 119 read with `manager` as the formula's field manager; the two
    // flags after record 118 only while the record holds more.
    [[nodiscard]] uint32_t loadFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager, uint32_t& counter);
    [[nodiscard]] uint32_t loadFormulaRecordDeferred(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& references);
    // Legacy form: the formula base's legacy part and a closing version
    // 0x500; 14598 for another version. Snapshots of editing commands write
    // it too, with no referenced fields.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Kind, name, text, then syntax, use kind, format value class,
    // compilerFlagJ, sharedVariableAssigned and the spare value as words.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;

    // The stored flag the compiler reports for this class.
    uint16_t compilerFlagJ = 0;

protected:
    const char16_t* formulaNamePrefix() const override { return u"@"; }
    void storeClassResults(FormulaCompilation& compilation) override;
    void releaseLastUse() override;

private:
    // Reads record 119 around record 118, read at once (`references`
    // null) or deferred.
    [[nodiscard]] uint32_t readFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager, uint32_t& counter,
        RDFieldDefinitionReferenceList* references);
    void releaseAlerts();
    // Use kinds that go away with their last user or holder.
    bool goesWithLastUser() const;
    bool removableWhenUnheld() const;

    RDReportAlertSet m_referencedAlerts;
    RDFieldDefinition* m_attachedField = nullptr;
    std::shared_ptr<CSObject> m_compilerAttachment;
    // Set while the holders hear that the formula's last use went, so
    // that a holder letting go cannot delete it under the notification.
    bool m_tellingHolders = false;
    // Set when the last use went while holders remained: the last of them
    // to let go removes the formula. A formula that was never used is not
    // removed by its holders (the field manager's index holds every one).
    bool m_awaitingLastHold = false;
};
