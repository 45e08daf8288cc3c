/*
 * Changes a subreport object's format, name, reimport setting, on-demand options, captions and
 * caption font as one step. The constructor records the old and the new values and keeps a before
 * and an after copy of the caption font format, while a nested RDFormatObjectCommand handles
 * border and common options. perform, redo and undo each run the nested command, then apply one of
 * the two value sets, then announce the bounds. They rely on setup having accepted what the
 * constructor prepared.
 */
#include "commands/formats/RDFormatSubreportObjectCommand.h"

#include "commands/formats/FormatChangeRecords.h"
#include "commands/formats/FormatOptionMerges.h"
#include "commands/formats/FormatSnapshots.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeNameData.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDSubreportObject.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatSubreportObjectCommand, RDChangeObjectCommand)

namespace {

// With this colour the caption keeps the one it has after the font colour options are merged in.
constexpr uint32_t SubreportKeepColour = 0xFF000000;

RDFieldManager* subreportFieldManager(RDReportDefinition* definition)
{
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

} // namespace

RDFormatSubreportObjectCommand::RDFormatSubreportObjectCommand(RDReportDocument* document,
    RDSubreportObject* object, const RDReportObjectFormatInterface& formatOptions,
    const RDAdornmentTypeInterface& adornmentOptions, uint16_t onDemand, uint32_t doNotReimport,
    RDFieldDefinitionInterface* onDemandCaption, RDFieldDefinitionInterface* previewCaption, uint16_t option2,
    CSFontDescription font, uint32_t colour, const RDFontColourInterface& fontColourOptions, const CString& name)
    : RDChangeObjectCommand(document, NameId, object), m_fontColours(document)
{
    // Starts as a refusal and is replaced only by the last statement of the constructor, so each
    // early return below leaves a command that setup turns down.
    m_construction = ReportError(Status::NotSupported);
    if (!object)
        return;
    // Built now, while the object still has its old format, but set up only in perform. A failed
    // allocation is caught in setup.
    m_format.reset(new (std::nothrow) RDFormatObjectCommand(document, object, formatOptions, adornmentOptions));
    // Without a subreport document there is no old name or reimport setting to record; apply skips
    // both in that case too.
    if (RDReportDocument* subreport = object->getSubreportDocument()) {
        m_old.name = subreport->getSubreportName();
        m_old.doNotReimport = subreport->getReimportInfo().getManual();
    }
    m_old.onDemand = object->isOnDemand() ? 1 : 0;
    m_old.option2 = static_cast<uint16_t>(object->getSubreportOption2());
    // The captions are kept as stored images, not as pointers, so that apply can load new
    // definitions from them each time it runs.
    keepCaptions(m_old, object->getOnDemandCaptionFormula(), object->getPreviewCaptionFormula());
    m_new.name = name;
    m_new.onDemand = onDemand;
    m_new.option2 = option2;
    m_new.doNotReimport = doNotReimport;
    keepCaptions(m_new, onDemandCaption, previewCaption);

    RDFontColourInterface* caption = object->getCaptionFontColour();
    RDReportDefinition* definition = getReportDefinition();
    FontManager* fonts = definition ? definition->getFontManager() : nullptr;
    if (!caption || !fonts)
        return;
    // A caption saved without a font starts from the fields' new-object
    // font, so that such a subreport can still be formatted.
    const LogicalFont* base = caption->getFont();
    if (!base)
        base = NewObjectFonts::getFont(definition, NewObjectFonts::FieldKind);
    if (!base)
        return;
    std::unique_ptr<RDFieldFontColourInterface> after = MergeFontColourOptions(caption, fontColourOptions);
    // The requested font description is laid over the base font, so a base is needed even when the
    // caption has none of its own.
    LogicalFont* captionFont = fonts->getFontWithOverrides(font, *base);
    if (!after || !captionFont)
        return;
    after->setFont(captionFont);
    if (colour != SubreportKeepColour)
        after->setColour(colour);
    // Merging the caption's format with itself gives a separate copy of its present state, which
    // undo restores.
    std::unique_ptr<RDFieldFontColourInterface> before = MergeFontColourOptions(caption, *caption);
    m_construction = captureFormatCopies(m_fontColours, before.get(), after.get());
}

RDFormatSubreportObjectCommand::~RDFormatSubreportObjectCommand() = default;

// Slot 0 holds the on-demand caption and slot 1 the preview caption; apply reads them back in this
// order. A null formula stores nothing, and its slot stays without bytes.
void RDFormatSubreportObjectCommand::keepCaptions(Values& values, RDFieldDefinitionInterface* onDemand,
    RDFieldDefinitionInterface* preview)
{
    RDFieldDefinitionInterface* formulas[] = {onDemand, preview};
    for (size_t i = 0; i < values.captions.size(); ++i) {
        if (const auto* formula = dynamic_cast<const RDFieldDefinition*>(formulas[i]))
            (void)storeFieldDefinitionImage(formula, values.captions[i]);
    }
}

uint32_t RDFormatSubreportObjectCommand::setup()
{
    // Reports what the constructor found. The nested command is not set up here, so nothing in the
    // report has changed yet.
    if (m_construction != Status::Ok)
        return m_construction;
    if (!m_format)
        return ReportError(Status::MemoryFull);
    return getTargetObject() ? Status::Ok : ReportError(Status::NotSupported);
}

// Writes one value set to the object. `after` chooses the matching caption font copy, so it must
// be true with m_new and false with m_old.
uint32_t RDFormatSubreportObjectCommand::apply(const Values& values, bool after)
{
    auto* object = dynamic_cast<RDSubreportObject*>(getTargetObject());
    if (!object)
        return ReportError(Status::NotSupported);
    RDReportDocument* subreport = object->getSubreportDocument();
    // The name is set and announced only when it differs, so redoing or undoing a step that kept
    // the name sends no name hint.
    if (subreport && subreport->getSubreportName() != values.name) {
        subreport->setSubreportName(values.name);
        RDChangeNameData record(object, values.name);
        getDocument()->fireChange(nullptr, SubreportNameHint, &record);
    }
    if (subreport)
        subreport->getReimportInfo().setManual(values.doNotReimport);
    // Any non-zero value turns the option on; the old state was recorded as 1 or 0.
    object->setOnDemand(values.onDemand != 0);
    object->setSubreportOption2(values.option2);
    RDFieldManager* fields = subreportFieldManager(getReportDefinition());
    RDFieldDefinition* captions[2] = {nullptr, nullptr};
    for (size_t i = 0; i < values.captions.size(); ++i) {
        // A slot without bytes leaves its pointer null, and the setters below then receive null
        // for that caption.
        if (!values.captions[i].bytes)
            continue;
        // By now the name and the options are already written, which is why perform puts the old
        // values back when apply fails.
        if (uint32_t status = loadFieldDefinitionImage(values.captions[i], fields, captions[i]))
            return status;
    }
    object->setOnDemandCaptionFormula(captions[0]);
    object->setPreviewCaptionFormula(captions[1]);
    // A new format object is made for each call, because release() below gives it away to the
    // subreport object.
    auto fontColour = recreatedFormat<RDFontColourInterface>(
        after ? m_fontColours.createAfterFormat() : m_fontColours.createBeforeFormat());
    if (!fontColour)
        return ReportError(Status::MemoryFull);
    object->setCaptionFontColour(fontColour.release());
    return Status::Ok;
}

uint32_t RDFormatSubreportObjectCommand::perform()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // Bounds and blocked state are read before anything changes, since the announcement at the end
    // needs the earlier ones.
    const RECT outer = object->getOuterBounds();
    const uint16_t blocked = isObjectChangeBlocked(*object);
    uint32_t status = m_format->setup();
    if (status == Status::Ok)
        status = m_format->perform();
    // Returning here needs no call of apply with the old values, as none of the new ones has been
    // written.
    if (status != Status::Ok)
        return status;
    if (uint32_t applied = apply(m_new, true)) {
        // What the command changed goes back as it was.
        (void)apply(m_old, false);
        (void)m_format->undo();
        return applied;
    }
    fireObjectBoundsChange(getDocument(), getTargetObject(), outer, blocked);
    return Status::Ok;
}

// Like perform, but the nested command was set up there and is only redone here.
uint32_t RDFormatSubreportObjectCommand::redo()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    const RECT outer = object->getOuterBounds();
    const uint16_t blocked = isObjectChangeBlocked(*object);
    if (uint32_t status = m_format->redo())
        return status;
    if (uint32_t status = apply(m_new, true))
        return status;
    fireObjectBoundsChange(getDocument(), getTargetObject(), outer, blocked);
    return Status::Ok;
}

uint32_t RDFormatSubreportObjectCommand::undo()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    const RECT outer = object->getOuterBounds();
    const uint16_t blocked = isObjectChangeBlocked(*object);
    // If the nested undo fails, the subreport's own values stay as they are and no bounds change
    // is announced.
    if (uint32_t status = m_format->undo())
        return status;
    if (uint32_t status = apply(m_old, false))
        return status;
    fireObjectBoundsChange(getDocument(), getTargetObject(), outer, blocked);
    return Status::Ok;
}
