#pragma once
// The font and text colour of an object's text. The font is a counted
// reference to a LogicalFont of the report's FontManager; changing an
// attribute means asking the manager for another font. `RDFontColour`
// adds six condition formulas (size, strike-out, underline, style, name,
// colour at formula bits 0x10000 to 0x200000) and two highlighting formulas
// built from a field object's highlighting items.
//
// Records: 256 the colour (1-byte length); 257 record 256 and the six
// formulas by name (1-byte length), then the font record (tag 8), then an
// empty record 258 closing the group; page record 13.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "objects/formats/shared/HighlightingConditions.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "objects/formats/shared/RDFormulaListFormat.h"
#include "report/objects/RDFontColourInterface.h"

#include <functional>
#include <vector>

class CSRecordArchive;
class FontManager;
class FormulaDataSource;
class ExternalModelObject;
class LogicalFont;
class RDReportDefinition;

class RDFontColourInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDFontColourInstance)
public:
    static constexpr uint16_t RecordTag = 256;
    static constexpr uint16_t PageRecordTag = 13;
    // Bits of changedByFormulas.
    static constexpr uint32_t ColourChanged = 0x1;
    static constexpr uint32_t FontChanged = 0x2;
    // Font style codes.
    static constexpr int32_t Regular = 0;
    static constexpr int32_t Bold = 1;
    static constexpr int32_t Italic = 2;
    static constexpr int32_t BoldItalic = 3;

    // No font, colour 0.
    RDFontColourInstance();
    // Takes a reference to `font` (none allowed).
    RDFontColourInstance(LogicalFont* font, uint32_t colour);
    // Shares other's font and copies the colour and changedByFormulas.
    RDFontColourInstance(const RDFontColourInstance& other);
    RDFontColourInstance& operator=(const RDFontColourInstance& other);
    ~RDFontColourInstance() override;

    LogicalFont* getFont() const { return m_font; }
    // Nothing for the font already held; otherwise the old font loses its
    // reference and the new one (if any) gains one.
    void setFont(LogicalFont* font);
    uint32_t getColour() const { return m_colour; }
    virtual void setColour(uint32_t colour) { m_colour = colour; }
    uint32_t getChangedByFormulas() const { return m_changedByFormulas; }
    // Bold from weight 401, italic from the italic flag; Regular without a
    // font.
    int32_t getFontStyle() const;
    // Equal colour, changedByFormulas and font descriptions.
    bool hasSameValues(const RDFontColourInstance& other) const;

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    // Page record 13: the font's description, the colour and
    // changedByFormulas.
    [[nodiscard]] uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The plain value copy in the 0x501 legacy layout.
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    // The legacy form (read only): the base's, a version word 0x500 or
    // 0x501, the font's description (made into a font by the report's font
    // manager) and the colour.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // The exchange with the external object model: a font object as the
    // object's property 3 and the colour as its property 4. E_INVALIDARG
    // for a null object (or report); S_FALSE with no model installed.
    HRESULT exportToFormatModel(ExternalModelObject* object) const;
    // Takes the font the model describes (the fields of `keepMask`, a font
    // description mask, from this format's font) made by `report`'s font
    // manager, and unless `keepColour` the colour.
    HRESULT importFromFormatModel(ExternalModelObject* object, RDReportDefinition* report, uint32_t keepMask,
        bool keepColour);

protected:
    // The font description and colour of the legacy layout (`withWeight`:
    // 0x501), the font made through `manager` (none: no font).
    [[nodiscard]] uint32_t readLegacyValues(CSArchive& archive, bool withWeight, FontManager* manager);

    friend class RDFontColour;
    LogicalFont* m_font = nullptr;
    uint32_t m_colour = 0;
    uint32_t m_changedByFormulas = 0;
};

// One highlighting item as the font format reads it: the condition text, the
// font colour word (bit 25: default) and the font style kind (0 default,
// 1 regular, 2 italic, 3 bold, 4 bold italic).
struct FontHighlightingItem {
    CString condition;
    uint32_t fontColour = 0x2000000;
    int32_t fontStyleKind = 0;
};

// The style word of a highlighting font style kind; null for the default
// (0) and for unknown kinds.
const char16_t* GetHighlightFontStyleName(int32_t kind);
// The texts of the two highlighting formulas, each branch
// "if <condition> then <value> else\n" and "DefaultAttribute;" after the
// last; empty where no item sets that attribute.
void BuildHighlightFormulaTexts(const std::vector<FontHighlightingItem>& items, CString& colourText,
    CString& styleText);

// The font format's formulas in storage order: colour (id 69, bit
// 0x200000), then size, strike-out, underline, style and name (ids 81 to 85,
// bits 0x10000 to 0x100000); bound with the colour last, the first failure
// ending the binding. The highlighting colour formula is traversed after
// the colour formula, the highlighting style formula last. A formula never
// differs from a bare instance's.
struct RDFontColourFormulaList {
    static constexpr int32_t Count = 6;
    static constexpr RDConditionFormulaRow Rows[Count] = {
        {0x200000, 69}, {0x10000, 81}, {0x20000, 82}, {0x40000, 83}, {0x80000, 84}, {0x100000, 85}};
    static constexpr int32_t Category = ConditionFormulaCategory::FontColour;
    static constexpr int32_t StorageOrder[Count] = {0, 1, 2, 3, 4, 5};
    static constexpr int32_t BindOrder[Count] = {1, 2, 3, 4, 5, 0};
    static constexpr bool BindStopsAtFirstFailure = true;
    static constexpr bool BareInstanceDiffers = false;
    // The highlighting colour and style formulas.
    static constexpr int32_t HighlightCount = 2;
    static constexpr int32_t VisitOrder[Count + HighlightCount] = {0, Count, 1, 2, 3, 4, 5, Count + 1};
};

// The report structure reaches it as its RDFontColourInterface, a field
// object as the RDFieldFontColourInterface built on that.
class RDFontColour : public RDFormulaListFormat<RDFontColourInstance, RDFontColourFormulaList>,
                     public RDFieldFontColourInterface {
    DECLARE_DYNCREATE(RDFontColour)
public:
    static constexpr uint16_t RecordTag = 257;
    static constexpr uint16_t ClosingRecordTag = 258;
    // Storage order of the formulas.
    enum Slot : int32_t { ColourSlot, SizeSlot, StrikeOutSlot, UnderlineSlot, StyleSlot, NameSlot };
    static constexpr uint32_t FormulaBits = 0x3F0000;
    // What the name formula's default reads: the face stays.
    static constexpr const char16_t* DefaultFontName = u"DefaultFont";

    // Set mask 0x3F0000; owned by its holder unless `owned` says so.
    RDFontColour();
    RDFontColour(LogicalFont* font, uint32_t colour, bool owned);
    // The instance copy, other's set mask and duplicates of its six
    // formulas; highlighting formulas are not copied.
    RDFontColour(const RDFontColour& other, bool owned);
    RDFontColour& operator=(const RDFontColour& other);

    // Also the colour formula's default.
    void setColour(uint32_t colour) override;
    // The report structure's view of the font and colour.
    LogicalFont* getFont() const override { return RDFontColourInstance::getFont(); }
    void setFont(LogicalFont* font) override { RDFontColourInstance::setFont(font); }
    uint32_t getColour() const override { return RDFontColourInstance::getColour(); }
    // writeOptionValues and readOptionValues (the fields must be a field
    // manager of the definitions subsystem).
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override { return writeOptionValues(archive); }
    [[nodiscard]] uint32_t loadLegacyValues(CSArchive& archive, RDFieldManagerInterface* fields) override;

    RDFormulaFieldDefinition* getSlotFormula(int32_t slot) const { return m_formulas[slot].formula; }
    // Holds the formula (none: detaches) and binds its default; the five
    // font formulas bind one only while there is a font.
    using RDFormulaListFormat::attachFormula;
    RDFormulaFieldDefinition* getHighlightColourFormula() const { return m_highlights[HighlightColour].formula; }
    RDFormulaFieldDefinition* getHighlightStyleFormula() const { return m_highlights[HighlightStyle].formula; }

    // Ids 69 and 81 to 85; others are ignored.
    void setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id) override
    {
        RDFormulaListFormat::setConditionFormula(formula, id);
    }
    // The report structure's access by id: the same ids; a field that is
    // not a formula is ignored.
    void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id) override;
    RDFormulaFieldDefinition* getConditionFormula(int32_t id) const override
    {
        return RDFormulaListFormat::getConditionFormula(id);
    }

    // Rebuilds the two highlighting formulas from the items (through
    // `fields`, for `owner`); a formula that cannot be made stays absent.
    void buildHighlightFormulas(RDFieldManager* fields, const std::vector<FontHighlightingItem>& items,
        RDReportObject* owner);
    // The same from a field object's items.
    void buildHighlightFormulas(RDFieldManager* fields, const HighlightingItemList& items,
        RDReportObject* owner) override;
    void discardHighlightCode() override;

    // What an evaluation asks of the report: its font manager (none: the
    // font stays) and whether a face is installed (with its pitch and
    // family).
    struct ReportFonts {
        FontManager* manager = nullptr;
        std::function<bool(const CString& face, uint32_t& pitchAndFamily)> findInstalledFace;
    };
    // This format without a context or formulas; otherwise a new instance
    // with the formulas' colour and font (sizes kept within 20 to 32760
    // twips) and changedByFormulas saying what differs. The design is never
    // changed; a failing evaluation gives its status and no result.
    [[nodiscard]] uint32_t computeEffectiveFontColour(FormulaDataSource* context, RDFontColourInstance*& out,
        uint32_t a, uint32_t b, const ReportFonts& fonts);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Record 257 (which may hold only the colour formula), the font record
    // read through the report's font manager, record 258.
    [[nodiscard]] uint32_t readFontColour(CSRecordArchive& archive);
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    // The values in the 0x501 layout, the font made by the font manager of
    // `fields`' report, then the six formulas.
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;
    // The instance's legacy form, a version word 0x500 and the colour
    // formula (the legacy form has no other).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // The two bindings of the six formulas (size, strike-out, underline,
    // style, name, colour), stopping at the first failure; the traversal
    // of the formulas' fields (highlighting formulas included).
    [[nodiscard]] uint32_t bindConditionFormulasToOwner(RDReportObject* owner) override
    {
        return RDFormulaListFormat::bindConditionFormulasToOwner(owner);
    }
    [[nodiscard]] uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field) override
    {
        return RDFormulaListFormat::setConditionFormulaCurrentField(field);
    }
    void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override
    {
        RDFormulaListFormat::visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }

    // The field object's view: a self-deleting copy, assignment, and the
    // clipboard form (the option values).
    RDFieldFontColourInterface* cloneInstance() const override;
    void assignFrom(const RDFieldFontColourInterface& other) override;
    [[nodiscard]] uint32_t storeClipboardForm(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadClipboardForm(CSArchive& archive, RDFieldManager* fields) override;

private:
    enum Highlight : int32_t { HighlightColour, HighlightStyle };

    [[nodiscard]] bool bindDefault(int32_t slot) override;
    // The font's size in points (twips / 20, fraction kept).
    double fontPoints() const;
};

// A new design format read from record 257 and its companions; on failure
// none and the status (14594 when it cannot be made).
[[nodiscard]] uint32_t loadFontColour(CSRecordArchive& archive, RDFontColour*& out);
