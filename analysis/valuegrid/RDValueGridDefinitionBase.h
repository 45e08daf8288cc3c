#pragma once
// What feeds an analysis object (a chart or a map): the common root of the
// value-grid definitions. A kind number tells the four apart: 0 the
// report's records (detail), 1 the report's groups, 2 one summary of a
// cross-tab object, 3 the cube of an OLAP grid object. Every grid knows the
// group level of the area in which its object sits and, for the cross-tab
// and OLAP kinds, a layout code (0 rows, 1 columns, 2 rows then columns,
// 3 columns then rows).
//
// Each kind writes its records (version 0x700, four-byte lengths; readers
// stop their search at the analysis definition's closing record 285) and
// a legacy form of old files and the clipboard.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDAreaPair;
class RDFieldReferenceVisitor;
class RDReportDefinition;

class RDValueGridDefinitionBase : public CSObject {
    DECLARE_DYNAMIC(RDValueGridDefinitionBase)
public:
    static constexpr uint32_t DetailKind = 0;
    static constexpr uint32_t GroupKind = 1;
    static constexpr uint32_t CrossTabKind = 2;
    static constexpr uint32_t OlapKind = 3;
    static constexpr uint16_t StopTag = 285;
    static constexpr uint16_t RecordVersion = 0x700;

    explicit RDValueGridDefinitionBase(RDReportDefinition* definition) : m_reportDefinition(definition) {}
    ~RDValueGridDefinitionBase() override = default;
    RDValueGridDefinitionBase(const RDValueGridDefinitionBase&) = delete;
    RDValueGridDefinitionBase& operator=(const RDValueGridDefinitionBase&) = delete;

    void update(CSObject* sender, int32_t hint, void* data) override = 0;
    // The kind's records.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override = 0;
    virtual bool hasSingleSeries() const = 0;
    virtual bool usesReportGroups() const { return false; }
    virtual uint32_t getKind() const = 0;
    virtual bool summarizesPrintTimeField() const { return false; }
    virtual bool hasPercentageSummary() const { return false; }
    virtual bool isDataReadyInHeader() const { return true; }
    virtual int32_t getDimensionCount() const = 0;
    virtual uint32_t getLayout() const { return m_layout; }
    // After reading: the grid finds again what it refers to.
    [[nodiscard]] virtual uint32_t resolveReferences() { return 0; }
    // The level becomes the pair's group level (0 for none).
    virtual void setAreaPair(RDAreaPair* pair);
    virtual void visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) = 0;
    // The owning analysis definition's number.
    virtual void setOwnerId(uint16_t) {}
    virtual bool canAccumulateWhileReading() const { return false; }
    [[nodiscard]] virtual uint32_t loadLegacy(CSArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t storeLegacy(CSArchive& archive) = 0;
    // The kind's records after the header of its first record was read by
    // the owner (the archive stands inside that record of `length` bytes).
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive& archive, uint32_t length) = 0;
    virtual void visitGroupFields(RDFieldReferenceVisitor&, bool) {}
    virtual bool isComplete() const { return true; }

    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    uint16_t getLevel() const { return m_level; }
    void setLevel(uint16_t level) { m_level = level; }
    uint32_t getStoredLayout() const { return m_layout; }
    void setLayout(uint32_t layout) { m_layout = layout; }

private:
    uint32_t m_layout = 1;
    uint16_t m_level = 0;
    RDReportDefinition* m_reportDefinition;
};

// A new empty grid of `kind` (0 to 3) for the report; 14596 for another
// kind, 14594 when it cannot be made.
[[nodiscard]] uint32_t createValueGridDefinition(uint32_t kind, RDReportDefinition* definition,
    RDValueGridDefinitionBase*& grid);
