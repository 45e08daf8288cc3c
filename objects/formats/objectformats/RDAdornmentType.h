#pragma once
// The border of a report object as designed: the values of
// `RDAdornmentTypeInstance`, one condition formula per conditional option
// (internal ids 41 to 51, category 2; formula bit = option bit << 16) with
// its bound default value, and the five highlighting formulas a field
// object generates from its highlighting items. It is the report
// structure's border format (RDAdornmentTypeInterface); installMakers
// installs it.
//
// Records: 237 record 236 and the eleven formulas by name (2-byte length);
// the highlighting formulas are never stored or copied.
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/shared/HighlightingConditions.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "objects/formats/shared/RDFormulaListFormat.h"
#include "report/objects/RDAdornmentTypeInterface.h"

#include <vector>

class FormulaDataSource;
class RDFieldDefinition;
class RDFieldManager;
class RDReportObject;

// One highlighting item as the border reads it: the condition text, the border
// kind (0 default, 1 none, 2 single box, 3 double box, 4 single underline,
// 5 double underline, 6 single overline, 7 double overline, 8 single box
// with a double underline) and the background colour word.
struct BorderHighlightingItem {
    CString condition;
    int32_t borderKind = 0;
    uint32_t backgroundColour = 0x02000000;
};

// The line-style word of a highlighting border kind for side 0 left, 1
// right, 2 top, 3 bottom; null for the default kind and outside the table.
const char16_t* GetHighlightLineStyleName(int32_t kind, int32_t side);

// The border's formulas in member order, ids 41 to 51, each with the bit of
// its option shifted 16 up, but the tight-vertical slot (id 46) has no bit
// among the ten and takes no formula. Only ids 41 to 45 and 47 to 49 reach a
// formula by id; merged in ascending bit order (bottom before top). The
// option copies bind no default; the five highlighting formulas follow.
struct RDAdornmentTypeFormulaList {
    static constexpr int32_t Count = 11;
    static constexpr RDConditionFormulaRow Rows[Count] = {{0x10000, 41}, {0x20000, 42}, {0x80000, 43},
        {0x40000, 44}, {0x100000, 45}, {0, 46}, {0x400000, 47}, {0x800000, 48}, {0x1000000, 49}, {0x2000000, 50},
        {0x4000000, 51}};
    static constexpr int32_t Category = ConditionFormulaCategory::Border;
    static constexpr int32_t StorageOrder[Count] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static constexpr int32_t BindOrder[Count] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static constexpr int32_t CopyOrder[Count - 1] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};
    static constexpr int32_t CompareOrder[Count - 1] = {0, 1, 3, 2, 4, 6, 7, 8, 9, 10};
    static constexpr int32_t AttachableIds[8] = {41, 42, 43, 44, 45, 47, 48, 49};
    static constexpr int32_t DiscardingSlot = 5;
    static constexpr bool ValuesBindDefaults = false;
    // Left, right, top, bottom, background colour.
    static constexpr int32_t HighlightCount = 5;
    static constexpr int32_t VisitOrder[Count - 1 + HighlightCount] = {
        0, 1, 2, 3, 4, 6, 7, 8, 9, 10, Count, Count + 1, Count + 2, Count + 3, Count + 4};
};

class RDAdornmentType : public RDFormulaListFormat<RDAdornmentTypeInstance, RDAdornmentTypeFormulaList>,
                        public RDAdornmentTypeInterface {
    DECLARE_DYNAMIC(RDAdornmentType)
public:
    static CObject* CreateObject();
    static constexpr uint16_t RecordTag = 237;
    // Formula slots in member order.
    enum Slot {
        LeftSlot,
        RightSlot,
        TopSlot,
        BottomSlot,
        TightHorizontalSlot,
        TightVerticalSlot,
        DropShadowSlot,
        BorderColorSlot,
        BackColorSlot,
        LineWidthSlot,
        FillStyleSlot
    };
    static constexpr int32_t FirstFormulaId = 41;
    static constexpr uint32_t AllFormulaBits = 0x7FF0000;

    // Installs this class as the report objects' border format.
    static void installMakers();

    // Set mask 0x7FF3FFF; owned by its holder.
    RDAdornmentType();
    // The values and mask of other and duplicates of its ten active
    // formulas; `deletesWhenUnused` for an instance copy that its last
    // user deletes.
    RDAdornmentType(const RDAdornmentType& other, bool deletesWhenUnused);
    RDAdornmentType(const RDAdornmentType&) = delete;
    RDAdornmentType& operator=(const RDAdornmentType&) = delete;
    ~RDAdornmentType() override;

    // The values, duplicates of other's formulas, then other's set mask.
    void assign(const RDAdornmentType& other);

    // The setters also refresh the bound default of the option's formula.
    void setLeftLineStyle(int32_t style) override;
    void setRightLineStyle(int32_t style) override;
    void setTopLineStyle(int32_t style) override;
    void setBottomLineStyle(int32_t style) override;
    void setBorderColor(uint32_t colour) override;
    void setBackColor(uint32_t colour) override;
    void setLineWidth(int32_t twips) override;
    void setFillStyle(int32_t style) override;
    // The instance reset, then the formulas detached (bits 0x7FF0000 set).
    void resetToDefaults() override;

    RDFormulaFieldDefinition* getFormula(Slot slot) const { return m_formulas[slot].formula; }
    // Holds `formula` in the slot (none: detaches) and binds its default
    // value from the current option; the tight-vertical slot stays empty.
    void setFormula(Slot slot, RDFormulaFieldDefinition* formula) { attachFormula(slot, formula); }
    void setLeftLineStyleFormula(RDFormulaFieldDefinition* formula) { setFormula(LeftSlot, formula); }
    void setRightLineStyleFormula(RDFormulaFieldDefinition* formula) { setFormula(RightSlot, formula); }
    void setTopLineStyleFormula(RDFormulaFieldDefinition* formula) { setFormula(TopSlot, formula); }
    void setBottomLineStyleFormula(RDFormulaFieldDefinition* formula) { setFormula(BottomSlot, formula); }
    void setTightHorizontalFormula(RDFormulaFieldDefinition* formula) { setFormula(TightHorizontalSlot, formula); }
    void setHasDropShadowFormula(RDFormulaFieldDefinition* formula) { setFormula(DropShadowSlot, formula); }
    void setBorderColorFormula(RDFormulaFieldDefinition* formula) { setFormula(BorderColorSlot, formula); }
    void setBackColorFormula(RDFormulaFieldDefinition* formula) { setFormula(BackColorSlot, formula); }
    void setLineWidthFormula(RDFormulaFieldDefinition* formula) { setFormula(LineWidthSlot, formula); }
    void setFillStyleFormula(RDFormulaFieldDefinition* formula) { setFormula(FillStyleSlot, formula); }
    RDFormulaFieldDefinition* getHighlightFormula(int32_t slot) const { return m_highlights[slot].formula; }

    // Ids 41 to 45 and 47 to 49; any other id does nothing (null).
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
    // Whether a formula can change the extent: top, bottom, shadow, width
    // and the highlighting line styles.
    bool hasGeometryConditionFormula() const override;
    // Compiled highlighting formulas compile again on next use.
    void discardHighlightCode() { invalidateHighlightCode(); }
    // Rebuilds the highlighting formulas from `items`; a formula that
    // cannot be made stays absent.
    void buildHighlightFormulas(RDFieldManager* fields, const std::vector<BorderHighlightingItem>& items,
        RDReportObject* owner);

    // This format without a context or formulas; otherwise a new instance
    // with the formulas' values (a line style 0 to 4, a fill 0 to 8, a
    // colour, a width, two flags; else 28931) and the options they changed
    // in changedByFormulas.
    [[nodiscard]] uint32_t computeEffective(FormulaDataSource* context, RDAdornmentTypeInstance*& out, uint32_t a,
        uint32_t b);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readAdornmentType(CSRecordArchive& archive);
    // A new border read from record 237; none and the status on failure.
    [[nodiscard]] static uint32_t loadAdornmentType(CSRecordArchive& archive, RDAdornmentType*& format);
    // The instance's legacy form, a version word 0x500 and the eleven
    // formulas as archived objects.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

    // The report structure's view.
    RDAdornmentTypeInterface* clone() const override;
    [[nodiscard]] uint32_t assign(const RDAdornmentTypeInterface& other) override;
    // The legacy form as the clipboard writes it: the values, and no
    // formulas (their legacy form is read only).
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const override;
    RECT getOuterBounds(const RECT& bounds) const override { return getOuterRect(bounds); }
    void drawDesignBorder(const RECT& rect, CSPort& port, uint32_t lineColour, uint32_t backColour) const override
    {
        drawBorder(rect, port, lineColour, backColour);
    }
    uint32_t getLineStyle(Side side) const override;
    void setLineStyle(Side side, uint32_t style) override;
    int32_t getBorderLineWidth() const override { return getLineWidth(); }
    void setBorderLineWidth(int32_t twips) override { setLineWidth(twips); }
    bool isGapEnabled() const override { return getGapEnabled() != 0; }
    void setGapEnabled(bool enabled) override { RDAdornmentTypeInstance::setGapEnabled(enabled ? 1 : 0); }
    uint32_t getBorderLineColour() const override { return getBorderColor(); }
    void setBorderLineColour(uint32_t colour) override { setBorderColor(colour); }
    uint32_t getBackgroundColour() const override { return getBackColor(); }
    void setBackgroundColour(uint32_t colour) override { setBackColor(colour); }
    bool hasDropShadow() const override { return getHasDropShadow() != 0; }
    void setDropShadow(bool on) override { setHasDropShadow(on ? 1 : 0); }
    HRESULT exportToFormatModel(ExternalModelObject* object) const override
    {
        return RDAdornmentTypeInstance::exportToFormatModel(object);
    }
    HRESULT importFromFormatModel(ExternalModelObject* object) override
    {
        return RDAdornmentTypeInstance::importFromFormatModel(object);
    }
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const override;

private:
    [[nodiscard]] bool bindDefault(int32_t slot) override;
    // The option value of a slot as the number its default keeps.
    double slotNumber(int32_t slot) const;
    void refreshDefault(int32_t slot);
};
