#pragma once
// The rulers that own guidelines: the report's horizontal ruler holds the
// vertical guidelines, each section's vertical ruler its horizontal ones.
//
// Records: 263 the guideline count; the horizontal ruler 264 (holding 263),
// its guidelines' records and 265; the vertical ruler 266, the guidelines
// and 267.
#include "foundation/containers/CSObArray.h"

class CSArchive;
class CSRecordArchive;
class RDGuideline;
class RDHorizontalGuideline;
class RDReportDefinition;
class RDSection;

// Owns its guidelines.
class RDGuidelineList : public CSObjectArray {
    DECLARE_DYNAMIC(RDGuidelineList)
public:
    RDGuidelineList() = default;
    RDGuideline* guideline(int32_t index) const;
};

class RDRulerDefinition : public CSObject {
    DECLARE_SERIAL(RDRulerDefinition)
public:
    static constexpr uint16_t CountRecordTag = 263;

    RDRulerDefinition() = default;
    // Deletes every guideline, from the last to the first.
    ~RDRulerDefinition() override;

    virtual RDReportDefinition* getReportDefinition() const { return nullptr; }
    virtual RDSection* getSection() const { return nullptr; }
    virtual bool isHorizontalRuler() const { return false; }
    virtual bool isVerticalRuler() const { return false; }
    // A guideline of the ruler's kind, appended; 14594 when it cannot be made.
    [[nodiscard]] virtual uint32_t createGuideline(RDGuideline*& guideline);

    int32_t getGuidelineCount() const { return m_guidelines.getSize(); }
    RDGuideline* getGuidelineAt(int32_t index) const;
    int32_t getGuidelineIndex(const RDGuideline* guideline) const;
    // Called by guidelines as they are made and destroyed.
    void placeGuideline(RDGuideline* guideline, int32_t index);
    void removeGuideline(RDGuideline* guideline);

    // Ties go to the first guideline in list order.
    RDGuideline* getMinGuideline() const;
    // The greatest position among those above 0.
    RDGuideline* getMaxGuideline() const;
    // Among positions below `position` and not negative, the greatest.
    RDGuideline* getPreviousGuideline(int32_t position) const;
    RDGuideline* getNextGuideline(int32_t position) const;
    // k = 0 the lowest position; otherwise from the greatest position
    // (above 0) back (count - k - 1) times. None when a step finds nothing.
    RDGuideline* getGuidelineInOrder(int16_t k) const;

    // Record 263.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeGuidelinesLegacy(CSArchive& archive);
    [[nodiscard]] uint32_t loadGuidelinesLegacy(CSArchive& archive);

protected:
    [[nodiscard]] uint32_t storeRuler(CSRecordArchive& archive, uint16_t openTag, uint16_t closeTag);
    [[nodiscard]] uint32_t readRuler(CSRecordArchive& archive, uint16_t openTag, uint16_t closeTag);
    [[nodiscard]] uint32_t serializeBase(CSArchive& archive);

private:
    void deleteGuidelines();

    RDGuidelineList m_guidelines;
};

class RDHorizontalRulerDefinition : public RDRulerDefinition {
    DECLARE_SERIAL(RDHorizontalRulerDefinition)
public:
    static constexpr uint16_t RecordTag = 264;
    static constexpr uint16_t EndTag = 265;

    explicit RDHorizontalRulerDefinition(RDReportDefinition* definition = nullptr) : m_definition(definition) {}

    RDReportDefinition* getReportDefinition() const override { return m_definition; }
    bool isHorizontalRuler() const override { return true; }
    [[nodiscard]] uint32_t createGuideline(RDGuideline*& guideline) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Takes the definition of the report the archive reads, then the records.
    [[nodiscard]] uint32_t readHorizontalRulerRecords(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    RDReportDefinition* m_definition;
};

class RDVerticalRulerDefinition : public RDRulerDefinition {
    DECLARE_SERIAL(RDVerticalRulerDefinition)
public:
    static constexpr uint16_t RecordTag = 266;
    static constexpr uint16_t EndTag = 267;

    explicit RDVerticalRulerDefinition(RDSection* section = nullptr) : m_section(section) {}

    RDReportDefinition* getReportDefinition() const override;
    RDSection* getSection() const override { return m_section; }
    bool isVerticalRuler() const override { return true; }
    [[nodiscard]] uint32_t createGuideline(RDGuideline*& guideline) override;
    // A guideline appended at `position`, its spacing fitted to its objects
    // and the guideline above when asked; none when it cannot be made.
    RDHorizontalGuideline* addGuidelineAt(int32_t position, bool fit);
    // A guideline at list index k, placed after the (k - 1)-th in position
    // order (the lowest for a negative k, at the top for 0) at the default
    // spacing (its own space above at the top); what lies below moves down.
    RDHorizontalGuideline* insertGuideline(int16_t k);
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readVerticalRulerRecords(CSRecordArchive& archive, RDSection* section);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    RDSection* m_section;
};

// Make a ruler and read it; on failure none and the status.
[[nodiscard]] uint32_t createHorizontalRulerFromRecord(CSRecordArchive& archive, RDHorizontalRulerDefinition*& ruler);
// A section's vertical ruler read from `archive` for `section`, which owns
// it: on a failed read the partly read definition is deleted, `ruler` is
// null and the read's status answered; 14594 when none can be made.
[[nodiscard]] uint32_t LoadVerticalRulerDefinition(CSRecordArchive& archive, RDSection* section,
    RDVerticalRulerDefinition*& ruler);
