#pragma once
// The options of a section or of a whole area: printing, page breaks,
// keeping together, background colour, CSS class, read-only state and a few
// layout switches. `RDSectionOptionsInstance` holds the values alone;
// `RDSectionOptions` adds a condition formula per option whose result
// overrides the option while a report is formatted.
//
// Records: 254 the values, 255 record 254 followed by the twelve formula
// references. The option-values form on a legacy archive is what undo
// snapshots keep.
#include "foundation/object/CSObject.h"
#include "platform/mfc/CString.h"

#include <array>

class CSArchive;
class CSRecordArchive;
class RDFieldManagerInterface;
class RDFieldDefinitionInterface;

class RDSectionOptionsInstance : public CSObject {
    DECLARE_DYNCREATE(RDSectionOptionsInstance)
public:
    static constexpr uint16_t RecordTag = 254;
    static constexpr uint32_t NoColour = 0xFFFFFFFF;

    // The defaults for an area-pair kind, a header flag and a section flag
    // (1: a section's options, 0: an area's).
    RDSectionOptionsInstance(uint32_t areaPairKind = 0, int16_t header = 0, int16_t section = 0);
    // Every value but the numeric option (0) and free-form placement (1).
    RDSectionOptionsInstance(const RDSectionOptionsInstance& other);
    // Every value, the numeric option included, but free-form placement (1).
    RDSectionOptionsInstance& operator=(const RDSectionOptionsInstance& other);

    uint32_t areaPairKind;
    int16_t isHeader;
    int16_t isSectionOptions;
    int16_t visible = 1;
    int16_t showArea = 1;
    int16_t newPageBefore;
    int16_t newPageAfter;
    int16_t keepTogether;
    int16_t suppressBlankSection = 0;
    int16_t resetPageNumberAfter = 0;
    int16_t printAtBottomOfPage;
    int16_t underlaySection = 0;
    uint32_t backColour = NoColour;
    int32_t numericOption = 0;
    int16_t freeFormPlacement = 1;
    // Stacks the page footer's sections: only the tallest counts.
    int16_t reserveMinimumPageFooter = 0;
    // Run-time switches, never stored.
    int16_t readOnly = 0;
    int16_t areaReadOnly = 0;
    // The first spare flag is the area word that travels with the page
    // control options; nothing else interprets either.
    int16_t spareFlag1 = 0;
    int16_t spareFlag2 = 0;
    int16_t relativePositions = 0;
    uint32_t changedMask = 0;
    CString cssClass;

    int16_t getAreaWord() const { return spareFlag1; }
    void setAreaWord(int16_t word) { spareFlag1 = word; }

    // Record 254 (1-byte length requested).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Fields 1 to 14 always, the later ones while bytes remain.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The legacy form (version 0x500, or 0x501 with free-form placement).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] virtual uint32_t writeOptionValues(CSArchive& archive);
    [[nodiscard]] virtual uint32_t readOptionValues(CSArchive& archive, RDFieldManagerInterface* manager);

protected:
    [[nodiscard]] uint32_t storeValues(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serializeValues(CSArchive& archive);
    [[nodiscard]] uint32_t writeValues(CSArchive& archive);
    [[nodiscard]] uint32_t readValues(CSArchive& archive);
};

class RDSectionOptions : public RDSectionOptionsInstance {
    DECLARE_DYNCREATE(RDSectionOptions)
public:
    static constexpr uint16_t RecordTag = 255;
    static constexpr int32_t FormulaCount = 12;
    // Formula ids of the section-options category.
    static constexpr int32_t PrintedFormula = 59;
    static constexpr int32_t DrillDownVisibleFormula = 60;
    static constexpr int32_t NewPageBeforeFormula = 61;
    static constexpr int32_t NewPageAfterFormula = 62;
    static constexpr int32_t KeepTogetherFormula = 63;
    static constexpr int32_t SuppressBlankFormula = 64;
    static constexpr int32_t ResetPageNumberFormula = 65;
    static constexpr int32_t PrintAtBottomFormula = 66;
    static constexpr int32_t UnderlayFormula = 67;
    static constexpr int32_t BackColourFormula = 68;
    static constexpr int32_t CssClassFormula = 87;

    RDSectionOptions(uint32_t areaPairKind = 0, int16_t header = 0, int16_t section = 0, int16_t areaReadOnly = 0);
    // The value copy of the base, with each formula duplicated.
    RDSectionOptions(const RDSectionOptions& other, bool deleteWhenUnused = false);
    // Releases every formula.
    ~RDSectionOptions() override;
    RDSectionOptions& operator=(const RDSectionOptions& other);

    bool isDeleteWhenUnused() const { return m_deleteWhenUnused != 0; }

    // The formula of an id of the category (59 to 68), or none.
    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const;
    // Attaches the formula to an id 59 to 68; other ids are ignored.
    void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id);
    // Slot 0 to 11 in the formula table's order (10 the numeric option's,
    // 11 the CSS class's).
    RDFieldDefinitionInterface* getFormulaAt(int32_t slot) const;
    void setFormulaAt(int32_t slot, RDFieldDefinitionInterface* formula);
    bool hasFormulas() const;

    // A flag is certainly off when it is 0 and its formula is absent or has
    // an empty text, certainly on when it is 1 and likewise.
    bool isCertainlyOff(int16_t flag, int32_t id) const;
    bool isCertainlyOn(int16_t flag, int32_t id) const;
    // The formula of an id is present with a text.
    bool hasFormulaText(int32_t id) const;

    void update(CSObject* sender, int32_t hint, void* data) override;

    // Record 255 (2-byte length requested): record 254 and the references.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManagerInterface* manager) override;

    // The slot of a formula id, -1 for ids outside the category.
    static int32_t slotOfId(int32_t id);

private:
    void copyFormulasFrom(const RDSectionOptions& other);
    void releaseFormulas();

    std::array<RDFieldDefinitionInterface*, FormulaCount> m_formulas{};
    uint16_t m_deleteWhenUnused = 0;
};
