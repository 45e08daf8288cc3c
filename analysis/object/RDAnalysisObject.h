#pragma once
// A report object that shows values computed from the report's data: the
// common base of the chart and the map objects. It holds a shared analysis
// definition (one count of its reference) and follows the area pair of its
// section while that is the report pair or a group pair: the value grid
// takes that pair's group level. An object moved into a page or detail
// section keeps the pair it had. Its instances and computed grids live in
// the data layer's managers, which it reaches through its report's
// data-source manager.
//
// Record 179 (version 0x700, one-byte length) holds the graphic object's
// records; the subclass writes the definition after it.
#include "objects/pictures/RDGraphicObject.h"

#include <cstdint>

class CSObArray;
class RDAnalysisObjectDefinition;
class RDAreaPair;
class RDReportDocument;
class RDValueGridDefinitionBase;

class RDAnalysisObject : public RDGraphicObject {
    DECLARE_DYNAMIC(RDAnalysisObject)
public:
    static constexpr uint16_t RecordTag = 179;
    static constexpr uint16_t RecordVersion = 0x700;

    RDAnalysisObject() = default;
    // Placed in `section`, holding `definition`, following the section's
    // area pair.
    RDAnalysisObject(RDSection* section, RDAnalysisObjectDefinition* definition);
    // Drops the saved instances and grids, the area pair and the definition.
    ~RDAnalysisObject() override;
    RDAnalysisObject(const RDAnalysisObject&) = delete;
    RDAnalysisObject& operator=(const RDAnalysisObject&) = delete;

    // From the held area pair only: hint 2 forgets it, hint 11 hands it to
    // the value grid again.
    void update(CSObject* sender, int32_t hint, void* data) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    // Record 179; its length is added to `byteCount`.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& byteCount);
    bool isAnalysisObject() const override { return true; }
    // Takes the section's area pair first.
    void setSection(RDSection* section) override;
    // The object's own references, then its definition's fields.
    void visitFieldReferences(RDFieldReferenceVisitor& visitor) override;

    virtual bool hasObjectInstances() const { return true; }
    // False outside a section; true in a footer; in a header the value
    // grid's answer.
    virtual bool isDataReadyForSection() const;
    virtual bool usesDetailRecords() const { return isDetailKind(); }
    virtual bool usesOlapData() const;
    // For the OLAP kind, hands the OLAP grid values of (key, object) to the
    // instance of (key, object); `done` says whether that was done.
    [[nodiscard]] virtual uint32_t attachGridData(RDReportDocument* document, const CString& key, bool& done);

    virtual bool acceptsTarget(int32_t) const { return true; }
    virtual bool canAccumulateWhileReading() const;
    [[nodiscard]] virtual uint32_t passToInstances(int32_t value);
    [[nodiscard]] virtual uint32_t discardInstances(int32_t value);
    [[nodiscard]] virtual uint32_t resetInstances(bool keepValid);
    [[nodiscard]] virtual uint32_t resetInstancesOnly(bool keepValid);
    virtual void refreshDefaultTexts() {}
    virtual bool hasHighlightingItems() const;
    virtual CSObArray* getHighlightingItems() const;
    virtual bool hasSpecialLayout() const { return false; }

    RDAnalysisObjectDefinition* getDefinition() const { return m_definition; }
    // Releases the held definition and holds the new one (none allowed).
    void setDefinition(RDAnalysisObjectDefinition* definition);
    // The same, then the new value grid takes the section's area pair, as a
    // definition read with the object does.
    void replaceDefinition(RDAnalysisObjectDefinition* definition);
    RDValueGridDefinitionBase* getValueGridDefinition() const;
    // 0xFFFFFFFF without a value grid.
    uint32_t getValueGridKind() const;
    bool isDetailKind() const { return getValueGridKind() == 0; }
    bool isCrossTabKind() const { return getValueGridKind() == 2; }
    bool isOlapKind() const { return getValueGridKind() == 3; }
    RDAreaPair* getAreaPair() const { return m_areaPair; }
    // Only a report pair, a group pair or none is taken.
    void setAreaPair(RDAreaPair* pair);
    // The held pair's group level; -1 without one.
    int32_t getAreaPairLevel() const;
    void visitGroupFields(RDFieldReferenceVisitor& visitor, bool flag) const;
    [[nodiscard]] uint32_t storeInstances(CSArchive& archive);
    [[nodiscard]] uint32_t restoreInstances(CSArchive& archive);

protected:
    // Follows the section's area pair and hands it to the value grid.
    void takeSectionAreaPair();

private:
    [[nodiscard]] uint32_t resetWith(bool keepValid, bool withGrids);

    RDAreaPair* m_areaPair = nullptr;
    RDAnalysisObjectDefinition* m_definition = nullptr;
};
