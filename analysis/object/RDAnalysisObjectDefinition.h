#pragma once
// What an analysis object (a chart or a map) shows: the common base of the
// chart and map definitions. It owns exactly one value grid, which says
// which data feed the object, and may be shared by several objects, each
// counting once; the last release destroys it. Every definition takes a
// number from a process-wide 16-bit counter; reading a stored number raises
// the counter past it, so numbers handed out after a load never repeat a
// loaded one.
//
// Record 284 (four-byte length): the value grid's level (word), its kind
// (packed) and the number (word, optional on reading); the value grid's
// records follow, told apart by their first tag (287 group, 290 cross-tab,
// 292 OLAP, 294 detail); the empty 285 closes the definition.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSArchive;
class CSObArray;
class CSRecordArchive;
class RDFieldReferenceVisitor;
class RDReportDefinition;
class RDValueGridDefinitionBase;

class RDAnalysisObjectDefinition : public CSObject {
    DECLARE_DYNAMIC(RDAnalysisObjectDefinition)
public:
    static constexpr uint16_t RecordTag = 284;
    static constexpr uint16_t EndTag = 285;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint32_t IdNotWritten = 29756;

    explicit RDAnalysisObjectDefinition(RDReportDefinition* definition);
    // Destroys the value grid.
    ~RDAnalysisObjectDefinition() override;
    RDAnalysisObjectDefinition(const RDAnalysisObjectDefinition&) = delete;
    RDAnalysisObjectDefinition& operator=(const RDAnalysisObjectDefinition&) = delete;

    // The number the next definition takes.
    static uint16_t peekNextId();

    // Records 284, the value grid's, 285.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Replaces the value grid (the old one is destroyed) and tells the new
    // one this definition's number.
    virtual void setValueGridDefinition(RDValueGridDefinitionBase* grid);
    // The legacy value grid: its kind (16 bits), then its own form.
    [[nodiscard]] virtual uint32_t loadLegacyValueGrid(CSArchive& archive);
    [[nodiscard]] virtual uint32_t storeLegacyValueGrid(CSArchive& archive);
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive& archive);
    // After loading: the value grid finds what it refers to again.
    [[nodiscard]] virtual uint32_t resolveReferences();
    virtual CSObArray* getHighlightingItems() const { return nullptr; }
    virtual bool hasHighlightingItems() const { return false; }
    virtual bool isMapDefinition() const { return false; }
    virtual bool isChartDefinition() const { return false; }
    virtual void visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas);
    virtual void adjustForStyle(bool) {}
    virtual bool canAccumulateWhileReading() const;

    RDValueGridDefinitionBase* getValueGridDefinition() const { return m_valueGrid; }
    // The value grid's kind; 0xFFFFFFFF without one.
    uint32_t getValueGridKind() const;
    bool isDetailKind() const { return getValueGridKind() == 0; }
    bool isCrossTabKind() const { return getValueGridKind() == 2; }
    bool isOlapKind() const { return getValueGridKind() == 3; }
    uint16_t getValueGridLevel() const;
    void visitGroupFields(RDFieldReferenceVisitor& visitor, bool flag) const;

    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    uint16_t getId() const { return m_id; }
    uint32_t getReferenceCount() const { return m_referenceCount; }
    void addReference() { ++m_referenceCount; }
    // Destroys the definition when the count reaches 0.
    void release();

private:
    RDReportDefinition* m_reportDefinition;
    uint32_t m_referenceCount = 0;
    RDValueGridDefinitionBase* m_valueGrid = nullptr;
    uint16_t m_id;
};
