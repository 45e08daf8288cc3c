// The field object's field, formats, highlighting items and kind answers,
// and how it follows the changes of its field.
#include "fields/objects/RDFieldObject.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/strings/CSString.h"
#include "platform/nls/CharacterTypes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/editing/RDChangeData.h"
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

#include <mutex>
#include <vector>

// Ties a report object to one field definition and keeps its formats and highlighting items in
// step with that field. setFieldDefinition is the central path: it swaps the reference, binds the
// condition formulas and, for a different field, lets the items react and rebuilds the
// highlighting formulas. Later changes arrive through update, which adapts the formats or removes
// the object. Design formats are owned outright, while instance formats are use-counted and hide
// the design ones until clearInstanceValues releases them. The formatting work itself is done by
// the installed RDFieldObjectFormatServices, which may be absent.
IMPLEMENT_SERIAL(RDFieldObject, RDReportObject, 0)

namespace {

constexpr int32_t FieldGoneHint = 2;

// Constant initialisation sets the slot up before any dynamic initialiser runs, so a maker may be
// installed at start-up from elsewhere.
constinit ProxyMakerSlot<RDFieldObject::ProxyMaker> fieldObjectProxyMaker;

// A transient memo answers false, so it neither can grow nor has its text interpreted.
bool isStringOrMemo(int32_t type)
{
    return type == RDFieldDefinitionInterface::StringType || type == RDFieldDefinitionInterface::PersistentMemoType;
}

const RDFieldObjectFormatServices* services()
{
    return RDFieldObjectFormatServices::get();
}

} // namespace

RDFieldObject::RDFieldObject() = default;

RDFieldObject::RDFieldObject(RDSection* section, RDFieldDefinition* field, LogicalFont* font, uint32_t colour,
    bool nameNow)
    : RDReportObject(section)
{
    // The formats come first, because setting the field binds their condition formulas to it. The
    // group name defaults come after the field, because they depend on its kind and value type.
    makeDefaultFormats(nullptr, font, colour);
    static_cast<void>(setFieldDefinition(field));
    applyGroupNameDefaults();
    if (section && nameNow)
        static_cast<void>(getName());
}

RDFieldObject::RDFieldObject(RDSection* section, RDFieldDefinition* field, int32_t left, int32_t top,
    const RDFieldFormatInterface* format, LogicalFont* font, uint32_t colour, bool nameNow)
    : RDReportObject(section)
{
    setTopLeft(POINT{left, top});
    makeDefaultFormats(format, font, colour);
    static_cast<void>(setFieldDefinition(field));
    // For a group name field the defaults of its type are applied over the format that was passed
    // in.
    applyGroupNameDefaults();
    RDReportObjectFormatInterface* objectFormat = getDesignObjectFormat();
    if (field && field->isMemoField() && objectFormat)
        objectFormat->setCanGrow(true);
    if (section && nameNow)
        static_cast<void>(getName());
}

RDFieldObject::~RDFieldObject()
{
    // Must run while the item list and m_field are intact: the walk finds the compared fields
    // through the items and skips the object's own field.
    registerWithHighlightFields(false);
    m_items.deleteAll();
    // With a null field this only empties the tooltip cache and gives up the reference; no formula
    // is bound again.
    static_cast<void>(setFieldDefinition(nullptr));
    clearInstanceValues();
    replaceDesignFontColour(nullptr);
    replaceDesignFieldFormat(nullptr);
}

void RDFieldObject::makeDefaultFormats(const RDFieldFormatInterface* format, LogicalFont* font, uint32_t colour)
{
    const RDFieldObjectFormatServices* installed = services();
    // Without services the object has no design formats, which is why the other methods test both
    // pointers before use.
    if (!installed)
        return;
    replaceDesignFieldFormat(format ? installed->copyFieldFormat(*format) : installed->makeFieldFormat());
    replaceDesignFontColour(installed->makeFontColour(font, colour));
}

void RDFieldObject::replaceDesignFontColour(RDFieldFontColourInterface* format)
{
    // The object owns its design format. Handing in the one it already has must not delete it,
    // hence the early return.
    if (format == m_fontColour)
        return;
    delete m_fontColour;
    m_fontColour = format;
}

void RDFieldObject::replaceDesignFieldFormat(RDFieldFormatInterface* format)
{
    if (format == m_fieldFormat)
        return;
    // What the old format waited for is not the new one's.
    m_defaultsPending.store(false, std::memory_order_release);
    delete m_fieldFormat;
    m_fieldFormat = format;
}

// ---- the field ----

RDFieldDefinitionInterface* RDFieldObject::getFieldDefinition() const
{
    return m_field;
}

uint32_t RDFieldObject::setFieldDefinition(RDFieldDefinition* field)
{
    m_toolTipCache.Empty();
    // Has to be read before the assignment below overwrites m_field.
    const bool changed = field != m_field;
    AssignFieldDefinitionRef(m_field, field, this, 0);
    if (!field)
        return 0;
    // Done for an unchanged field too, so setting the same field again refreshes the bindings of
    // the formulas.
    const uint32_t status = bindFormulasToField(field);
    if (changed) {
        // Items may be deleted while they react. The registrations are therefore taken back with
        // the list as it was and made again from what remains.
        registerWithHighlightFields(false);
        // Another field may have another value type, so the items are told of a type change with
        // the new field as the sender.
        static_cast<void>(letItemsReact(field, RDFieldDefinitionInterface::ValueTypeChangedHint));
        registerWithHighlightFields(true);
        static_cast<void>(rebuildHighlightFormulas());
    }
    return status;
}

uint32_t RDFieldObject::bindFormulasToField(RDFieldDefinition* field)
{
    // A failing part does not stop the others, and the last failure is the one returned: statuses
    // 0, 5, 0, 7 give 7.
    uint32_t result = 0;
    auto keep = [&result](uint32_t status) {
        if (status)
            result = status;
    };
    if (m_fontColour)
        keep(m_fontColour->setConditionFormulaCurrentField(field));
    if (m_fieldFormat)
        keep(m_fieldFormat->setConditionFormulaCurrentField(field));
    if (RDReportObjectFormatInterface* objectFormat = getDesignObjectFormat())
        objectFormat->setOwner(field, this);
    if (const RDFieldObjectFormatServices* installed = services())
        keep(installed->bindBorderToField(getDesignAdornmentType(), field));
    return result;
}

uint32_t RDFieldObject::bindFormulasToObject()
{
    // The counterpart of bindFormulasToField: it hands the formulas this object as their owner
    // where that one hands them the field. Failures are gathered the same way.
    uint32_t result = 0;
    auto keep = [&result](uint32_t status) {
        if (status)
            result = status;
    };
    if (m_fontColour)
        keep(m_fontColour->bindConditionFormulasToOwner(this));
    if (m_fieldFormat)
        keep(m_fieldFormat->bindConditionFormulasToOwner(this));
    if (RDReportObjectFormatInterface* objectFormat = getDesignObjectFormat())
        objectFormat->setOwner(m_field, this);
    if (const RDFieldObjectFormatServices* installed = services())
        keep(installed->bindBorderToOwner(getDesignAdornmentType(), this));
    return result;
}

// ---- formats ----

RDFieldFontColourInterface* RDFieldObject::getFontColour() const
{
    // The instance format wins while there is one; otherwise the design format is the answer,
    // which may be null.
    return m_instanceFontColour ? m_instanceFontColour : m_fontColour;
}

LogicalFont* RDFieldObject::getFieldFont() const
{
    RDFieldFontColourInterface* format = getFontColour();
    return format ? format->getFont() : nullptr;
}

template <typename Format>
uint32_t RDFieldObject::setInstanceOrDesign(const Format& format, Format*& design, Format*& instance)
{
    // An object outside a section or without a design format cannot take a format, not even in
    // instance mode.
    if (!getSection() || !design)
        return ReportError(Status::NotSupported);
    Format* changed = design;
    if (isInInstanceMode()) {
        if (!instance) {
            // The first change in instance mode copies the incoming format itself; later ones
            // assign into that copy. The design format stays untouched either way.
            instance = format.cloneInstance();
            if (!instance)
                return ReportError(Status::MemoryFull);
            // This use is the object's own, given back by releaseUse in clearInstanceValues.
            instance->addUse();
        } else {
            instance->assignFrom(format);
        }
        changed = instance;
    } else {
        design->assignFrom(format);
    }
    // The format just taken over may carry condition formulas, so these are bound to this object's
    // field and then to the object.
    static_cast<void>(changed->setConditionFormulaCurrentField(m_field));
    static_cast<void>(changed->bindConditionFormulasToOwner(this));
    return 0;
}

uint32_t RDFieldObject::setFieldFormat(const RDFieldFormatInterface& format)
{
    static_cast<void>(getDesignFieldFormat());
    return setInstanceOrDesign(format, m_fieldFormat, m_instanceFieldFormat);
}

uint32_t RDFieldObject::setFontColour(const RDFieldFontColourInterface& format)
{
    return setInstanceOrDesign(format, m_fontColour, m_instanceFontColour);
}

// Hands out the format to edit in place; it stays the object's property. On failure `format` is
// null and the caller must stop.
uint32_t RDFieldObject::changingFontColour(RDFieldFontColourInterface*& format)
{
    format = nullptr;
    if (!getSection() || !m_fontColour)
        return ReportError(Status::NotSupported);
    if (!isInInstanceMode()) {
        format = m_fontColour;
        return 0;
    }
    if (!m_instanceFontColour) {
        // Copies the design format, since the caller changes a single attribute and the others
        // must keep their design values. In setInstanceOrDesign the copy is taken from the new
        // format instead.
        m_instanceFontColour = m_fontColour->cloneInstance();
        if (!m_instanceFontColour)
            return ReportError(Status::MemoryFull);
        m_instanceFontColour->addUse();
    }
    format = m_instanceFontColour;
    return 0;
}

uint32_t RDFieldObject::setTextColour(uint32_t colour)
{
    RDFieldFontColourInterface* format = nullptr;
    if (uint32_t status = changingFontColour(format))
        return status;
    format->setColour(colour);
    return 0;
}

uint32_t RDFieldObject::changeTextFont(LogicalFont* font)
{
    RDFieldFontColourInterface* format = nullptr;
    if (uint32_t status = changingFontColour(format))
        return status;
    if (font) {
        int32_t height = 0;
        int32_t width = 0;
        // The helper fills the height before the width, whereas SIZE takes the width first. The
        // object is resized for the new font before the format receives it; a null font leaves the
        // size alone.
        getSizeForFont(height, width, *font);
        setSize(SIZE{width, height});
    }
    format->setFont(font);
    return 0;
}

RDConditionFormulaHolder* RDFieldObject::getFontColourConditionFormulas() const
{
    return getFontColour();
}

RDConditionFormulaHolder* RDFieldObject::getFieldFormatConditionFormulas(int32_t) const
{
    // The holder is a member of this object and looks up the current format at each call, so the
    // answer only tells whether a format exists. The cast lets callers set formulas through it.
    return m_instanceFieldFormat || m_fieldFormat ? const_cast<FieldFormatFormulas*>(&m_fieldFormatFormulas) : nullptr;
}

RDFieldDefinitionInterface* RDFieldObject::FieldFormatFormulas::getConditionFormula(int32_t id) const
{
    const RDFieldFormatInterface* format = m_object.getFieldFormat();
    const RDFieldDefinitionInterface* field = m_object.getFieldDefinition();
    // A currency field has its own sub-format. Without a field the formula is looked up as for a
    // field that is not currency.
    const bool currency = field && field->getValueType() == RDFieldDefinition::CurrencyType;
    return format ? format->getSubFormatConditionFormula(getConditionFormulaCategory(id), currency, id) : nullptr;
}

void RDFieldObject::FieldFormatFormulas::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    // The object's own format (its instance one while formatting), as the
    // font and colour formulas are set.
    RDFieldFormatInterface* format = m_object.getFieldFormat();
    if (!format)
        return;
    const RDFieldDefinitionInterface* field = m_object.getFieldDefinition();
    const bool currency = field && field->getValueType() == RDFieldDefinition::CurrencyType;
    format->setSubFormatConditionFormula(getConditionFormulaCategory(id), currency, formula, id);
}

void RDFieldObject::setSection(RDSection* section)
{
    if (section == getSection())
        return;
    RDReportObject::setSection(section);
    // Only a summary that belongs to an area pair has to follow the object to the pair of its new
    // section. Other fields, and an object that loses its section, are finished here.
    auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(m_field);
    if (!summary || !summary->getAreaPair() || !section)
        return;
    RDReportDefinition* definition = getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields) {
        static_cast<void>(ReportError(Status::NotSupported));
        return;
    }
    RDSummaryFieldDefinition* moved = nullptr;
    // The field manager may answer with another definition, which the object then shows. If the
    // move fails or yields none, the present field stays.
    if (fields->moveSummaryField(summary, section->getAreaPair(), moved) == 0 && moved)
        static_cast<void>(setFieldDefinition(moved));
}

void RDFieldObject::clearInstanceValues()
{
    // Released and not deleted, because the formats are use-counted. Clearing the pointers
    // afterwards makes the getters fall back to the design formats.
    if (m_instanceFontColour)
        m_instanceFontColour->releaseUse();
    if (m_instanceFieldFormat)
        m_instanceFieldFormat->releaseUse();
    m_instanceFontColour = nullptr;
    m_instanceFieldFormat = nullptr;
    RDReportObject::clearInstanceValues();
}

bool RDFieldObject::hasInstanceValues() const
{
    return RDReportObject::hasInstanceValues() || m_instanceFontColour || m_instanceFieldFormat;
}

// ---- highlighting ----

uint32_t RDFieldObject::addHighlightingItem(HighlightingItem* item)
{
    // Taking the registrations back first keeps them in balance. If a present item already
    // compares with field X and the new one does too, registering again without this step would
    // add the object to X twice.
    registerWithHighlightFields(false);
    const bool added = m_items.add(item);
    registerWithHighlightFields(true);
    if (!added) {
        // The object takes over the item even when adding fails, so the caller must not use or
        // delete it after an error.
        delete item;
        return ReportError(Status::MemoryFull);
    }
    return rebuildHighlightFormulas();
}

uint32_t RDFieldObject::replaceHighlightingItems(HighlightingItemList& items)
{
    registerWithHighlightFields(false);
    m_items.deleteAll();
    // The list was emptied just before, so the caller gets an empty list back and its items now
    // belong to this object.
    m_items.swap(items);
    registerWithHighlightFields(true);
    return rebuildHighlightFormulas();
}

void RDFieldObject::registerWithHighlightFields(bool registering)
{
    // Collects the fields already handled, so a field that several items compare with is
    // registered once: items on X, X and Y lead to two calls. Removing must see the same items and
    // the same own field as the adding before it, or the two do not cancel out.
    std::vector<RDFieldDefinitionInterface*> seen;
    for (int32_t i = 0; i < m_items.getSize(); ++i) {
        RDFieldDefinitionInterface* compared = m_items.item(i)->getFieldDefinition();
        // The object's own field has it as a dependant already.
        if (!compared || compared == m_field)
            continue;
        bool known = false;
        for (RDFieldDefinitionInterface* field : seen)
            known = known || field == compared;
        if (known)
            continue;
        seen.push_back(compared);
        if (registering)
            compared->addDependent(this);
        else
            compared->removeDependent(this);
    }
}

uint32_t RDFieldObject::rebuildHighlightFormulas()
{
    RDReportDefinition* definition = getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    // An object that is not in a report has no manager to build formulas with; that counts as
    // success.
    if (!fields)
        return 0;
    uint32_t status = 0;
    if (m_fontColour)
        m_fontColour->buildHighlightFormulas(fields, m_items, this);
    const RDFieldObjectFormatServices* installed = services();
    // The returned status comes from the border alone; building the font and colour formulas
    // contributes none.
    if (installed && getDesignAdornmentType())
        status = installed->buildBorderHighlighting(getDesignAdornmentType(), fields, m_items, this);
    return status;
}

bool RDFieldObject::letItemsReact(const RDFieldDefinitionInterface* sender, int32_t hint)
{
    bool changed = false;
    // Runs backwards so that deleting an item does not shift the ones still to be visited. After
    // deleting index 1 of 3, only index 0 is left to ask.
    for (int32_t i = m_items.getSize() - 1; i >= 0; --i) {
        const int32_t answer = m_items.item(i)->onFieldChange(sender, hint, m_field);
        if (answer == HighlightingItem::Delete) {
            m_items.deleteAt(i);
            changed = true;
        } else if (answer == HighlightingItem::Changed) {
            changed = true;
        }
    }
    return changed;
}

// ---- reactions ----

void RDFieldObject::fireChange(int32_t code)
{
    CSDoc* document = getDocument();
    if (!document)
        return;
    // The record lives on the stack, so listeners may use it only during the call.
    RDChangeObjectContentsData record(this);
    document->fireChange(nullptr, code, &record);
}

void RDFieldObject::update(CSObject* sender, int32_t hint, void* data)
{
    auto* field = dynamic_cast<RDFieldDefinitionInterface*>(sender);
    // As in setFieldDefinition, the items may be deleted in between. The sender may be the
    // object's own field or one that an item compares with.
    registerWithHighlightFields(false);
    const bool itemsChanged = field && letItemsReact(field, hint);
    registerWithHighlightFields(true);
    if (itemsChanged) {
        static_cast<void>(rebuildHighlightFormulas());
        if (!getReportDefinition())
            return;
        fireChange(HighlightingChangedCode);
    }
    // A field that only the highlighting compares with has no further effect. What follows is for
    // the object's own field.
    if (!m_field || field != m_field)
        return;
    m_toolTipCache.Empty();
    switch (hint) {
    case FieldGoneHint:
    case DeleteIfPossibleHint:
        // This deletes the object when it is in a live report, so nothing may touch a member
        // afterwards.
        removeWithHeading();
        return;
    case RDFieldDefinitionInterface::ValueTypeChangedHint:
        // The data, when given, points to the type before the change. Without it the present type
        // stands for both the old and the new one.
        reactToTypeChange(data ? *static_cast<const int32_t*>(data) : m_field->getValueType(), itemsChanged);
        return;
    case RDFieldDefinitionInterface::ValueLengthChangedHint:
    case PromptingOptionsChangedHint:
        // The formats keep their values here; only their condition formulas are bound again.
        static_cast<void>(bindFormulasToField(m_field));
        fireChange(ContentsChangedCode);
        return;
    default:
        return;
    }
}

uint32_t RDFieldObject::showField(RDFieldDefinitionInterface* field)
{
    // The cast also fails for null, so this method cannot be used to detach the field.
    auto* definition = dynamic_cast<RDFieldDefinition*>(field);
    if (!definition)
        return ReportError(Status::NotSupported);
    return setFieldDefinition(definition);
}

void RDFieldObject::removeWithHeading()
{
    static_cast<void>(setFieldDefinition(nullptr));
    RDReportDefinition* definition = getReportDefinition();
    // A definition being destroyed deletes both with their sections, and
    // the views that would hear of each removal go with it.
    if (!definition || definition->isBeingDestroyed())
        return;
    // The heading is looked up by this object's name, so it must go before the object does.
    if (RDReportObject* heading = definition->findFieldHeadingFor(getName()))
        static_cast<void>(definition->removeReportObject(heading, false));
    // This object is deleted here: nothing may follow.
    static_cast<void>(definition->removeReportObject(this, false));
}

void RDFieldObject::reactToTypeChange(int32_t oldType, bool itemsChanged)
{
    // The field has already changed, so it reports the new type; the old one is known only from
    // the parameter.
    const int32_t newType = m_field->getValueType();
    const RDFieldObjectFormatServices* installed = services();
    if (RDFieldFormatInterface* format = getDesignFieldFormat(); installed && format) {
        // Starts as a failure so that incompatible types go straight to the defaults. A change
        // from number to currency is converted, one from number to text is not tried, and a failed
        // conversion ends at the defaults as well.
        uint32_t status = 1;
        if (isTypeChangeCompatible(oldType, newType))
            status = installed->convertFormatForTypeChange(*format, oldType, newType);
        if (status)
            static_cast<void>(installed->applyDefaults(*format, newType));
        if (m_field->isGroupNameField())
            format->makeCurrencySymbolsFloating();
    }
    // Converting or resetting may have altered the format, so its condition formulas are bound
    // again.
    static_cast<void>(bindFormulasToField(m_field));
    // When the items changed, update has just rebuilt the highlighting formulas, and discarding
    // here would throw that work away.
    if (!itemsChanged) {
        if (m_fontColour)
            m_fontColour->discardHighlightCode();
        if (installed)
            installed->discardBorderHighlightCode(getDesignAdornmentType());
    }
    fireChange(ContentsChangedCode);
}

bool RDFieldObject::isTypeChangeCompatible(int32_t oldType, int32_t newType)
{
    // Tells which changes are worth converting. Numbers and currency cross freely, as do texts and
    // memos. A date or a time may become a date-time and a date-time either of them, but a date
    // does not become a time.
    auto isNumeric = [](int32_t type) { return type >= 0 && type <= RDFieldDefinitionInterface::CurrencyType; };
    auto isText = [](int32_t type) {
        return type >= RDFieldDefinitionInterface::StringType && type <= RDFieldDefinitionInterface::PersistentMemoType;
    };
    if (isNumeric(oldType))
        return isNumeric(newType);
    if (isText(oldType))
        return isText(newType);
    if (oldType == RDFieldDefinitionInterface::DateType || oldType == RDFieldDefinitionInterface::TimeType)
        return newType == RDFieldDefinitionInterface::DateTimeType;
    if (oldType == RDFieldDefinitionInterface::DateTimeType)
        return newType == RDFieldDefinitionInterface::DateType || newType == RDFieldDefinitionInterface::TimeType;
    return false;
}

void RDFieldObject::applyGroupNameDefaults()
{
    const RDFieldObjectFormatServices* installed = services();
    RDFieldFormatInterface* format = getDesignFieldFormat();
    if (!m_field || !m_field->isGroupNameField() || !installed || !format)
        return;
    // The currency symbols are touched only once the defaults are in place; a failure leaves them
    // as they were.
    if (installed->applyDefaults(*format, m_field->getValueType()) == 0)
        format->makeCurrencySymbolsFloating();
}

uint32_t RDFieldObject::applyDefaultFieldFormat()
{
    const RDFieldObjectFormatServices* installed = services();
    RDFieldFormatInterface* format = getDesignFieldFormat();
    // A missing field, missing services and a missing format are all reported with the same
    // status.
    if (!m_field || !installed || !format)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = installed->applyDefaults(*format, m_field->getValueType()))
        return status;
    if (m_field->isGroupNameField())
        format->makeCurrencySymbolsFloating();
    // Comes after the defaults so that they cannot replace the percent setting.
    if (isPercentageRunningTotal())
        setPercentFormat(true);
    return 0;
}

uint32_t RDFieldObject::prepareFieldObject()
{
    RDFieldFormatInterface* format = getDesignFieldFormat();
    // Fields other than group names need no preparation and succeed unchanged. In contrast to
    // applyGroupNameDefaults, failures are passed on to the caller.
    if (!m_field || !m_field->isGroupNameField() || !format)
        return 0;
    const RDFieldObjectFormatServices* installed = services();
    if (!installed)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = installed->applyDefaults(*format, m_field->getValueType()))
        return status;
    format->makeCurrencySymbolsFloating();
    return 0;
}

namespace {

// A group name's fixed currency symbol of a numeric type floats.
void floatFixedCurrencySymbol(RDFieldFormatInterface& format, int32_t valueType)
{
    if (valueType < 0 || valueType > RDFieldDefinitionInterface::CurrencyType)
        return;
    // Currency and plain numbers keep separate symbol settings, and only the one for this type
    // changes. Type 7 alters the currency setting, types 0 to 6 the number setting, and a symbol
    // that is not fixed stays as it is.
    const bool currency = valueType == RDFieldDefinitionInterface::CurrencyType;
    if (format.getCurrencySymbolType(currency) == RDFieldFormatInterface::FixedCurrencySymbol)
        format.setCurrencySymbolType(currency, RDFieldFormatInterface::FloatingCurrencySymbol);
}

} // namespace

uint32_t RDFieldObject::resolveAfterLoad()
{
    if (m_field && m_field->isGroupNameField() && m_fieldFormat && m_fieldFormat->usesSystemDefaults()) {
        const int32_t type = m_field->getValueType();
        // While the stored format still waits for its values, only the group type is noted, and
        // initPendingTypeFormat completes it later. Otherwise the values are fetched at once.
        if (m_defaultsPending.load(std::memory_order_acquire)) {
            m_pendingGroupType = type;
        } else {
            const RDFieldObjectFormatServices* installed = services();
            if (!installed || installed->getOrInitTypeFormat(*m_fieldFormat, type) != 0)
                return ReportError(Status::MemoryFull);
            floatFixedCurrencySymbol(*m_fieldFormat, type);
        }
    }
    // A failure here does not make the load fail.
    static_cast<void>(rebuildHighlightFormulas());
    return 0;
}

void RDFieldObject::initPendingTypeFormat() const
{
    // One lock for the whole class: objects completing their formats on different threads take
    // turns.
    static std::mutex pending;
    std::lock_guard<std::mutex> lock(pending);
    // Another thread may have finished between the caller's test and the lock. A relaxed read is
    // enough, as the mutex already orders the two threads.
    if (!m_defaultsPending.load(std::memory_order_relaxed))
        return;
    // A format whose values cannot be had keeps those it was stored with.
    if (const RDFieldObjectFormatServices* installed = services(); installed && m_fieldFormat) {
        static_cast<void>(installed->initTypeFormatOfLocale(*m_fieldFormat, m_pendingType, m_pendingLocale));
        // The group type is completed as a second step, and its symbol is made floating only if
        // that worked.
        if (m_pendingGroupType != NoPendingType
            && installed->initTypeFormatOfLocale(*m_fieldFormat, m_pendingGroupType, m_pendingLocale) == 0)
            floatFixedCurrencySymbol(*m_fieldFormat, m_pendingGroupType);
    }
    // Cleared last, with release order, so a thread that reads false with acquire order sees the
    // completed format. It is cleared after a failure too, so the work is not tried again.
    m_defaultsPending.store(false, std::memory_order_release);
}

void RDFieldObject::defaultFieldFormatsChanged()
{
    const RDFieldObjectFormatServices* installed = services();
    RDFieldFormatInterface* format = getDesignFieldFormat();
    // A format that no longer follows the system defaults keeps its own settings.
    if (!m_field || !format || !installed || !format->usesSystemDefaults())
        return;
    static_cast<void>(installed->getOrInitTypeFormat(*format, m_field->getValueType()));
    if (getReportDefinition())
        fireChange(ContentsChangedCode);
}

// ---- kinds ----

bool RDFieldObject::getClassId(CLSID& classId) const
{
    classId = CLSID{0x6DC10654, 0x8206, 0x470C, {0xB6, 0xB9, 0x75, 0x14, 0x1B, 0x2D, 0xFB, 0xD5}};
    return true;
}

RDFieldObject::ProxyMaker RDFieldObject::setProxyMaker(ProxyMaker maker)
{
    return fieldObjectProxyMaker.set(maker);
}

CSProxy* RDFieldObject::createProxy()
{
    return fieldObjectProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}

bool RDFieldObject::isInGridSectionHeading() const
{
    const RDContainerRef* reference = getContainerRef();
    return reference && reference->isGridSectionHeadingContainer() != 0;
}

bool RDFieldObject::isInterpretedStringField() const
{
    return m_field && isStringOrMemo(m_field->getValueType()) && m_fieldFormat && m_fieldFormat->interpretsText();
}

bool RDFieldObject::supportsCanGrow() const
{
    return m_field && isStringOrMemo(m_field->getValueType());
}

bool RDFieldObject::canMove() const
{
    // An object in a grid section heading stays in place even where the base class would let it
    // move.
    return RDReportObject::canMove() && !isInGridSectionHeading();
}

void RDFieldObject::getBaseName(CSString& baseName) const
{
    if (isUse80BaseNamingConvention())
        baseName = u"Field";
    else
        baseName = fieldObjectBaseName(m_field);
}

CString RDFieldObject::fieldObjectBaseName(const RDFieldDefinition* field)
{
    if (!field)
        return CString(u"Field");
    CString source;
    if (const auto* groupName = dynamic_cast<const RDGroupNameFieldDefinition*>(field))
        source = groupName->getGroupNameDisplayForm();
    else if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field))
        source = summary->getSummaryShortName();
    else
        source = field->getShortName();
    CString name;
    for (int32_t i = 0; i < source.GetLength(); ++i) {
        const char16_t c = source[i];
        // The name must begin with a letter, after which digits are allowed as well. "2nd Qtr"
        // becomes "ndQtr" and "@Total 2" becomes "Total2".
        if (name.IsEmpty() ? IsCharAlphaW(c) : IsCharAlphaNumericW(c))
            name += c;
    }
    // A source without any letter leaves nothing, so the general name is used.
    return name.IsEmpty() ? CString(u"Field") : name;
}

bool RDFieldObject::getToolTipText(CString& text) const
{
    // A text from the base class takes precedence. The text built below is kept until the field is
    // set again or reports a change.
    if (RDReportObject::getToolTipText(text))
        return true;
    if (m_toolTipCache.IsEmpty() && m_field) {
        CString name;
        int32_t type = 0;
        static_cast<void>(m_field->getLongNameAndValueType(name, type));
        UINT id = 0;
        if (type >= 0 && type <= 6)
            id = 16703;
        else if (type == RDFieldDefinitionInterface::CurrencyType)
            id = 16702;
        else if (type == RDFieldDefinitionInterface::BooleanType)
            id = 16701;
        else if (type == RDFieldDefinitionInterface::DateType)
            id = 16700;
        else if (type == RDFieldDefinitionInterface::TimeType)
            id = 16699;
        else if (type == RDFieldDefinitionInterface::StringType)
            id = 16704;
        else if (type == RDFieldDefinitionInterface::TransientMemoType
            || type == RDFieldDefinitionInterface::PersistentMemoType)
            id = 16698;
        else if (type == RDFieldDefinitionInterface::DateTimeType)
            id = 17211;
        CString word;
        // A type outside the list above has no word, so its name is followed by empty parentheses.
        if (id)
            word.LoadString(id);
        m_toolTipCache = name + u" (" + word + u")";
    }
    text = m_toolTipCache;
    return true;
}

void RDFieldObject::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas) const
{
    RDReportObject::collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    // The visit covers the design formats, not the instance ones.
    if (m_fontColour)
        m_fontColour->visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (m_fieldFormat)
        m_fieldFormat->visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    VisitFieldDefinition(m_field, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

bool RDFieldObject::getBaseline(int32_t& offset) const
{
    // Measured with the design font, even while an instance format is in force. The offset is the
    // font's ascent.
    LogicalFont* font = m_fontColour ? m_fontColour->getFont() : nullptr;
    if (!font) {
        offset = NoPosition;
        return false;
    }
    offset = font->getAscent();
    return true;
}

void RDFieldObject::adjustExtent(int32_t& width, int32_t& height) const
{
    if (!m_field || !isStringOrMemo(m_field->getValueType()) || !m_fieldFormat)
        return;
    const int32_t indent = m_fieldFormat->getStringIndent();
    const RDReportObjectFormatInterface* objectFormat = getObjectFormat();
    // Any rotation makes the indent count against the height, otherwise against the width. An
    // indent of 300 widens an unrotated object of width 200 to 300 and leaves its height alone. An
    // extent that is already large enough is kept.
    int32_t& target = objectFormat && objectFormat->getRotationDegrees() != 0 ? height : width;
    if (target < indent)
        target = indent;
}
