#pragma once
// The options every report object has whatever its content: printed or
// suppressed, horizontal alignment, keep together, close the border at a
// page break, can grow, tool tip, hyperlink, rotation, CSS class, display
// string and two locks. `RDReportObjectFormat` adds eleven condition
// formula slots and is what the report structure holds through
// RDReportObjectFormatInterface; both bases reach the one use count of
// their shared virtual base RDUseCountedFormat.
//
// Records: 252 the instance (4-byte length), 253 record 252 and the eleven
// formulas by name (4-byte length); page record 14.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDFormulaListFormat.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <vector>

class CSRecordArchive;
class ExternalModelObject;
class FormulaDataSource;
class RDFieldDefinition;

// Alignment values of the external object model and back: 0 to 4 map to
// themselves, anything else gives 0; towards the model 7 also gives 2.
int32_t AlignmentFromFormatModel(int32_t value);
int32_t AlignmentToFormatModel(int32_t value);

class RDReportObjectFormatInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDReportObjectFormatInstance)
public:
    static constexpr uint16_t RecordTag = 252;
    static constexpr uint16_t PageRecordTag = 14;
    static constexpr uint32_t ReservedKind = 6;

    // Option bits in the order of the option-mask list (0x4 is set but
    // names no option).
    static constexpr uint32_t VisibleBit = 0x1;
    static constexpr uint32_t HorAlignmentBit = 0x2;
    static constexpr uint32_t KeepTogetherBit = 0x8;
    static constexpr uint32_t CloseAtPageBreakBit = 0x10;
    static constexpr uint32_t CanGrowBit = 0x20;
    static constexpr uint32_t HyperlinkBit = 0x40;
    static constexpr uint32_t RotationBit = 0x80;
    static constexpr uint32_t CssClassBit = 0x100;
    static constexpr uint32_t SizeLockedBit = 0x200;
    static constexpr uint32_t RepositoryLockedBit = 0x400;
    static constexpr uint32_t ToolTipTextBit = 0x800;
    static constexpr uint32_t SpareFlagCBit = 0x1000;
    static constexpr uint32_t OptionBits = 0x1FFF;

    // Bits of changedMask in an effective format.
    static constexpr uint32_t VisibleChanged = 0x1;
    static constexpr uint32_t CloseAtPageBreakChanged = 0x2;
    static constexpr uint32_t CanGrowChanged = 0x4;
    static constexpr uint32_t HorAlignmentChanged = 0x8;
    static constexpr uint32_t RotationChanged = 0x10;
    static constexpr uint32_t CssClassChanged = 0x20;

    // The defaults; set mask 0x1FFF; deletes itself when unused.
    RDReportObjectFormatInstance();
    // Every field, the changed mask, the spare value and the set mask.
    RDReportObjectFormatInstance(const RDReportObjectFormatInstance& other);
    // Every field but the spare value, and the set mask.
    RDReportObjectFormatInstance& operator=(const RDReportObjectFormatInstance& other);

    uint16_t getVisible() const { return m_objectVisible; }
    int32_t getHorAlignment() const { return m_horAlignment; }
    uint32_t getReservedKind() const { return m_reservedKind; }
    uint16_t getKeepObjectTogether() const { return m_keepObjectTogether; }
    uint16_t getCloseAtPageBreak() const { return m_closeAtPageBreak; }
    uint16_t getCanGrow() const { return m_canGrow; }
    const CString& getToolTipValue() const { return m_toolTipValue; }
    const CString& getToolTipTextValue() const { return m_toolTipText; }
    const CString& getHyperlinkTextValue() const { return m_hyperlinkText; }
    uint32_t getHyperlinkKindValue() const { return m_hyperlinkKind; }
    int16_t getRotation() const { return m_rotation; }
    const CString& getCssClass() const { return m_cssClass; }
    uint16_t getSizeLocked() const { return m_sizeLocked; }
    uint16_t getRepositoryLocked() const { return m_repositoryLocked; }
    uint16_t getSpareFlagA() const { return m_spareFlagA; }
    // Spare flag A carries the repeat-on-horizontal-pages option.
    uint16_t getRepeatOnHorizontalPages() const { return m_spareFlagA; }
    uint16_t getSpareFlagB() const { return m_spareFlagB; }
    uint32_t getChangedMask() const { return m_changedMask; }
    uint32_t getSpareValue() const { return m_spareValue; }
    const CString& getDisplayString() const { return m_displayString; }
    uint16_t getSpareFlagC() const { return m_spareFlagC; }

    void setVisible(uint16_t flag) { m_objectVisible = flag; }
    // Values outside 0 to 4 are kept as given; readers make them 0.
    virtual void setHorAlignment(int32_t value) { m_horAlignment = value; }
    void setKeepObjectTogether(uint16_t flag) { m_keepObjectTogether = flag; }
    void setCloseAtPageBreak(uint16_t flag) { m_closeAtPageBreak = flag; }
    void setCanGrowFlag(uint16_t flag) { m_canGrow = flag; }
    void setToolTipValue(const CString& text) { m_toolTipValue = text; }
    void setToolTipTextValue(const CString& text) { m_toolTipText = text; }
    void setHyperlinkTextValue(const CString& text) { m_hyperlinkText = text; }
    virtual void setHyperlinkKindValue(uint32_t kind) { m_hyperlinkKind = kind; }
    virtual void setRotation(int16_t degrees) { m_rotation = degrees; }
    void setCssClass(const CString& text) { m_cssClass = text; }
    void setSizeLocked(uint16_t flag) { m_sizeLocked = flag; }
    void setRepositoryLockedFlag(uint16_t flag) { m_repositoryLocked = flag; }
    void setSpareFlagA(uint16_t flag) { m_spareFlagA = flag; }
    // Stores the value and answers it; the set-mask's bit 12 is the caller's to set.
    virtual uint16_t setRepeatOnHorizontalPages(uint16_t flag)
    {
        m_spareFlagA = flag;
        return flag;
    }
    void setSpareFlagB(uint16_t flag) { m_spareFlagB = flag; }
    void setSpareValue(uint32_t value) { m_spareValue = value; }
    void setDisplayString(const CString& text) { m_displayString = text; }
    void setSpareFlagC(uint16_t flag) { m_spareFlagC = flag; }
    void setChangedMask(uint32_t mask) { m_changedMask = mask; }

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDReportObjectFormatInstance& other);
    bool wouldChange(const RDReportObjectFormatInstance& other) const;
    // Each option other carries is set here and carried (a hyperlink kind
    // of 9, mixed, is never copied).
    void mergeFrom(const RDReportObjectFormatInstance& other);

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    // Fields missing at the end of an older record keep their values.
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    // Page record 14; the CSS class goes as its index in `pageStrings`
    // (-1 when it is not there or there is no list).
    [[nodiscard]] uint32_t writePageRecord(CSRecordArchive& archive,
        const std::vector<CString>* pageStrings = nullptr) const;
    // The legacy form (read only): the base's, a version word 0x500 or
    // 0x501, the options, with 0x501 the tool tip value.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Writes what serialize reads, in the 0x501 layout (the clipboard form).
    [[nodiscard]] uint32_t storeLegacyInstance(CSArchive& archive) const;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

    // The options' exchange with the external object model (condition
    // formulas are not exchanged); nothing for none, else the first failing
    // call's result.
    HRESULT exportToFormatModel(ExternalModelObject* object) const;
    HRESULT importFromFormatModel(ExternalModelObject* object);

protected:
    uint16_t m_objectVisible = 1;
    int32_t m_horAlignment = 0;
    uint32_t m_reservedKind = ReservedKind;
    uint16_t m_keepObjectTogether = 1;
    uint16_t m_closeAtPageBreak = 0;
    uint16_t m_canGrow = 0;
    CString m_toolTipValue;
    CString m_toolTipText;
    CString m_hyperlinkText;
    uint32_t m_hyperlinkKind = 6;
    int16_t m_rotation = 0;
    CString m_cssClass;
    uint16_t m_sizeLocked = 0;
    uint16_t m_repositoryLocked = 0;
    uint16_t m_spareFlagA = 0;
    uint16_t m_spareFlagB = 0;
    uint32_t m_changedMask = 0;
    uint32_t m_spareValue = 0;
    CString m_displayString;
    uint16_t m_spareFlagC = 0;
};

// The object format's slots in storage order, at formula bits 0x10000 to
// 0x4000000 (hyperlink and rotation swapped), attached by ids 52, 53, 55 to
// 58, 76, 87 and 89; the vertical-alignment slot (bit 0x40000) and the
// rotation slot have no id. Bound and destroyed in slot order; copies and
// the traversal pass the vertical-alignment slot over, and so do
// comparing, intersecting and merging, which go by bit with the tool tip
// after the CSS class.
struct RDReportObjectFormulaList {
    static constexpr int32_t Count = 11;
    static constexpr RDConditionFormulaRow Rows[Count] = {{0x10000, 52}, {0x20000, 53}, {0x40000, 0}, {0x80000, 55},
        {0x100000, 56}, {0x200000, 57}, {0x400000, 58}, {0x1000000, 76}, {0x800000, 0}, {0x2000000, 87},
        {0x4000000, 89}};
    static constexpr int32_t Category = ConditionFormulaCategory::ObjectFormat;
    static constexpr int32_t StorageOrder[Count] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static constexpr const int32_t (&BindOrder)[Count] = StorageOrder;
    static constexpr int32_t CopyOrder[Count - 1] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
    static constexpr const int32_t (&VisitOrder)[Count - 1] = CopyOrder;
    static constexpr int32_t CompareOrder[Count - 1] = {0, 1, 3, 4, 5, 7, 8, 9, 6, 10};
};

class RDReportObjectFormat : public RDFormulaListFormat<RDReportObjectFormatInstance, RDReportObjectFormulaList>,
                             public RDReportObjectFormatInterface {
    DECLARE_DYNCREATE(RDReportObjectFormat)
public:
    static constexpr uint16_t RecordTag = 253;
    static constexpr int32_t SlotCount = FormulaCount;
    // Storage order of the slots.
    enum Slot : int32_t {
        SuppressSlot,
        HorAlignmentSlot,
        VerticalAlignmentSlot,
        KeepTogetherSlot,
        SplitSlot,
        CanGrowSlot,
        ToolTipSlot,
        HyperlinkSlot,
        RotationSlot,
        CssClassSlot,
        DisplayStringSlot,
    };

    // The defaults, no formulas, set mask 0x7FF1FFF; owned by its holder.
    RDReportObjectFormat();
    // The values of other, duplicates of its formulas (slot 3 stays
    // empty) and its set mask.
    RDReportObjectFormat(const RDReportObjectFormat& other, bool deleteWhenUnused);
    RDReportObjectFormat(const RDReportObjectFormat& other) : RDReportObjectFormat(other, false) {}
    RDReportObjectFormat& operator=(const RDReportObjectFormat& other);

    void setHorAlignment(int32_t value) override;
    // Kind 6 (undefined) also empties the hyperlink text and detaches the
    // hyperlink formula.
    void setHyperlinkKindValue(uint32_t kind) override;
    void setRotation(int16_t degrees) override;
    // The angle truncated to 16 bits.
    void setRotationAngle(double degrees);

    RDFormulaFieldDefinition* getSlotFormula(int32_t slot) const { return m_formulas[slot].formula; }
    // Holds the formula in the slot (none: detaches) and binds its default.
    using RDFormulaListFormat::attachFormula;

    // Ids 52, 53, 55, 56, 57, 58, 76, 87 and 89; others are ignored.
    void setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id) override
    {
        RDFormulaListFormat::setConditionFormula(formula, id);
    }
    // The report structure's access by id: the same slots; a field that is
    // not a formula is ignored.
    void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id) override;
    RDFormulaFieldDefinition* getConditionFormula(int32_t id) const override
    {
        return RDFormulaListFormat::getConditionFormula(id);
    }

    int16_t getRotationDegrees() const override { return getRotation(); }
    bool hasDisplayStringFormula() const override { return getSlotFormula(DisplayStringSlot) != nullptr; }
    // Any formula of slots 1, 2 and 4 to 11 present.
    bool hasAnyConditionFormula() const;
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const;

    // This format without a context or formulas; otherwise a new instance
    // (use count 0) with every present formula's result and changedMask
    // saying which options differ from this design. The design is never
    // changed; a failing evaluation gives its status and no result.
    [[nodiscard]] uint32_t computeEffectiveFormat(FormulaDataSource* context, RDReportObjectFormatInstance*& out,
        uint32_t a, uint32_t b);

    // Record 253: record 252 and the eleven slots by name. Slots 8 to 11
    // are read only while the record holds more; the slot 3 formula read
    // is let go.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);
    // The instance's legacy form, a version word 0x500 or 0x501 and the
    // formulas of slots 1 to 6 (slot 3 let go), with 0x501 slot 7.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

    // RDReportObjectFormatInterface.
    RDReportObjectFormatInterface* clone() const override;
    [[nodiscard]] uint32_t assign(const RDReportObjectFormatInterface& other) override;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const override;
    void setOwner(RDFieldDefinitionInterface* field, RDReportObject* object) override;
    uint32_t getHyperlinkKind() const override { return m_hyperlinkKind; }
    void setHyperlinkKind(uint32_t kind) override { setHyperlinkKindValue(kind); }
    CString getHyperlinkText() const override { return m_hyperlinkText; }
    void setHyperlinkText(const CString& text) override { setHyperlinkTextValue(text); }
    RDFieldDefinitionInterface* getHyperlinkConditionFormula() const override;
    void setHyperlinkConditionFormula(RDFieldDefinitionInterface* formula) override;
    bool isRepositoryLocked() const override { return m_repositoryLocked != 0; }
    void setRepositoryLocked(bool locked) override { setRepositoryLockedFlag(locked ? 1 : 0); }
    bool isResizeLocked() const override { return m_sizeLocked != 0; }
    bool isObjectVisible() const override { return getVisible() != 0; }
    bool canGrow() const override { return m_canGrow != 0; }
    void setCanGrow(bool grow) override { setCanGrowFlag(grow ? 1 : 0); }
    int32_t getHorizontalAlignment() const override { return getHorAlignment(); }
    // Kept in the second spare flag, so that record 252 carries it.
    uint16_t getCrossTabOptionWord() const override { return getSpareFlagB(); }
    void setCrossTabOptionWord(uint16_t word) override { setSpareFlagB(word); }
    void setHorizontalAlignment(int32_t alignment) override { setHorAlignment(alignment); }
    CString getToolTipText() const override { return m_toolTipText; }
    bool hasGeometryConditionFormula() const override;
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const override;
    HRESULT exportToFormatModel(ExternalModelObject* object) const override
    {
        return RDReportObjectFormatInstance::exportToFormatModel(object);
    }
    HRESULT importFromFormatModel(ExternalModelObject* object) override
    {
        return RDReportObjectFormatInstance::importFromFormatModel(object);
    }

private:
    [[nodiscard]] bool bindDefault(int32_t slot) override;
    // A merged hyperlink formula brings other's hyperlink kind unless that
    // is mixed.
    void followMergedFormula(int32_t slot, const RDFormulaListFormat& other) override;
    void attachReadFormula(int32_t slot, RDFormulaFieldDefinition* formula);
};

// A new design format read from record 253; on failure none and the
// status (14594 when it cannot be made).
[[nodiscard]] uint32_t loadObjectFormat(CSRecordArchive& archive, RDReportObjectFormat*& out);
