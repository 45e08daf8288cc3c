/*
 * Formats a selection of field objects as one step, limited to the sub-formats that fit the values
 * they show. Setup finds the common kind of value, refuses a selection that has none to offer, and
 * trims the set mask of the field-format options before it makes the children. That order matters,
 * since each child is built from the trimmed options. The copies made by the constructor are
 * dropped at the end, so setup can do its work just once.
 */
#include "commands/formats/RDFormatMultipleFieldObjectCommand.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDFormatFieldObjectCommand.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatMultipleFieldObjectCommand, RDMultipleCommandSetupPerformTogetherCommand)

namespace {

using Kinds = RDFormatMultipleFieldObjectCommand;
using Bits = RDFieldFormatInstance;

// Every kind takes the common and string sub-formats: a value of any kind
// is shown as text.
constexpr uint32_t TextBits = Bits::CommonBit | Bits::StringBit;

struct KindMask {
    int32_t kind;
    uint32_t mask;
};

// A kind without a row here gets mask 0 from FieldFormatMaskOf, so a new kind needs a row or none
// of its field-format options will apply.
constexpr KindMask KindMasks[] = {
    {Kinds::NumberKind, TextBits | Bits::NumericBit | Bits::CurrencyBit},
    {Kinds::StringKind, TextBits},
    {Kinds::DateKind, TextBits | Bits::DateBit},
    {Kinds::TimeKind, TextBits | Bits::TimeBit},
    {Kinds::DateTimeKind, TextBits | Bits::TimeBit | Bits::DateBit | Bits::DateTimeBit},
    {Kinds::BooleanKind, TextBits | Bits::BooleanBit},
    {Kinds::MixedKind, TextBits},
};

} // namespace

RDFormatMultipleFieldObjectCommand::RDFormatMultipleFieldObjectCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects, const RDReportObjectFormatInterface& formatOptions,
    const RDAdornmentTypeInterface& adornmentOptions, const RDFieldFormatInterface& fieldFormatOptions,
    const RDFontColourInterface& fontColourOptions, const CSFontDescription& font, uint32_t colour,
    const RDReportPartBookmark* bookmark)
    : RDMultipleCommandSetupPerformTogetherCommand(document, RDFormatObjectCommand::NameId), m_objects(objects),
      m_font(font), m_colour(colour), m_formatOptions(CopyObjectFormatOptions(formatOptions)),
      m_adornmentOptions(CopyAdornmentOptions(adornmentOptions)),
      m_fieldFormatOptions(CopyFieldFormatOptions(fieldFormatOptions)),
      m_fontColourOptions(CopyFontColourOptions(fontColourOptions)), m_bookmark(CopyBookmark(bookmark))
{
}

RDFormatMultipleFieldObjectCommand::~RDFormatMultipleFieldObjectCommand() = default;

int32_t RDFormatMultipleFieldObjectCommand::ValueKindOf(int32_t valueType)
{
    using Types = RDFieldDefinitionInterface;
    // Relies on each type from 0 up to CurrencyType being numeric; a type added within that range
    // would count as a number.
    if (valueType >= 0 && valueType <= Types::CurrencyType)
        return NumberKind;
    switch (valueType) {
    case Types::BooleanType:
        return BooleanKind;
    case Types::DateType:
        return DateKind;
    case Types::TimeType:
        return TimeKind;
    case Types::StringType:
    case Types::TransientMemoType:
    case Types::PersistentMemoType:
        return StringKind;
    case Types::DateTimeType:
        return DateTimeKind;
    default:
        return UnsupportedKind;
    }
}

uint32_t RDFormatMultipleFieldObjectCommand::FieldFormatMaskOf(int32_t kind)
{
    for (const KindMask& entry : KindMasks) {
        if (entry.kind == kind)
            return entry.mask;
    }
    return 0;
}

// Folds the kinds of all objects into one. An object that is no field object, or has no field,
// ends the search at once and so outranks an unsupported kind, which in turn outranks a mixed one.
int32_t RDFormatMultipleFieldObjectCommand::getCommonValueKind() const
{
    int32_t common = -1;
    bool unsupported = false;
    for (RDReportObject* object : m_objects) {
        const auto* fieldObject = dynamic_cast<const RDFieldObject*>(object);
        const RDFieldDefinition* field = fieldObject ? fieldObject->getField() : nullptr;
        if (!field)
            return NotAllFieldsKind;
        const int32_t kind = ValueKindOf(field->getValueType());
        unsupported = unsupported || kind == UnsupportedKind;
        // -1 stands for no kind seen yet. Once mixed, the result stays mixed, because ValueKindOf
        // never answers MixedKind: number, string, string goes NumberKind, MixedKind, MixedKind.
        common = common == -1 || common == kind ? kind : MixedKind;
    }
    if (unsupported)
        return UnsupportedKind;
    // An empty selection has nothing to tell its kind by.
    return common == -1 ? MixedKind : common;
}

// Sub-formats the options do not carry stay out: setting their bits would
// apply values the caller never meant.
void RDFormatMultipleFieldObjectCommand::setFieldFormatMask(int32_t kind)
{
    // Only ever removes bits: options that carry the string and date sub-formats keep just the
    // string one for NumberKind. Once setup has dropped the options this does nothing.
    if (m_fieldFormatOptions)
        m_fieldFormatOptions->setSetMask(m_fieldFormatOptions->getSetMask() & FieldFormatMaskOf(kind));
}

uint32_t RDFormatMultipleFieldObjectCommand::setup()
{
    uint32_t status = m_formatOptions && m_adornmentOptions && m_fieldFormatOptions && m_fontColourOptions
        ? Status::Ok
        : ReportError(Status::MemoryFull);
    if (status == Status::Ok) {
        // An empty selection counts as MixedKind and so passes this check.
        const int32_t kind = getCommonValueKind();
        if (kind == UnsupportedKind || kind == NotAllFieldsKind)
            status = ReportError(Status::NotSupported);
        else
            setFieldFormatMask(kind);
    }
    // Children are made only after all checks have passed; on a refusal the else branch makes sure
    // none is left.
    if (status == Status::Ok)
        status = AddChildPerObject(*this, m_objects, [this](RDReportObject& object, CSCommand*& child) {
            auto* field = dynamic_cast<RDFieldObject*>(&object);
            if (!field)
                return ReportError(Status::NotSupported);
            std::unique_ptr<RDFieldFontColourInterface> fontColour;
            // Made anew for each object, because the description is applied over that object's own
            // font. Any status other than 0 is a failure and goes back as it is.
            if (uint32_t made = MakeObjectFontColour(*field, m_fontColourOptions.get(), m_font, m_colour, fontColour))
                return made;
            // The font and colour format dies when the lambda returns; the child copies its
            // options, so it does not depend on it.
            child = new (std::nothrow) RDFormatFieldObjectCommand(getDocument(), field, *m_formatOptions,
                *m_adornmentOptions, *m_fieldFormatOptions, *fontColour, m_bookmark.get());
            return child ? Status::Ok : ReportError(Status::MemoryFull);
        });
    else
        deleteCommands();
    // Done on each path, refusals included; getFieldFormatOptions answers null from here on.
    m_objects.clear();
    m_formatOptions.reset();
    m_adornmentOptions.reset();
    m_fieldFormatOptions.reset();
    m_fontColourOptions.reset();
    m_bookmark.reset();
    return status;
}
