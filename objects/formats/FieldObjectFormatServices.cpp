// The formats as a field object sees them (fields/objects/
// RDFieldObjectFormats.h): the font and colour format's and the field
// format holder's interface operations, and the services that make and
// read them and reach the border and the designer's default formats.
#include "objects/formats/FieldObjectFormatServices.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "report/objects/RDReportObject.h"

#include <new>
#include <vector>

namespace {

using Field = RDFieldDefinitionInterface;

// Gives null when memory runs out, as the other makers here do, so the caller has to test the
// result.
RDFieldFontColourInterface* makeFontColour(LogicalFont* font, uint32_t colour)
{
    return new (std::nothrow) RDFontColour(font, colour, false);
}

uint32_t readFontColour(CSRecordArchive& archive, RDFieldFontColourInterface*& format)
{
    // The loader takes a reference to a pointer of the concrete class, to which the interface
    // pointer cannot bind, hence the local. The result is handed over whatever the status is:
    // after a failure it is null unless the loader had already set it.
    RDFontColour* read = nullptr;
    const uint32_t status = loadFontColour(archive, read);
    format = read;
    return status;
}

RDFieldFormatInterface* makeFieldFormat()
{
    return new (std::nothrow) RDFieldFormat;
}

RDFieldFormatInterface* copyFieldFormat(const RDFieldFormatInterface& format)
{
    // A format of another class is not an error: the result is then a newly made holder with none
    // of the source's values. Null means only that memory ran out.
    const auto* holder = dynamic_cast<const RDFieldFormat*>(&format);
    return holder ? new (std::nothrow) RDFieldFormat(*holder, false) : new (std::nothrow) RDFieldFormat;
}

uint32_t readFieldFormat(CSRecordArchive& archive, RDFieldFormatInterface*& format)
{
    RDFieldFormat* read = nullptr;
    const uint32_t status = RDFieldFormat::loadFieldFormat(archive, read);
    format = read;
    return status;
}

uint32_t bindBorderToField(RDAdornmentTypeInterface* border, RDFieldDefinition* field)
{
    // The cast gives null both for a null border and for one of another class. Either way there is
    // nothing to bind and the answer is 0, the same as for success; the other border services pass
    // over such a border too.
    auto* format = dynamic_cast<RDAdornmentType*>(border);
    return format ? format->setConditionFormulaCurrentField(field) : 0;
}

uint32_t bindBorderToOwner(RDAdornmentTypeInterface* border, RDReportObject* owner)
{
    auto* format = dynamic_cast<RDAdornmentType*>(border);
    return format ? format->bindConditionFormulasToOwner(owner) : 0;
}

uint32_t buildBorderHighlighting(RDAdornmentTypeInterface* border, RDFieldManager* fields,
    const HighlightingItemList& items, RDReportObject* owner)
{
    auto* format = dynamic_cast<RDAdornmentType*>(border);
    if (!format)
        return 0;
    // Without an owner there is no object field, and the condition texts are made with a null one.
    RDFieldDefinitionInterface* objectField = owner ? owner->getFieldDefinition() : nullptr;
    // One entry for each item, in the list's order. An empty list still reaches the border, as an
    // empty set of conditions.
    std::vector<BorderHighlightingItem> conditions;
    for (int32_t i = 0; i < items.getSize(); ++i) {
        const HighlightingItem& item = *items.item(i);
        conditions.push_back(BorderHighlightingItem{GetHighlightingConditionText(item, objectField), item.borderKind,
            item.backgroundColour});
    }
    format->buildHighlightFormulas(fields, conditions, owner);
    return 0;
}

void discardBorderHighlightCode(RDAdornmentTypeInterface* border)
{
    if (auto* format = dynamic_cast<RDAdornmentType*>(border))
        format->discardHighlightCode();
}

// The common gate of the services that change a holder: it gives the concrete class only when the
// holder is also complete, so callers can use the sub-formats without testing again. Null stands
// for a foreign class and for an incomplete holder alike.
RDFieldFormat* holderOf(RDFieldFormatInterface& format)
{
    auto* holder = dynamic_cast<RDFieldFormat*>(&format);
    return holder && holder->isComplete() ? holder : nullptr;
}

uint32_t applyDefaults(RDFieldFormatInterface& format, int32_t valueType)
{
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    RDFieldFormat* holder = holderOf(format);
    // Missing settings and a holder refused by holderOf share one status, so the caller cannot
    // tell from it which of the two was the cause.
    if (!settings || !holder)
        return ReportError(Status::MemoryFull);
    settings->applyDefaults(*holder, valueType);
    return 0;
}

// A format that follows the locale takes its values again for its type.
uint32_t getOrInitTypeFormat(RDFieldFormatInterface& format, int32_t valueType)
{
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    RDFieldFormat* holder = holderOf(format);
    // The order of the tests matters: the call at the end uses both pointers, and the short
    // circuit keeps it from running when either is null.
    if (!settings || !holder || !settings->getOrInitTypeFormat(*holder, valueType))
        return ReportError(Status::MemoryFull);
    return 0;
}

// Taking the locale's numeric values copies the numeric sub-format, whose
// formulas the copy duplicates.
bool canInitTypeFormatLater(const RDFieldFormatInterface& format, int32_t valueType, uint32_t& locale)
{
    // The format is const here, so holderOf cannot take it and its two tests are repeated.
    const auto* holder = dynamic_cast<const RDFieldFormat*>(&format);
    if (!holder || !holder->isComplete())
        return false;
    // Each test looks at the sub-format that its value type uses. A currency value is held back by
    // a formula in the currency sub-format, a type from 0 to NumberType by one in the numeric
    // sub-format. A type outside both tests can wait whatever formulas the holder has.
    if (valueType == Field::CurrencyType && holder->getCurrencyFormat().holdsAnyFormula())
        return false;
    if (valueType >= 0 && valueType <= Field::NumberType && holder->getNumericFormat().holdsAnyFormula())
        return false;
    // Written only when the answer is true; after false the caller's variable keeps its old value.
    // This is the locale to give to initTypeFormatOfLocale when the postponed work is done.
    locale = DefaultFieldFormatSettingsLocale();
    return true;
}

// The process-wide defaults are made for `locale` when they are not made yet;
// made again for another locale since, those of `locale` are read for the
// format, as they were when the format was read.
uint32_t initTypeFormatOfLocale(RDFieldFormatInterface& format, int32_t valueType, uint32_t locale)
{
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings(locale);
    RDFieldFormat* holder = holderOf(format);
    if (!settings || !holder)
        return ReportError(Status::MemoryFull);
    // If the shared defaults were made for locale 1033 and the format was read under 1031, this
    // test fails and the values come from a set made for 1031 below. With 1031 in both places the
    // shared set is used directly.
    if (settings->getUserLocale() == locale)
        return settings->getOrInitTypeFormat(*holder, valueType) ? 0 : ReportError(Status::MemoryFull);
    // A local set leaves the process-wide defaults untouched for the other formats. Its locale
    // formats have to be read before it fills the holder.
    VDefaultFieldFormatSettings then(locale);
    then.readLocaleFormats();
    return then.getOrInitTypeFormat(*holder, valueType) ? 0 : ReportError(Status::MemoryFull);
}

bool isText(int32_t valueType)
{
    // Relies on the order of the type constants: whatever lies between StringType and
    // PersistentMemoType counts as text, so a new constant placed between them would too.
    return valueType >= Field::StringType && valueType <= Field::PersistentMemoType;
}

// The designer's rules of a type change (adaptToValueType). Strings and memos
// share the string sub-format, so a change among them keeps it as the user
// set it; any other change the rules do not know answers 14596, and the
// caller then applies the new type's defaults.
uint32_t convertFormatForTypeChange(RDFieldFormatInterface& format, int32_t oldType, int32_t newType)
{
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    RDFieldFormat* holder = holderOf(format);
    if (!settings || !holder)
        return ReportError(Status::MemoryFull);
    // The holder was tested before this, so even an unchanged type answers MemoryFull when the
    // holder is incomplete. From here 0 means the format is kept or adapted, and the caller need
    // not apply defaults.
    if (oldType == newType || (isText(oldType) && isText(newType)))
        return 0;
    return settings->adaptToValueType(*holder, oldType, newType);
}

void setPercentFormat(RDFieldFormatInterface& format, bool on)
{
    // There is no status to return, so a holder refused by holderOf simply stays as it is.
    if (RDFieldFormat* holder = holderOf(format))
        SetPercentFormat(*holder, on ? 1 : 0);
}

// The entries are matched to the table's members by position. Keep them in the order of its
// declaration: applyDefaults and getOrInitTypeFormat, for example, have the same signature, and
// swapping them would compile without complaint.
const RDFieldObjectFormatServices services{makeFontColour, readFontColour, makeFieldFormat, copyFieldFormat,
    readFieldFormat, bindBorderToField, bindBorderToOwner, buildBorderHighlighting, discardBorderHighlightCode,
    applyDefaults, getOrInitTypeFormat, convertFormatForTypeChange, setPercentFormat, canInitTypeFormatLater,
    initTypeFormatOfLocale};

} // namespace

void installFieldObjectFormatServices()
{
    // The table has static storage, so the address handed over stays valid while the process runs.
    RDFieldObjectFormatServices::install(&services);
}

// ---- the font and colour format ----

void RDFontColour::buildHighlightFormulas(RDFieldManager* fields, const HighlightingItemList& items,
    RDReportObject* owner)
{
    RDFieldDefinitionInterface* objectField = owner ? owner->getFieldDefinition() : nullptr;
    std::vector<FontHighlightingItem> conditions;
    for (int32_t i = 0; i < items.getSize(); ++i) {
        const HighlightingItem& item = *items.item(i);
        conditions.push_back(
            FontHighlightingItem{GetHighlightingConditionText(item, objectField), item.fontColour, item.fontStyle});
    }
    // The vector selects the overload that takes prepared conditions. Passing the item list again
    // would call this function endlessly.
    buildHighlightFormulas(fields, conditions, owner);
}

void RDFontColour::discardHighlightCode()
{
    invalidateHighlightCode();
}

RDFieldFontColourInterface* RDFontColour::cloneInstance() const
{
    return new (std::nothrow) RDFontColour(*this, true);
}

void RDFontColour::assignFrom(const RDFieldFontColourInterface& other)
{
    // A format of another class leaves this one unchanged, and the caller is not told.
    if (const auto* format = dynamic_cast<const RDFontColour*>(&other))
        *this = *format;
}

uint32_t RDFontColour::storeClipboardForm(CSArchive& archive)
{
    // The option values are the whole clipboard form, with no header or version added here.
    // loadClipboardForm reads them back through readOptionValues, so the two have to change
    // together.
    return writeOptionValues(archive);
}

uint32_t RDFontColour::loadClipboardForm(CSArchive& archive, RDFieldManager* fields)
{
    return readOptionValues(archive, fields);
}

// ---- the field format holder ----

RDFieldFormatInterface* RDFieldFormat::cloneInstance() const
{
    return new (std::nothrow) RDFieldFormat(*this, true);
}

void RDFieldFormat::assignFrom(const RDFieldFormatInterface& other)
{
    // As with the font format, a source of another class changes nothing.
    if (const auto* format = dynamic_cast<const RDFieldFormat*>(&other))
        *this = *format;
}

uint32_t RDFieldFormat::storeClipboardForm(CSArchive& archive)
{
    return writeOptionValues(archive);
}

uint32_t RDFieldFormat::loadClipboardForm(CSArchive& archive, RDFieldManager* fields)
{
    return readOptionValues(archive, fields);
}

bool RDFieldFormat::usesSystemDefaults() const
{
    // Completeness is tested before the common sub-format is asked for; an incomplete holder
    // answers false.
    return isComplete() && getCommonFormat().getUseSystemDefaults() != 0;
}

namespace {

// The slot of a condition-formula category of report objects; -1 for none.
int32_t fieldFormatSlotOfCategory(int32_t category, bool currency)
{
    // The currency flag counts for the numeric category alone: with it NumericFieldCategory gives
    // CurrencySlot, without it NumericSlot, while DateFieldCategory gives DateSlot either way.
    switch (category) {
    case RDReportObject::CommonFieldCategory:
        return RDFieldFormat::CommonSlot;
    case RDReportObject::StringFieldCategory:
        return RDFieldFormat::StringSlot;
    case RDReportObject::NumericFieldCategory:
        return currency ? RDFieldFormat::CurrencySlot : RDFieldFormat::NumericSlot;
    case RDReportObject::BooleanFieldCategory:
        return RDFieldFormat::BooleanSlot;
    case RDReportObject::DateFieldCategory:
        return RDFieldFormat::DateSlot;
    case RDReportObject::TimeFieldCategory:
        return RDFieldFormat::TimeSlot;
    case RDReportObject::DateTimeFieldCategory:
        return RDFieldFormat::DateTimeSlot;
    default:
        return -1;
    }
}

} // namespace

RDFieldDefinitionInterface* RDFieldFormat::getSubFormatConditionFormula(int32_t category, bool currency,
    int32_t id) const
{
    const int32_t slot = fieldFormatSlotOfCategory(category, currency);
    // The -1 of an unknown category is stopped here and never reaches getSubFormat as an index.
    // Such a category and an empty slot both give a null formula.
    const RDFormatOptionsBase* format = slot >= 0 ? getSubFormat(slot) : nullptr;
    return format ? format->getConditionFormula(id) : nullptr;
}

void RDFieldFormat::setSubFormatConditionFormula(int32_t category, bool currency, RDFieldDefinitionInterface* formula,
    int32_t id)
{
    const int32_t slot = fieldFormatSlotOfCategory(category, currency);
    RDFormatOptionsBase* format = slot >= 0 ? getSubFormat(slot) : nullptr;
    if (!format)
        return;
    // A null formula and one of the wrong kind must be kept apart, since both leave
    // conditionFormula null. The first is passed on as null to the sub-format; the second returns
    // early and leaves the present formula in place.
    auto* conditionFormula = formula ? dynamic_cast<RDFormulaFieldDefinition*>(formula->asFieldDefinition()) : nullptr;
    if (formula && !conditionFormula)
        return;
    format->setConditionFormula(conditionFormula, id);
}

void RDFieldFormat::makeCurrencySymbolsFloating()
{
    // The numeric sub-format comes first, then the currency one. Only a fixed symbol is changed,
    // so other types stay as they are, and on an incomplete holder the setter does nothing.
    for (bool currency : {false, true}) {
        if (getCurrencySymbolType(currency) == FixedCurrencySymbol)
            setCurrencySymbolType(currency, FloatingCurrencySymbol);
    }
}

int32_t RDFieldFormat::getCurrencySymbolType(bool currency) const
{
    if (!isComplete())
        return 0;
    return (currency ? getCurrencyFormat() : getNumericFormat()).getCurrencySymbolType();
}

void RDFieldFormat::setCurrencySymbolType(bool currency, int32_t type)
{
    if (isComplete())
        (currency ? getCurrencyFormat() : getNumericFormat()).setCurrencySymbolType(type);
}

int32_t RDFieldFormat::getStringIndent() const
{
    if (!isComplete())
        return 0;
    const RDStringFieldFormat& format = getStringFormat();
    const int32_t firstLine = format.getFirstLineIndent();
    return format.getLeftIndent() + format.getRightIndent() + (firstLine > 0 ? firstLine : 0);
}

bool RDFieldFormat::interpretsText() const
{
    if (!isComplete())
        return false;
    const RDStringFieldFormat& format = getStringFormat();
    const int32_t interpretation = format.getTextInterpretation();
    if (interpretation == 1 || interpretation == 2)
        return true;
    const RDFormulaFieldDefinition* formula = format.getFormula(RDStringFieldFormat::TextInterpretationFormula);
    // A formula with text can choose the interpretation when it is evaluated, so it counts even
    // though the fixed value is neither 1 nor 2. A formula with empty text does not.
    return formula && !formula->getFormulaText().IsEmpty();
}

uint32_t RDFieldFormat::computeEffectiveFieldFormat(FormulaDataSource* context, int32_t valueType,
    RDUseCountedFormat*& effective)
{
    // Blobs and pictures are shown without a sub-format of their own: the
    // holder applies as it is.
    const bool withoutSubFormat = valueType == RDFieldDefinitionInterface::BlobType
        || (valueType >= RDFieldDefinitionInterface::BitmapType && valueType <= RDFieldDefinitionInterface::ChartType);
    // Either this holder itself or a separate instance is handed out. describeEffective and
    // suppressesDuplicates later tell the two apart by address, so a copy of this holder must not
    // be returned here.
    if (withoutSubFormat || isOwnEffectiveFormat(context, valueType)) {
        effective = this;
        return 0;
    }
    RDFieldFormatInstance* out = nullptr;
    const uint32_t status = computeEffectiveFormat(context, valueType, out, 0, 0);
    // Set even when the computation fails, and then possibly null, so the status has to be looked
    // at first.
    effective = out;
    return status;
}

namespace {

// A null sub-format leaves its options at the values RDEffectiveFieldOptions starts with, so
// callers can pass the result of a failed cast directly.
void describeSubFormats(const RDCommonFieldFormatInstance* common, const RDNumericFieldFormatInstance* numeric,
    const RDNumericFieldFormatInstance* currency, const RDStringFieldFormatInstance* string,
    RDEffectiveFieldOptions& options)
{
    if (common)
        options.suppressIfDuplicated = common->getSuppressIfDuplicated() != 0;
    if (numeric)
        options.numericSuppressIfZero = numeric->getSuppressIfZero() != 0;
    if (currency)
        options.currencySuppressIfZero = currency->getSuppressIfZero() != 0;
    if (string) {
        // All five conditions have to hold. A character spacing of 1 with everything else matching
        // already makes this false.
        options.plainSingleLineString = string->getLineSpacing() == 0x10000 && string->getLineSpacingType() == 0
            && string->getCharacterSpacing() == 0 && string->getTextInterpretation() == 0
            && string->getReadingOrder() == 0;
    }
}

} // namespace

RDEffectiveFieldOptions RDFieldFormat::describeEffective(const RDUseCountedFormat& effective) const
{
    RDEffectiveFieldOptions options;
    // Without condition formulas the effective format is this design one,
    // whose sub-formats are known by their slots: asked for every field a
    // page shows, it needs no type tests then.
    if (&effective == static_cast<const RDUseCountedFormat*>(this) && isComplete()) {
        describeSubFormats(&getCommonFormat(), &getNumericFormat(), &getCurrencyFormat(), &getStringFormat(),
            options);
        return options;
    }
    // An effective format that is not a field format instance yields the options as constructed,
    // not an error.
    const auto* holder = dynamic_cast<const RDFieldFormatInstance*>(&effective);
    if (!holder)
        return options;
    // Numeric and currency sub-formats share one class, so the slot alone tells them apart and the
    // argument order matters. Each cast stands by itself: a missing or unexpected sub-format in
    // one slot does not affect the options of the others.
    describeSubFormats(dynamic_cast<const RDCommonFieldFormatInstance*>(holder->getSubFormat(CommonSlot)),
        dynamic_cast<const RDNumericFieldFormatInstance*>(holder->getSubFormat(NumericSlot)),
        dynamic_cast<const RDNumericFieldFormatInstance*>(holder->getSubFormat(CurrencySlot)),
        dynamic_cast<const RDStringFieldFormatInstance*>(holder->getSubFormat(StringSlot)), options);
    return options;
}

bool RDFieldFormat::suppressesDuplicates(const RDUseCountedFormat& effective) const
{
    // The same shortcut as in describeEffective, but it reads a single option instead of filling
    // the whole set. Both have to use the same test, or they could give different answers for one
    // format.
    if (&effective == static_cast<const RDUseCountedFormat*>(this) && isComplete())
        return getCommonFormat().getSuppressIfDuplicated() != 0;
    return describeEffective(effective).suppressIfDuplicated;
}
