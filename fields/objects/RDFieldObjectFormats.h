#pragma once
// What a field object asks of its font and colour format, its field format
// and its border, declared here because the formats subsystem sits above
// the field objects: RDFontColour and RDFieldFormat implement the two
// interfaces, and the formats subsystem installs the services
// (RDFieldObjectFormatServices::install) that make them, read them and do
// the few things the field object needs of its border and of the
// designer's default field formats. Until they are installed a field
// object has no formats, and whatever needs one answers 14596
// "Not supported.".
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDUseCountedFormat.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class FormulaDataSource;
class HighlightingItemList;
class LogicalFont;
class RDAdornmentTypeInterface;
class RDFieldDefinition;
class RDFieldManager;
class RDFieldReferenceVisitor;
class RDReportObject;

// The font and colour format as the report structure sees it, and what a
// field object needs of it besides.
class RDFieldFontColourInterface : public RDFontColourInterface {
public:
    // A copy that deletes itself with its last use (an instance copy); none
    // when memory is short.
    virtual RDFieldFontColourInterface* cloneInstance() const = 0;
    virtual void assignFrom(const RDFieldFontColourInterface& other) = 0;
    // The clipboard form and its reading (formulas found or made in
    // `fields`).
    [[nodiscard]] virtual uint32_t storeClipboardForm(CSArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t loadClipboardForm(CSArchive& archive, RDFieldManager* fields) = 0;
    [[nodiscard]] virtual uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field) = 0;
    [[nodiscard]] virtual uint32_t bindConditionFormulasToOwner(RDReportObject* owner) = 0;
    // Rebuilds the colour and style highlighting formulas from the items.
    virtual void buildHighlightFormulas(RDFieldManager* fields, const HighlightingItemList& items,
        RDReportObject* owner) = 0;
    // Compiled highlighting formulas compile again on next use.
    virtual void discardHighlightCode() = 0;
};

// What the field object reads from an effective field format when it
// chooses and fills a formatted object.
struct RDEffectiveFieldOptions {
    bool suppressIfDuplicated = false;
    bool numericSuppressIfZero = false;
    bool currencySuppressIfZero = false;
    // Single line spacing, no character spacing, no text interpretation
    // and the default reading order.
    bool plainSingleLineString = true;
};

class RDFieldFormatInterface : public virtual RDUseCountedFormat {
public:
    // Currency symbol types of the numeric and currency sub-formats.
    static constexpr int32_t FixedCurrencySymbol = 1;
    static constexpr int32_t FloatingCurrencySymbol = 2;

    // A copy that deletes itself with its last use; none when memory is
    // short.
    virtual RDFieldFormatInterface* cloneInstance() const = 0;
    virtual void assignFrom(const RDFieldFormatInterface& other) = 0;
    [[nodiscard]] virtual uint32_t storeClipboardForm(CSArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t loadClipboardForm(CSArchive& archive, RDFieldManager* fields) = 0;
    [[nodiscard]] virtual uint32_t setConditionFormulaCurrentField(RDFieldDefinition* field) = 0;
    [[nodiscard]] virtual uint32_t bindConditionFormulasToOwner(RDReportObject* owner) = 0;
    virtual void visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) = 0;

    // The condition formula `id` of the sub-format of its category (6
    // common, 7 string, 8 numeric, or with `currency` the currency
    // sub-format, 9 boolean, 10 date, 11 time, 12 date-time); none here.
    virtual RDFieldDefinitionInterface* getSubFormatConditionFormula(int32_t, bool, int32_t) const { return nullptr; }
    // Holds `formula` (none removes it) there; nothing here.
    virtual void setSubFormatConditionFormula(int32_t, bool, RDFieldDefinitionInterface*, int32_t) {}

    virtual bool usesSystemDefaults() const = 0;
    // Sets a fixed currency symbol floating in the numeric and currency
    // sub-formats.
    virtual void makeCurrencySymbolsFloating() = 0;
    virtual int32_t getCurrencySymbolType(bool currency) const = 0;
    virtual void setCurrencySymbolType(bool currency, int32_t type) = 0;
    // The string sub-format's indents and whether it interprets its text
    // (RTF or HTML, or a text interpretation formula).
    virtual int32_t getStringIndent() const = 0;
    virtual bool interpretsText() const = 0;

    // The format to apply to a value of `valueType` (Keep it with addUse,
    // drop it with releaseUse); 14596 for a type without a sub-format.
    [[nodiscard]] virtual uint32_t computeEffectiveFieldFormat(FormulaDataSource* context, int32_t valueType,
        RDUseCountedFormat*& effective) = 0;
    // The options of an effective format this holder made.
    virtual RDEffectiveFieldOptions describeEffective(const RDUseCountedFormat& effective) const = 0;
    // Its suppressIfDuplicated alone: a record export asks it for every
    // value it hands out.
    virtual bool suppressesDuplicates(const RDUseCountedFormat& effective) const = 0;
};

// The services the formats subsystem installs for field objects.
struct RDFieldObjectFormatServices {
    // A new design font and colour (owned by its holder) with a reference
    // to `font` (none allowed); none when memory is short.
    RDFieldFontColourInterface* (*makeFontColour)(LogicalFont* font, uint32_t colour);
    // A new design font and colour read from its records; the reader's
    // status and none on failure.
    uint32_t (*readFontColour)(CSRecordArchive& archive, RDFieldFontColourInterface*& format);
    // A new default design field format; none when memory is short.
    RDFieldFormatInterface* (*makeFieldFormat)();
    // A copy of `format` owned by its holder.
    RDFieldFormatInterface* (*copyFieldFormat)(const RDFieldFormatInterface& format);
    uint32_t (*readFieldFormat)(CSRecordArchive& archive, RDFieldFormatInterface*& format);

    // The border's condition formulas evaluate for `field` and `owner`;
    // 0 for a border that is none or not the formats subsystem's.
    uint32_t (*bindBorderToField)(RDAdornmentTypeInterface* border, RDFieldDefinition* field);
    uint32_t (*bindBorderToOwner)(RDAdornmentTypeInterface* border, RDReportObject* owner);
    uint32_t (*buildBorderHighlighting)(RDAdornmentTypeInterface* border, RDFieldManager* fields,
        const HighlightingItemList& items, RDReportObject* owner);
    void (*discardBorderHighlightCode)(RDAdornmentTypeInterface* border);

    // The designer's default field formats: the default sub-format of a
    // value type applied (14594 when the defaults cannot be had), the
    // format carried over from one value type to a compatible other
    // (non-zero when it cannot be), and the percent format on or off.
    uint32_t (*applyDefaults)(RDFieldFormatInterface& format, int32_t valueType);
    uint32_t (*getOrInitTypeFormat)(RDFieldFormatInterface& format, int32_t valueType);
    uint32_t (*convertFormatForTypeChange)(RDFieldFormatInterface& format, int32_t oldType, int32_t newType);
    void (*setPercentFormat)(RDFieldFormatInterface& format, bool on);
    // A format that follows the locale may take the locale's values when it
    // is first used instead of as its object is read: whether it may (not
    // when taking them would put new formulas in place of those the object
    // binds as it is read), and the locale of the defaults it would take now
    // (`locale`). Then the values of that locale's defaults put into it, as
    // getOrInitTypeFormat would have put them.
    bool (*canInitTypeFormatLater)(const RDFieldFormatInterface& format, int32_t valueType, uint32_t& locale);
    uint32_t (*initTypeFormatOfLocale)(RDFieldFormatInterface& format, int32_t valueType, uint32_t locale);

    // Installs `services` (kept, not owned; none uninstalls) and returns
    // the previous ones.
    static const RDFieldObjectFormatServices* install(const RDFieldObjectFormatServices* services);
    // The installed services; none.
    static const RDFieldObjectFormatServices* get();
};
