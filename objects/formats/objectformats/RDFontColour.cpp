/*
 * Keeps a font, a text colour and the formulas that can alter them, and works out the values that
 * apply for one evaluation. The instance class holds the values and a counted use of the font; the
 * outer class adds formula slots with their defaults and two highlighting formulas built from
 * condition items. The evaluation writes its results into a separate instance and leaves the
 * design values alone. Defaults come from the colour and the font, so the font defaults are bound
 * again once a font has been read. The stored forms are sequential, so a reader must follow its
 * writer's field order.
 */
#include "objects/formats/objectformats/RDFontColour.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "objects/formats/shared/RDFormulaTable.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNCREATE(RDFontColourInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDFontColour, RDFontColourInstance)

namespace {

constexpr int32_t HighlightColourId = 69;
constexpr int32_t HighlightStyleId = 84;
constexpr uint32_t HighlightColourValueKind = 1;
constexpr uint32_t HighlightStyleValueKind = 34;
// Both limits are in twips, 20 to a point, so a size formula can give from 1 to 1638 points.
constexpr int32_t SmallestHeight = 20;
constexpr int32_t LargestHeight = 32760;
constexpr uint32_t PageMaskMarker = 0x8000000;
// Legacy data of exactly this version has a weight after the effects; for any other version the
// weight is derived from the effects.
constexpr uint16_t LegacyVersionWithWeight = 0x501;
constexpr uint32_t LegacyEffectBold = 0x1;

// Binds a default holding the bytes `bytesOf` gives as they stand (a
// formula result's form), made only for a slot that takes them.
template <typename BytesOf>
bool bindFontDefaultBytes(const RDFieldDefinition* formula, BytesOf&& bytesOf, RDFormatDefaultValue*& slot)
{
    if (!formula) {
        ReleaseDefaultValue(slot);
        return true;
    }
    // A default that is already bound stays as it is, and bytesOf is not called.
    if (slot)
        return true;
    RDFormatDefaultValue* value = RDFormatDefaultValue::makeCopy(bytesOf());
    if (!value)
        return false;
    // The slot takes its own reference here, which ReleaseDefaultValue gives back.
    value->addRef();
    slot = value;
    return true;
}

// Returns false without a font and then leaves the description as constructed. The writers below
// ignore the result and store those initial values.
bool describeFont(const LogicalFont* font, CSFontDescription& description)
{
    return font && font->getFontDescription(description);
}

void holdHighlightFormula(RDConditionFormula& slot, RDFormulaFieldDefinition* formula, CSObject* owner)
{
    // The slot must take its use first; releasing the creation use before that could end the
    // formula while it is still needed.
    HoldConditionFormula(slot, formula, owner);
    // The slot took its own use; the one the formula was made with goes.
    if (formula)
        formula->releaseUse();
}

} // namespace

// ---- the instance ----

RDFontColourInstance::RDFontColourInstance() = default;

// The font goes through setFont instead of the initializer list, so that its use is counted and
// the destructor's release has a match.
RDFontColourInstance::RDFontColourInstance(LogicalFont* font, uint32_t colour) : m_colour(colour)
{
    setFont(font);
}

// The use-counting base is constructed afresh, not copied: the holders of the other object do not
// hold this one. The font is shared, with a use of its own for the copy.
RDFontColourInstance::RDFontColourInstance(const RDFontColourInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other), m_colour(other.m_colour),
      m_changedByFormulas(other.m_changedByFormulas)
{
    setFont(other.m_font);
}

RDFontColourInstance& RDFontColourInstance::operator=(const RDFontColourInstance& other)
{
    if (this == &other)
        return *this;
    // The use-counting base is left out of the assignment, because whoever holds this object still
    // holds it after its values change.
    RDFormatOptionsBase::operator=(other);
    setFont(other.m_font);
    m_colour = other.m_colour;
    m_changedByFormulas = other.m_changedByFormulas;
    return *this;
}

RDFontColourInstance::~RDFontColourInstance()
{
    setFont(nullptr);
}

// The one place in this code that changes m_font, so that each font held has one use taken for it.
// Null is allowed and just drops the current font.
void RDFontColourInstance::setFont(LogicalFont* font)
{
    // Without this test, setting the same font again would release it before adding a use, and
    // could destroy it if this was the last holder.
    if (font == m_font)
        return;
    if (m_font)
        m_font->releaseUse();
    m_font = font;
    if (m_font)
        m_font->addUse();
}

int32_t RDFontColourInstance::getFontStyle() const
{
    if (!m_font)
        return Regular;
    // Any weight above 400 counts as bold, so 400 is regular while 500 and 700 are both bold.
    const bool bold = m_font->getWeight() >= 401;
    const bool italic = m_font->getItalic() != 0;
    return (bold ? Bold : Regular) | (italic ? Italic : Regular);
}

// Fonts are compared by description, not by address, so two font objects with equal descriptions
// match. Two formats without a font match as well, but one with a font differs from one without.
bool RDFontColourInstance::hasSameValues(const RDFontColourInstance& other) const
{
    if (m_colour != other.m_colour || m_changedByFormulas != other.m_changedByFormulas)
        return false;
    CSFontDescription mine;
    CSFontDescription theirs;
    const bool haveMine = describeFont(m_font, mine);
    const bool haveTheirs = describeFont(other.m_font, theirs);
    return haveMine == haveTheirs && (!haveMine || CSFontDescription::equals(mine, theirs));
}

// Holds the colour only. The font is a separate record, which the outer format writes after its
// own.
uint32_t RDFontColourInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeDword(m_colour))
        return status;
    return archive.endRecord();
}

uint32_t RDFontColourInstance::readInstanceRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint32_t colour = 0;
    if (uint32_t status = archive.readDword(colour))
        return status;
    setColour(colour);
    return archive.endRecordRead();
}

uint32_t RDFontColourInstance::writePageRecord(CSRecordArchive& archive) const
{
    // Without a font the record keeps its full layout, filled with the description's initial
    // values and a text height of 0.
    CSFontDescription description;
    describeFont(m_font, description);
    const int32_t textHeight = m_font ? m_font->getAscent() + m_font->getDescent() : 0;
    // On Windows a face name that starts with @ selects the font variant for vertical text.
    const bool vertical = description.faceName.GetLength() > 0 && description.faceName[0] == u'@';
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    uint32_t status = archive.writeDword(description.mask | PageMaskMarker);
    // The first failure sticks: once status is non-zero, the remaining lines pass it on without
    // writing.
    status = status ? status : archive.writeString(description.faceName);
    status = status ? status : archive.writeString(u"");
    status = status ? status : archive.writeByte(1);
    status = status ? status : archive.writeByte(static_cast<uint8_t>(description.pitchAndFamily));
    status = status ? status : archive.writeDword(description.faceValue);
    status = status ? status : archive.writePackedLong(description.size);
    status = status ? status : archive.writePackedLong(textHeight);
    status = status ? status : archive.writeDword(description.effects);
    status = status ? status : archive.writeDword(static_cast<uint32_t>(description.weight));
    status = status ? status : archive.writeDword(m_colour);
    status = status ? status : archive.writeByte(vertical ? 1 : 0);
    status = status ? status : archive.writeDword(m_changedByFormulas);
    return status ? status : archive.endRecord();
}

// The field order is that of readLegacyValues with a weight, which readOptionValues uses to read
// it back. A field added here must be added there at the same place.
uint32_t RDFontColourInstance::writeOptionValues(CSArchive& archive)
{
    CSFontDescription description;
    describeFont(m_font, description);
    uint32_t status = archive.writeStringSafe(description.faceName);
    // This empty text and the byte after it only hold places. The reader takes both and drops
    // them, so leaving one out would shift all the later fields.
    status = status ? status : archive.writeStringSafe(CString());
    status = status ? status : archive.writeByteSafe(1);
    status = status ? status : archive.writeByteSafe(static_cast<uint8_t>(description.pitchAndFamily));
    status = status ? status : archive.writeDwordSafe(description.faceValue);
    status = status ? status : archive.writeLongSafe(description.size);
    status = status ? status : archive.writeDwordSafe(description.mask);
    status = status ? status : archive.writeDwordSafe(description.effects);
    status = status ? status : archive.writeDwordSafe(static_cast<uint32_t>(description.weight));
    return status ? status : archive.writeDwordSafe(m_colour);
}

// Reads into a local description first, so a failure before the font is made leaves the format
// untouched; a failure at the colour leaves the new font with the old colour. A null manager still
// consumes all the fields, which keeps the archive in position, but the format ends up without a
// font.
uint32_t RDFontColourInstance::readLegacyValues(CSArchive& archive, bool withWeight, FontManager* manager)
{
    CSFontDescription description;
    CString ignoredText;
    uint8_t ignoredByte = 0;
    uint8_t pitchAndFamily = 0;
    uint32_t status = archive.readStringSafe(description.faceName);
    status = status ? status : archive.readStringSafe(ignoredText);
    status = status ? status : archive.readByteSafe(ignoredByte);
    status = status ? status : archive.readByteSafe(pitchAndFamily);
    status = status ? status : archive.readDwordSafe(description.faceValue);
    status = status ? status : archive.readLongSafe(description.size);
    status = status ? status : archive.readDwordSafe(description.mask);
    status = status ? status : archive.readDwordSafe(description.effects);
    uint32_t weight = 0;
    if (!status && withWeight)
        status = archive.readDwordSafe(weight);
    if (status)
        return status;
    description.pitchAndFamily = pitchAndFamily;
    // Without a stored weight the bold effect bit decides: effects 0x1 gives 700 and effects 0
    // gives 400. If the mask does not claim a weight, it stays 0.
    if (!withWeight && description.has(CSFontDescription::Weight))
        weight = (description.effects & LegacyEffectBold) ? 700 : 400;
    description.weight = static_cast<int32_t>(weight);
    // A description that makes no font leaves the format without one.
    setFont(manager ? manager->CreateFontFromDescription(description) : nullptr);
    uint32_t colour = 0;
    if ((status = archive.readDwordSafe(colour)))
        return status;
    setColour(colour);
    return 0;
}

uint32_t RDFontColourInstance::serialize(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(
            archive, [&] { return RDFormatOptionsBase::serialize(archive); }, LegacyVersionWithWeight, version))
        return status;
    RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    // Without a report definition the values are still read, only no font is made from them.
    return readLegacyValues(archive, version == LegacyVersionWithWeight,
        definition ? definition->getFontManagerForReading() : nullptr);
}

// ---- highlighting texts ----

const char16_t* GetHighlightFontStyleName(int32_t kind)
{
    // Null tells the caller that the item sets no style; that holds for 0 and for any kind above
    // 4.
    switch (kind) {
    case 1:
        return u"lmRegular";
    case 2:
        return u"lmItalic";
    case 3:
        return u"lmBold";
    case 4:
        return u"lmBoldItalic";
    default:
        return nullptr;
    }
}

// Chains the items into one formula text for each attribute, in which the first true condition
// wins. Two items with conditions p and q and colours X and Y give "if p then X else", "if q then
// Y else" and "DefaultAttribute;" on three lines. An item can add to both texts, to one or to
// neither.
void BuildHighlightFormulaTexts(const std::vector<FontHighlightingItem>& items, CString& colourText,
    CString& styleText)
{
    colourText.Empty();
    styleText.Empty();
    for (const FontHighlightingItem& item : items) {
        const CString prefix = CString(u"if ") + item.condition + CString(u" then ");
        uint16_t isDefault = 0;
        CString colour;
        ColourFormulaText(item.fontColour, isDefault, colour);
        // An item with the default colour is left out of the colour chain, so its condition does
        // not keep a later item from choosing the colour.
        if (!isDefault)
            colourText += prefix + colour + CString(u" else\n");
        if (const char16_t* word = GetHighlightFontStyleName(item.fontStyleKind))
            styleText += prefix + CString(word) + CString(u" else\n");
    }
    // Closes the last open else. A text that got no items stays empty, which tells
    // buildHighlightFormulas to make no formula.
    if (colourText.GetLength() != 0)
        colourText += CString(u"DefaultAttribute;");
    if (styleText.GetLength() != 0)
        styleText += CString(u"DefaultAttribute;");
}

// ---- the outer format ----

RDFontColour::RDFontColour() = default;

// The in_place tag passes font and colour on to the instance part. With owned set, the object
// deletes itself when its last use goes, so it must then come from new.
RDFontColour::RDFontColour(LogicalFont* font, uint32_t colour, bool owned)
    : RDFormulaListFormat(std::in_place, font, colour)
{
    setDeleteWhenUnused(owned);
}

RDFontColour::RDFontColour(const RDFontColour& other, bool owned)
    : RDUseCountedFormat(), RDFormulaListFormat(other)
{
    setDeleteWhenUnused(owned);
    // The formulas are taken over after the base copy, when the colour and font that their
    // defaults are made from are in place.
    attachDuplicatesOf(other);
}

void RDFontColour::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    auto* conditionFormula = dynamic_cast<RDFormulaFieldDefinition*>(formula);
    // The cast gives null both for no formula and for a field of another class. Only the second is
    // turned away; a null formula goes on to the typed overload.
    if (formula && !conditionFormula)
        return;
    setConditionFormula(conditionFormula, id);
}

RDFontColour& RDFontColour::operator=(const RDFontColour& other)
{
    RDFormulaListFormat::operator=(other);
    return *this;
}

// Twips to points with the fraction kept: a size of 210 gives 10.5. Without a font it is 0.
double RDFontColour::fontPoints() const
{
    return m_font ? m_font->getSize() / 20.0 : 0;
}

// Gives the slot's formula the value it falls back on. False means that the default could not be
// made, which the evaluation reports as memory full; a slot without a default counts as success.
bool RDFontColour::bindDefault(int32_t slot)
{
    RDConditionFormula& held = m_formulas[slot];
    // The colour needs no font, so it is handled before the font test.
    if (slot == ColourSlot)
        return BindDefaultNumber(held.formula, m_colour, held.defaultValue);
    // The font formulas read the font; without one they have no default.
    if (!m_font) {
        ReleaseDefaultValue(held.defaultValue);
        return true;
    }
    switch (slot) {
    case SizeSlot:
        return BindDefaultNumber(held.formula, fontPoints(), held.defaultValue);
    case StrikeOutSlot:
        return bindFontDefaultBytes(held.formula, [this] { return FormulaFlagBytes(m_font->getStrikeOut()); },
            held.defaultValue);
    case UnderlineSlot:
        return bindFontDefaultBytes(held.formula, [this] { return FormulaFlagBytes(m_font->getUnderline()); },
            held.defaultValue);
    case StyleSlot:
        return BindDefaultNumber(held.formula, getFontStyle(), held.defaultValue);
    // The default is the fixed DefaultFontName and not the font's own face. The evaluation takes
    // that name to mean that the face stays as designed.
    case NameSlot:
        return bindFontDefaultBytes(held.formula, [] { return FormulaStringBytes(CString(DefaultFontName)); },
            held.defaultValue);
    default:
        return true;
    }
}

void RDFontColour::setColour(uint32_t colour)
{
    RDFontColourInstance::setColour(colour);
    // The colour formula's default must follow the colour, or a formula that falls back on it
    // would give the old one.
    SetDefaultNumber(m_colour, m_formulas[ColourSlot].defaultValue);
}

void RDFontColour::buildHighlightFormulas(RDFieldManager* fields, const std::vector<FontHighlightingItem>& items,
    RDReportObject* owner)
{
    // The old formulas go first, so an empty item list simply removes the highlighting.
    clearHighlightFormulas();
    CString colourText;
    CString styleText;
    BuildHighlightFormulaTexts(items, colourText, styleText);
    RDFormulaFieldDefinition* formula = nullptr;
    // Colour and style are built independently. If a formula cannot be created its slot stays
    // empty, and the other one is still tried.
    if (colourText.GetLength() != 0
        && CreateConditionFormulaField(fields, colourText, HighlightColourValueKind, HighlightColourId, owner, formula)
            == 0) {
        RDConditionFormula& held = m_highlights[HighlightColour];
        holdHighlightFormula(held, formula, this);
        (void)AttachConditionFormula(held.formula, owner);
        (void)BindDefaultNumber(held.formula, m_colour, held.defaultValue);
    }
    // Cleared so that the style step cannot pick up the colour formula's pointer.
    formula = nullptr;
    if (styleText.GetLength() != 0
        && CreateConditionFormulaField(fields, styleText, HighlightStyleValueKind, HighlightStyleId, owner, formula)
            == 0) {
        RDConditionFormula& held = m_highlights[HighlightStyle];
        holdHighlightFormula(held, formula, this);
        (void)AttachConditionFormula(held.formula, owner);
        (void)BindDefaultNumber(held.formula, getFontStyle(), held.defaultValue);
    }
}

// Has three outcomes. With no context or no formulas, out is this object itself and no copy is
// made, so the caller must not treat it as a new one. On failure out is null and the status is
// returned. Otherwise out is a new instance with the results and the mask of what changed.
uint32_t RDFontColour::computeEffectiveFontColour(FormulaDataSource* context, RDFontColourInstance*& out,
    uint32_t a, uint32_t b, const ReportFonts& fonts)
{
    out = this;
    RDConditionFormula& highlightColour = m_highlights[HighlightColour];
    RDConditionFormula& highlightStyle = m_highlights[HighlightStyle];
    if (!context
        || (!anyFormulaPresent() && IsNullOrEmptyFormula(highlightColour.formula)
            && IsNullOrEmptyFormula(highlightStyle.formula)))
        return 0;
    out = nullptr;
    auto* instance = new (std::nothrow) RDFontColourInstance(*this);
    // The defaults must be bound before any formula runs, since each evaluation is handed its
    // slot's default. A failure of either step is reported as memory full.
    if (!instance || !bindPresentDefaults()) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }

    uint32_t colour = m_colour;
    // The size formula works in hundredths of a point: a font of 240 twips starts as 1200.
    double size = static_cast<double>(m_font ? m_font->getSize() / 20 : 0) * 100.0;
    uint16_t strikeOut = m_font ? m_font->getStrikeOut() : 0;
    uint16_t underline = m_font ? m_font->getUnderline() : 0;
    // Kept to tell later whether a formula really changed the style.
    const int32_t startingStyle = getFontStyle();
    uint32_t style = static_cast<uint32_t>(startingStyle);
    CString name(DefaultFontName);

    auto evaluate = [&](int32_t slot) -> uint32_t {
        RDConditionFormula& held = m_formulas[slot];
        // An empty slot leaves its working value at the design value set above.
        if (IsNullOrEmptyFormula(held.formula))
            return 0;
        switch (slot) {
        case ColourSlot:
            return evaluateAsDword(*held.formula, context, colour, held.defaultValue, a, b);
        case SizeSlot:
            return evaluateAsNumber(*held.formula, context, size, held.defaultValue, a, b);
        case StrikeOutSlot:
            return evaluateAsFlag(*held.formula, context, strikeOut, held.defaultValue, a, b);
        case UnderlineSlot:
            return evaluateAsFlag(*held.formula, context, underline, held.defaultValue, a, b);
        case StyleSlot:
            return evaluateAsDword(*held.formula, context, style, held.defaultValue, a, b);
        default:
            return evaluateAsString(*held.formula, context, name, held.defaultValue, a, b);
        }
    };
    uint32_t status = 0;
    for (int32_t slot = 0; !status && slot < FormulaCount; ++slot)
        status = evaluate(slot);
    // The highlighting formulas start from the working values.
    if (!status && !IsNullOrEmptyFormula(highlightColour.formula)) {
        // The highlighting default is set to the result of the ordinary formulas. If the colour
        // formula gave red and no item applies, the text stays red and does not return to the
        // design colour.
        SetDefaultNumber(colour, highlightColour.defaultValue);
        status = evaluateAsDword(*highlightColour.formula, context, colour, highlightColour.defaultValue, a, b);
    }
    if (!status && !IsNullOrEmptyFormula(highlightStyle.formula)) {
        SetDefaultNumber(style, highlightStyle.defaultValue);
        status = evaluateAsDword(*highlightStyle.formula, context, style, highlightStyle.defaultValue, a, b);
    }
    if (status) {
        DropUnusedFormat(instance);
        return status;
    }

    instance->setColour(colour);
    // Without a font manager or a design font the font results are dropped. The colour above still
    // counts.
    if (fonts.manager && m_font) {
        CSFontDescription changes;
        uint32_t pitchAndFamily = 0;
        // The face changes only if the name differs from the default and the face is installed;
        // otherwise the design face stays. The lookup is tested before the call because it may be
        // empty.
        if (name != CString(DefaultFontName) && fonts.findInstalledFace && fonts.findInstalledFace(name, pitchAndFamily)) {
            changes.mask |= CSFontDescription::Face;
            changes.faceName = name;
            changes.pitchAndFamily = pitchAndFamily;
        }
        // The size is overridden only if there is a size formula, so that a design size does not
        // go through the conversion and the limits.
        if (!IsNullOrEmptyFormula(m_formulas[SizeSlot].formula)) {
            // Back to twips: 1200 becomes 240. A result of 50 is half a point or 10 twips and is
            // raised to 20.
            const double twips = size / 100.0 * 20.0;
            const double kept = std::clamp(twips, double(SmallestHeight), double(LargestHeight));
            changes.mask |= CSFontDescription::Size;
            changes.size = static_cast<int32_t>(kept);
        }
        // Both mask bits are set even when the flags are 0. A mask bit without its effect bit
        // turns the effect off, so a false formula can remove a designed underline.
        changes.mask |= CSFontDescription::StrikeOut | CSFontDescription::Underline;
        if (strikeOut)
            changes.effects |= CSFontDescription::EffectStrikeOut;
        if (underline)
            changes.effects |= CSFontDescription::EffectUnderline;
        // A style above BoldItalic is ignored. An unchanged one is left out as well, so a design
        // weight such as 600 is not replaced by 700.
        if (style != static_cast<uint32_t>(startingStyle) && style <= BoldItalic) {
            changes.mask |= CSFontDescription::Italic | CSFontDescription::Weight;
            if (style & Italic)
                changes.effects |= CSFontDescription::EffectItalic;
            changes.weight = (style & Bold) ? 700 : 400;
        }
        // If no font can be made, the instance keeps the design font it was copied with.
        if (LogicalFont* font = fonts.manager->getFontWithOverrides(changes, *m_font))
            instance->setFont(font);
    }

    // The mask comes from comparing results, not from which formulas exist: a formula that returns
    // the design colour sets no bit.
    uint32_t changed = instance->getColour() != m_colour ? ColourChanged : 0;
    CSFontDescription designFont;
    CSFontDescription effectiveFont;
    const bool haveDesign = describeFont(m_font, designFont);
    const bool haveEffective = describeFont(instance->getFont(), effectiveFont);
    if (haveDesign != haveEffective || (haveDesign && !CSFontDescription::equals(designFont, effectiveFont)))
        changed |= FontChanged;
    // Replaces the mask that the instance copied from the design object.
    instance->m_changedByFormulas = changed;
    out = instance;
    return 0;
}

// Writes the formula record, then the font record if there is a font, then an empty closing
// record. readFontColour depends on this order.
uint32_t RDFontColour::store(CSRecordArchive& archive)
{
    if (uint32_t status = storeFormulaRecord(archive, RecordTag, 1, RDFontColourFormulaList::StorageOrder))
        return status;
    if (m_font) {
        if (uint32_t status = m_font->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(ClosingRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDFontColour::readFontColour(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // The colour is read before the formula references, so it is already in place when they
    // follow.
    if (uint32_t status = readInstanceRecord(archive))
        return status;
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        // An older record holds only the colour formula.
        if (slot > ColourSlot && archive.bytesLeftInRecord() == 0)
            break;
        if (uint32_t status = readFormulaReference(archive, slot))
            return status;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The font record is optional, so its tag is only peeked at. That leaves the record for
    // readFontRecord, or the closing record for the search below.
    bool fontNext = false;
    if (uint32_t status = archive.peekRecordTag(LogicalFont::RecordTag, fontNext))
        return status;
    if (fontNext) {
        RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
        FontManager* manager = definition ? definition->getFontManagerForReading() : nullptr;
        // A font record without a font manager fails the load, unlike the legacy form, which goes
        // on without a font.
        if (!manager)
            return ReportError(Status::NotSupported);
        LogicalFont* font = nullptr;
        if (uint32_t status = manager->readFontRecord(archive, font))
            return status;
        setFont(font);
        // The fonts now hold formulas' defaults that read them.
        for (int32_t slot = SizeSlot; slot < FormulaCount; ++slot)
            (void)bindDefault(slot);
    }
    // A separate variable, because findRecord takes the version by reference and the main record's
    // value should not be mixed with that of the closing record.
    uint16_t closingVersion = version;
    if (uint32_t status = archive.findRecord(ClosingRecordTag, closingVersion, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDFontColour::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDFontColourInstance::writeOptionValues(archive))
        return status;
    return writeFormulaValues(archive, RDFontColourFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDFontColour::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    RDReportDefinition* definition = fields ? fields->getReportDefinition() : nullptr;
    FontManager* manager = definition ? definition->getFontManagerForReading() : nullptr;
    // The weight is expected because writeOptionValues writes one. Without a field manager there
    // is no font manager either, and the format is left without a font.
    if (uint32_t status = readLegacyValues(archive, true, manager))
        return status;
    return readFormulaValues(archive, fields, RDFontColourFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDFontColour::loadLegacyValues(CSArchive& archive, RDFieldManagerInterface* fields)
{
    // If the interface is null or belongs to another class, the cast gives null and the values are
    // read without a field manager.
    return readOptionValues(archive, dynamic_cast<RDFieldManager*>(fields));
}

uint32_t RDFontColour::serialize(CSArchive& archive)
{
    if (uint32_t status = RDFontColourInstance::serialize(archive))
        return status;
    // The legacy form has a formula for the colour only. The count passed below must match the
    // length of this array.
    constexpr int32_t legacySlots[] = {ColourSlot};
    return readArchivedFormulas(archive, legacySlots, 1);
}

uint32_t loadFontColour(CSRecordArchive& archive, RDFontColour*& out)
{
    out = nullptr;
    auto* format = new (std::nothrow) RDFontColour;
    if (!format)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = format->readFontColour(archive)) {
        // Deleting the partly read format also gives back the use of a font it may already hold;
        // out stays null.
        delete format;
        return status;
    }
    out = format;
    return 0;
}
