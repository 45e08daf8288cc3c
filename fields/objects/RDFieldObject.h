#pragma once
// The report object that shows the value of one field definition in a
// section. It holds its field by one use and is the field's dependant, so
// that it follows the field's changes (a new value type or length, its
// deletion); it owns a design font and colour, a design field format and
// its highlighting items, and while its section is formatted in instance
// mode changes to either format go to use-counted instance copies.
//
// Records: 159 (two-byte length) holds record 158, the field's name form,
// the flagged and plain item counts and, for the three newer special
// variables, the (kind, index) pair that restores them; then the
// placement (container reference, object format, border, font and colour,
// field format, each highlighting item); then an empty record 160.
// Definition export: record 26.
//
// The formats are reached through RDFieldObjectFormats.h, which the
// formats subsystem implements; the kind is installed with
// installFieldObjectKinds (RDFieldObjectKinds.h).
#include "fields/objects/HighlightingItemList.h"
#include "report/objects/RDConditionFormulaHolder.h"
#include "report/objects/RDReportObject.h"

#include <atomic>
#include <cstdint>

class LogicalFont;
class RDFieldDefinition;
class RDFieldFontColourInterface;
class RDFieldFormatInterface;
class RDFieldManager;

class RDFieldObject : public RDReportObject {
    DECLARE_SERIAL(RDFieldObject)
public:
    static constexpr uint16_t RecordTag = 159;
    static constexpr uint16_t ClosingRecordTag = 160;
    static constexpr uint16_t LayoutRecordTag = 26;
    static constexpr uint16_t LayoutVersion = 0x550;
    static constexpr uint16_t TypeCode = 8;
    // The most characters the preferred size makes room for.
    static constexpr int32_t PreferredLengthLimit = 40;
    // Document change codes sent for the object (with an
    // RDChangeObjectContentsData): its contents, and its highlighting.
    static constexpr int32_t ContentsChangedCode = 1004;
    static constexpr int32_t HighlightingChangedCode = 1020;
    static constexpr int32_t DeleteIfPossibleHint = 15;
    static constexpr int32_t PromptingOptionsChangedHint = 1065;

    // Before a record is read: no field, no formats.
    RDFieldObject();
    // In `section` (none allowed) at (0, 0) with a default field format
    // and a font and colour of `font` and `colour`; named at once when
    // `nameNow` and a section is given.
    RDFieldObject(RDSection* section, RDFieldDefinition* field, LogicalFont* font, uint32_t colour, bool nameNow);
    // The same at (left, top) with a copy of `format` when one is given; a
    // memo field's object can grow.
    RDFieldObject(RDSection* section, RDFieldDefinition* field, int32_t left, int32_t top,
        const RDFieldFormatInterface* format, LogicalFont* font, uint32_t colour, bool nameNow);
    // Leaves the fields of its items and its own, deletes the items and
    // both design formats.
    ~RDFieldObject() override;

    // ---- the field ----
    RDFieldDefinition* getField() const { return m_field; }
    RDFieldDefinitionInterface* getFieldDefinition() const override;
    // Takes `field` (the old one loses the use and the dependency), binds
    // the formats' condition formulas to it and, when it is another field,
    // drops the highlighting items that no longer fit it; a status.
    [[nodiscard]] uint32_t setFieldDefinition(RDFieldDefinition* field);
    // A field object made by its kind's maker takes the field it shows.
    [[nodiscard]] uint32_t showField(RDFieldDefinitionInterface* field) override;

    // ---- formats ----
    // The instance copy when there is one, else the design format; none
    // only while the formats subsystem is not installed.
    RDFieldFontColourInterface* getFontColour() const;
    // A design format read with the system defaults takes the locale's values
    // here, on its first use (useSystemDefaultsIfAsked).
    RDFieldFormatInterface* getFieldFormat() const
    {
        return m_instanceFieldFormat ? m_instanceFieldFormat : getDesignFieldFormat();
    }
    RDFieldFontColourInterface* getDesignFontColour() const { return m_fontColour; }
    RDFieldFormatInterface* getDesignFieldFormat() const
    {
        if (m_defaultsPending.load(std::memory_order_acquire))
            initPendingTypeFormat();
        return m_fieldFormat;
    }
    // The font of getFontColour; none.
    LogicalFont* getFieldFont() const;
    // Copy the format into the object (the instance copy in instance
    // mode, made on first use); 14596 without a section or format to
    // change, 14594 when the copy cannot be made.
    [[nodiscard]] uint32_t setFieldFormat(const RDFieldFormatInterface& format);
    [[nodiscard]] uint32_t setFontColour(const RDFieldFontColourInterface& format);
    [[nodiscard]] uint32_t setTextColour(uint32_t colour);
    // The report structure's view of the font and colour format. A new
    // font sizes the object as getSizeForFont gives it.
    LogicalFont* getTextFont() const override { return getFieldFont(); }
    [[nodiscard]] uint32_t changeTextFont(LogicalFont* font) override;
    [[nodiscard]] uint32_t changeTextColour(uint32_t colour) override { return setTextColour(colour); }
    RDConditionFormulaHolder* getFontColourConditionFormulas() const override;
    // The field format's sub-formats, by the category of the formula's id.
    RDConditionFormulaHolder* getFieldFormatConditionFormulas(int32_t category) const override;

    // ---- highlighting ----
    HighlightingItemList& getHighlightingItemList() { return m_items; }
    const HighlightingItemList& getHighlightingItemList() const { return m_items; }
    // Appends the item (the object owns it) and rebuilds the highlighting
    // formulas; 14594 when the list cannot grow (the item is deleted).
    [[nodiscard]] uint32_t addHighlightingItem(HighlightingItem* item);
    // The object's items are deleted and replaced by those of `items`,
    // which is left empty; the highlighting formulas are built again.
    [[nodiscard]] uint32_t replaceHighlightingItems(HighlightingItemList& items);
    // Becomes (or stops being) a dependant of each field an item compares,
    // each once.
    void registerWithHighlightFields(bool registering);
    // The highlighting formulas of the font and colour and of the border
    // built again from the items; 0 without a report.
    [[nodiscard]] uint32_t rebuildHighlightFormulas();
    // The condition formulas of all four formats evaluate for the field,
    // respectively for this object; the last failure.
    [[nodiscard]] uint32_t bindFormulasToField(RDFieldDefinition* field);
    [[nodiscard]] uint32_t bindFormulasToObject();

    // ---- kinds ----
    uint16_t getObjectTypeCode() const override { return TypeCode; }
    uint16_t getRecordTag() const override { return RecordTag; }
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker (a field object inside a cross-tab
    // takes the same one); without one, the plain proxy every report object
    // has.
    CSProxy* createProxy() override;
    // What makes a field object's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDFieldObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    bool isFieldObject() const override { return true; }
    bool isInGridSectionHeading() const override;
    bool isInterpretedStringField() const override;
    bool supportsCanGrow() const override;
    bool usesFormatPainter() const override { return true; }
    bool canMove() const override;
    void getBaseName(CSString& baseName) const override;
    // The object format's tool tip, else the field's long name and value
    // type, made once per field; always true.
    bool getToolTipText(CString& text) const override;
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const override;
    // The ascent of the design font; false without one.
    bool getBaseline(int32_t& offset) const override;
    void adjustExtent(int32_t& width, int32_t& height) const override;
    // A summary of an area pair moves with the object: the object takes
    // the same summary of the new section's area pair.
    void setSection(RDSection* section) override;
    void clearInstanceValues() override;
    bool hasInstanceValues() const override;
    [[nodiscard]] uint32_t prepareFieldObject() override;
    // The designer's default field format of the field's value type replaces
    // the format the object was made with (a new object the designer
    // inserts); a percentage running total then shows its percent format.
    [[nodiscard]] uint32_t applyDefaultFieldFormat();
    [[nodiscard]] uint32_t resolveAfterLoad() override;
    // The designer's default field formats changed.
    void defaultFieldFormatsChanged();

    // The reactions to the field's and the compared fields' hints.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // Whether a format for `oldType` carries over to `newType`.
    static bool isTypeChangeCompatible(int32_t oldType, int32_t newType);
    // The base name made from a field (not under the 8.0 convention).
    static CString fieldObjectBaseName(const RDFieldDefinition* field);

    // ---- display (RDFieldObjectDisplay.cpp) ----
    // The width of the sample text in the design font and the font's
    // height; false without a design font.
    bool getNaturalSize(SIZE& size) const override;
    // The size the object takes with `font` in place of its design font
    // (twips).
    void getSizeForFont(int32_t& height, int32_t& width, const LogicalFont& font) const;
    // A summary in a header section whose value is not a string, unless
    // `flag` is set.
    bool isNonStringSummaryInHeader(int32_t flag) const;
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;
    // Design view: with the view's "ShowFields" on (and a section) the
    // field's name, else a sample value, in the object's rectangle less its
    // layout margins, through the installed drawer (RDFieldDesignDrawing.h).
    void drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;
    // The name the design view shows in place of a sample value, and its
    // alignment (1 left, 2 centre, 3 right): false when the view shows
    // samples ("ShowFields" off, no section or no field).
    bool getDesignViewName(CString& name, uint32_t& alignment) const;
    [[nodiscard]] uint32_t writeLayout(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const override
    {
        return writeLayout(archive);
    }

    // ---- records (RDFieldObjectRecords.cpp) ----
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    // Finds record 159 and reads record 158 and the field part.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storePlacement(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadPlacement(CSRecordArchive& archive, RDSection* section) override;
    // The percent format of a percentage running total, then record 160.
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadAfterPlacement(CSRecordArchive& archive) override;
    // The legacy form of older files (read only).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;

protected:
    // The design formats replace the old ones (deleted).
    void replaceDesignFontColour(RDFieldFontColourInterface* format);
    // The font and colour format a change goes to: the design format, or in
    // instance mode the instance copy (made on first use).
    [[nodiscard]] uint32_t changingFontColour(RDFieldFontColourInterface*& format);
    void replaceDesignFieldFormat(RDFieldFormatInterface* format);

private:
    void makeDefaultFormats(const RDFieldFormatInterface* format, LogicalFont* font, uint32_t colour);
    void applyGroupNameDefaults();
    bool isPercentageRunningTotal() const;
    void setPercentFormat(bool on);
    // A format read with the system defaults takes the locale's values for the
    // field's value type: as it is first used, when it can wait (the values
    // of the defaults' locale at the read), else at once.
    [[nodiscard]] uint32_t useSystemDefaultsIfAsked();
    // The values a format read with the system defaults waits for; another
    // thread asking meanwhile waits for them too.
    void initPendingTypeFormat() const;
    // Asks each item, last to first, about a change; deletes those that
    // answer Delete. Whether any item changed.
    bool letItemsReact(const RDFieldDefinitionInterface* sender, int32_t hint);
    void fireChange(int32_t code);
    void reactToTypeChange(int32_t oldType, bool itemsChanged);
    void removeWithHeading();
    template <typename Format>
    uint32_t setInstanceOrDesign(const Format& format, Format*& design, Format*& instance);

    // The condition formulas of the field format, by the category of the id.
    class FieldFormatFormulas : public RDConditionFormulaHolder {
    public:
        explicit FieldFormatFormulas(RDFieldObject& object) : m_object(object) {}
        RDFieldDefinitionInterface* getConditionFormula(int32_t id) const override;
        void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id) override;

    private:
        RDFieldObject& m_object;
    };

    RDFieldDefinition* m_field = nullptr;
    RDFieldFontColourInterface* m_fontColour = nullptr;
    RDFieldFormatInterface* m_fieldFormat = nullptr;
    // The design format waits for the locale's values of m_pendingType (and of
    // m_pendingGroupType for a group name, its currency symbol then
    // floating) in the defaults of m_pendingLocale. Binding and visiting its
    // formulas and reading its string sub-format need not wait: those values
    // change none of them.
    static constexpr int32_t NoPendingType = -1;
    mutable std::atomic<bool> m_defaultsPending{false};
    int32_t m_pendingType = NoPendingType;
    int32_t m_pendingGroupType = NoPendingType;
    uint32_t m_pendingLocale = 0;
    HighlightingItemList m_items;
    RDFieldFontColourInterface* m_instanceFontColour = nullptr;
    RDFieldFormatInterface* m_instanceFieldFormat = nullptr;
    mutable CString m_toolTipCache;
    // The items record 159 announces, read with the placement.
    uint16_t m_itemsToRead = 0;
    FieldFormatFormulas m_fieldFormatFormulas{*this};
};
