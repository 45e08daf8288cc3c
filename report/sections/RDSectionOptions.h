#pragma once
// The options of a section or of a whole area: printing, page breaks,
// keeping together, background colour, CSS class, read-only state and a few
// layout switches. `RDSectionOptionsInstance` holds the values alone (the
// effective options of one record are of this class); `RDSectionOptions`
// adds a condition formula per option whose result overrides the option
// while a report is formatted; `RDAreaSectionUnionOptions` shows an area
// and its only section as one set.
//
// Records: 254 the values, 255 record 254 followed by the twelve formula
// references, 92 an effective copy in the encapsulated page form. The
// option-values form on a legacy archive is what undo snapshots keep.
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <atomic>

class CSArchive;
class CSMemFile;
class CSRecordArchive;
class CSStringArray;
class FormulaDataSource;
class RDFieldManagerInterface;
class RDFieldDefinitionInterface;
class RDFieldReferenceVisitor;
struct FormulaValue;

class RDSectionOptionsInstance : public CSObject {
    DECLARE_DYNCREATE(RDSectionOptionsInstance)
public:
    static constexpr uint16_t RecordTag = 254;
    static constexpr uint16_t PageRecordTag = 92;
    static constexpr uint16_t PageRecordVersion = 0x550;
    static constexpr uint32_t NoColour = 0xFFFFFFFF;
    // Area-pair kinds.
    static constexpr uint32_t PageKind = 1;
    static constexpr uint32_t ReportKind = 2;
    static constexpr uint32_t GroupKind = 3;
    static constexpr uint32_t DetailKind = 4;

    // The bits of `changedMask`: the options of an effective copy that
    // differ from the design values (the hide option has none).
    enum ChangedBit : uint32_t {
        VisibleChanged = 1u << 0,
        NewPageBeforeChanged = 1u << 1,
        NewPageAfterChanged = 1u << 2,
        KeepTogetherChanged = 1u << 3,
        SuppressBlankChanged = 1u << 4,
        ResetPageNumberChanged = 1u << 5,
        PrintAtBottomChanged = 1u << 6,
        UnderlayChanged = 1u << 7,
        BackColourChanged = 1u << 8,
        NumericOptionChanged = 1u << 9,
        CssClassChanged = 1u << 10,
        RelativePositionsChanged = 1u << 11,
    };

    // The defaults for an area-pair kind, a header flag and a section flag
    // (1: a section's options, 0: an area's). Deleted with its last use.
    RDSectionOptionsInstance(uint32_t areaPairKind = 0, int16_t header = 0, int16_t section = 0);
    // Every value as it is, free-form placement and the numeric option
    // included (the stored layout depends on them); no uses, deleted with
    // its last use.
    RDSectionOptionsInstance(const RDSectionOptionsInstance& other);
    // Every value as it is; the uses and the deletion rule stay.
    RDSectionOptionsInstance& operator=(const RDSectionOptionsInstance& other);

    // Shared copies are counted (the count may change on any thread); the
    // last release deletes an object made to be deleted when unused.
    void addUse();
    void releaseUse();
    uint32_t getUseCount() const { return m_useCount.load(); }
    bool isDeleteWhenUnused() const { return m_deleteWhenUnused != 0; }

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
    // Makes the analysis objects' placement treat the section as taken, as
    // one that holds objects.
    int16_t placementFlag = 0;
    // The first spare flag is the area word that travels with the page
    // control options; nothing else interprets either.
    int16_t spareFlag1 = 0;
    int16_t spareFlag2 = 0;
    int16_t relativePositions = 0;
    uint32_t changedMask = 0;
    CString cssClass;

    int16_t getAreaWord() const { return spareFlag1; }
    void setAreaWord(int16_t word) { spareFlag1 = word; }

    void setVisible(int16_t value) { visible = value; }
    void setShowArea(int16_t value) { showArea = value; }
    void setNewPageBefore(int16_t value) { newPageBefore = value; }
    void setNewPageAfter(int16_t value) { newPageAfter = value; }
    void setKeepTogether(int16_t value) { keepTogether = value; }
    void setSuppressBlankSection(int16_t value) { suppressBlankSection = value; }
    void setResetPageNumberAfter(int16_t value) { resetPageNumberAfter = value; }
    void setPrintAtBottomOfPage(int16_t value) { printAtBottomOfPage = value; }
    void setUnderlaySection(int16_t value) { underlaySection = value; }
    void setBackColour(uint32_t value) { backColour = value; }
    void setNumericOption(int32_t value) { numericOption = value; }
    void setCssClass(const CString& value) { cssClass = value; }
    void setReserveMinimumPageFooter(int16_t value) { reserveMinimumPageFooter = value; }
    bool isReadOnly() const { return readOnly != 0; }
    void setReadOnly(int16_t value) { readOnly = value; }
    bool isAreaReadOnly() const { return areaReadOnly != 0; }
    void setAreaReadOnly(int16_t value) { areaReadOnly = value; }
    bool isRelativePositions() const { return relativePositions != 0; }
    void setRelativePositions(int16_t value) { relativePositions = value; }
    // Read-only itself or through its area.
    bool isLocked() const { return readOnly != 0 || areaReadOnly != 0; }

    virtual bool isUnionOptions() const { return false; }

    // Which options a designer may offer for these options.
    bool canSetVisible() const;
    bool canSetShowArea() const;
    bool canSetNewPageBefore() const;
    bool canSetNewPageAfter() const;
    bool canSetKeepTogether() const;
    bool canSetSuppressBlankSection() const;
    bool canSetResetPageNumberAfter() const;
    bool canSetPrintAtBottomOfPage() const;
    bool canSetUnderlaySection() const;
    bool canSetBackColour() const;
    bool canSetAreaExtraOption() const;
    bool canSetFreeFormPlacement() const;
    bool canSetRelativePositions() const;
    bool canSetSectionExtraOption2() const;
    bool canSetReserveMinimumPageFooter() const;

    // Record 92 (version 0x550, 2-byte length): the CSS class's index in
    // the page's list of strings (-1 when absent) and `changedMask`.
    [[nodiscard]] uint32_t writePageRecord(CSRecordArchive& archive, const CSStringArray& pageStrings) const;

    // Record 254 (1-byte length requested).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Fields 1 to 14 always, the later ones while bytes remain.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The legacy form (version 0x500, or 0x501 with free-form placement).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] virtual uint32_t writeOptionValues(CSArchive& archive);
    [[nodiscard]] virtual uint32_t readOptionValues(CSArchive& archive, RDFieldManagerInterface* manager);

protected:
    // Whether the tests take these for a section's options; the union
    // options answer `unionAnswer`, the flag fixed for each test.
    virtual bool appliesToSection(bool unionAnswer) const;

    [[nodiscard]] uint32_t storeValues(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serializeValues(CSArchive& archive);
    [[nodiscard]] uint32_t writeValues(CSArchive& archive);
    [[nodiscard]] uint32_t readValues(CSArchive& archive);

    uint16_t m_deleteWhenUnused = 1;

private:
    std::atomic<uint32_t> m_useCount{0};
};

class RDSectionOptions : public RDSectionOptionsInstance {
    DECLARE_DYNCREATE(RDSectionOptions)
public:
    static constexpr uint16_t RecordTag = 255;
    static constexpr int32_t FormulaCount = 12;
    // The formula slot of the CSS class.
    static constexpr int32_t CssClassSlot = 11;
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

    // Not deleted by its last use: design options live in their owner.
    RDSectionOptions(uint32_t areaPairKind = 0, int16_t header = 0, int16_t section = 0, int16_t areaReadOnly = 0);
    // The value copy of the base, with each formula duplicated; instance
    // copies of a section in instance mode pass `deleteWhenUnused`.
    RDSectionOptions(const RDSectionOptions& other, bool deleteWhenUnused = false);
    // Releases every formula.
    ~RDSectionOptions() override;
    // Every value, and duplicates of the other's formulas in place of these.
    RDSectionOptions& operator=(const RDSectionOptions& other);

    // The formula of an id of the category (59 to 68), or none.
    RDFieldDefinitionInterface* getConditionFormula(int32_t id) const;
    // Attaches the formula to an id 59 to 68; other ids are ignored.
    void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id);
    // Slot 0 to 11 in the formula table's order (10 the numeric option's,
    // 11 the CSS class's).
    RDFieldDefinitionInterface* getFormulaAt(int32_t slot) const;
    void setFormulaAt(int32_t slot, RDFieldDefinitionInterface* formula);
    bool hasFormulas() const;
    // What the formula of a slot reads as its default: the option's value
    // (the suppress and hide values for slots 0 and 1, which are the
    // negations of `visible` and `showArea`), numbers with two implied
    // decimals.
    FormulaValue getDefaultValue(int32_t slot) const;

    // The options for the record `context` formats: these options
    // themselves without a context or without formulas; otherwise a new
    // instance with every present formula evaluated and `changedMask` set,
    // with no uses (the caller takes one and its release deletes it). These
    // options never change. 14594 or the first failing evaluation's status
    // with `result` null.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDSectionOptionsInstance*& result) const;

    // Hands every present formula to `visitor` with the arguments.
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const;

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
};

// An area's options and those of its only section as one set: the
// section-level options (visible, keep together, suppress blank, underlay,
// background colour, free-form placement, relative positions) from the
// section, every other one from the area.
class RDAreaSectionUnionOptions : public RDSectionOptions {
    DECLARE_DYNCREATE(RDAreaSectionUnionOptions)
public:
    RDAreaSectionUnionOptions() = default;
    RDAreaSectionUnionOptions(const RDSectionOptions& areaOptions, const RDSectionOptions& sectionOptions);

    bool isUnionOptions() const override { return true; }

protected:
    bool appliesToSection(bool unionAnswer) const override { return unionAnswer; }
};

// Splits union options back: both outputs get the union, then the area
// loses the section-level options and the section the area-level ones
// (values to their defaults, formulas detached).
void splitUnionOptions(const RDAreaSectionUnionOptions& unionOptions, RDSectionOptions& areaOptions,
    RDSectionOptions& sectionOptions);
// Moves new page after and reset page number after, with their formulas,
// from `source` to `target`; the source keeps 0 and no formula for both.
void transferPageBreakAfterOptions(RDSectionOptions& target, RDSectionOptions& source);
// The automation model's kind of a section or area condition formula by
// name, compared without regard to case ("Suppress" 0 ... "ShowArea" 9);
// E_INVALIDARG, with `kind` unchanged, for any other name.
HRESULT SectionConditionFormulaKindFromName(const CString& name, int32_t& kind);
// The option values on a legacy archive over `file`, as undo keeps them.
[[nodiscard]] uint32_t saveSectionOptions(RDSectionOptions& options, CSMemFile& file);
// New options of kind 0 read back from `file`; none when they cannot be.
RDSectionOptions* restoreSectionOptions(CSMemFile& file, RDFieldManagerInterface* manager);
