// The stored forms of text objects: records 165 and 166, the legacy form,
// the clipboard form, the definition export, and the reading of record 165
// that turns into a field heading.
#include "objects/text/RDFieldHeadingObject.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextLayout.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

namespace {

// The memory archive a text object is stored into to become a heading.
constexpr uint32_t ConversionGrowth = 1024;
constexpr uint16_t ConversionVersion = 0x550;

// A new text definition read by `read`; attached to the object only when
// the whole read succeeds.
template <typename Read> uint32_t readNewDefinition(RDTextObject& object, Read&& read)
{
    auto* definition = new (std::nothrow) RDTextDefinition;
    if (!definition)
        return ReportError(Status::MemoryFull);
    // The local use keeps the definition alive through the read and is dropped on both ways out.
    // On success the object must be given the definition before this use is released.
    definition->addUse();
    if (uint32_t status = read(*definition)) {
        definition->release();
        return status;
    }
    object.setTextDefinition(definition);
    definition->release();
    return 0;
}

// A new definition of `count` paragraphs, each read by `readOne` and
// handed to `afterEach` once it is in.
template <typename ReadOne, typename AfterEach>
uint32_t readNewParagraphs(RDTextObject& object, uint16_t count, ReadOne&& readOne, AfterEach&& afterEach)
{
    return readNewDefinition(object, [&](RDTextDefinition& definition) {
        // The definition is not yet the object's own while this loop runs, so callbacks must work
        // on the paragraph they are handed and not look it up through getParagraph. With a count
        // of 0 an empty definition is still attached.
        for (uint16_t i = 0; i < count; ++i) {
            std::unique_ptr<RDParagraph> paragraph(new (std::nothrow) RDParagraph);
            if (!paragraph)
                return ReportError(Status::MemoryFull);
            if (uint32_t status = readOne(*paragraph))
                return status;
            // A refused insertion leaves the paragraph with the unique_ptr, which frees it.
            // Ownership is let go only once the definition has it.
            if (!definition.insertParagraph(paragraph.get(), -1))
                return ReportError(Status::MemoryFull);
            afterEach(*paragraph.release());
        }
        return uint32_t{0};
    });
}

// Steps over a record whose contents are of no interest. The version and length that findRecord
// fills in are dropped, and the record is closed unread.
uint32_t findAndClose(CSRecordArchive& archive, uint16_t tag, uint16_t stopTag)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(tag, version, stopTag, length))
        return status;
    return archive.endRecordRead();
}

} // namespace

// Writes the text record, then the content, then an empty end record, which is the sequence
// loadRecord expects. The check for an installed maker comes first so that a refusal leaves
// nothing half written in the archive.
uint32_t RDTextObject::store(CSRecordArchive& archive)
{
    if (!RDReportObjectKinds::makerForRecord(RecordTag))
        return ReportError(Status::NotSupported);
    if (uint32_t status = storeRecord(archive))
        return status;
    if (uint32_t status = storeContent(archive))
        return status;
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDTextObject::storeContent(CSRecordArchive& archive)
{
    if (uint32_t status = storePlacement(archive))
        return status;
    // The paragraphs carry no count of their own here. The reader relies on the count that
    // storeRecord put into the text record, so both must see the same paragraphs.
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        if (uint32_t status = getParagraph(p)->store(archive))
            return status;
    return storeTrailingRecords(archive);
}

uint32_t RDTextObject::loadContent(CSRecordArchive& archive, RDSection* section)
{
    if (uint32_t status = loadPlacement(archive, section))
        return status;
    // m_pendingParagraphs was set by readRecord, which therefore has to run before this. The
    // placement lies ahead of the paragraphs and must be read first.
    return readParagraphs(archive, m_pendingParagraphs);
}

// The order and width of these fields are matched one by one by readRecord. A new field can only
// go at the end, where the reader can tell from the bytes left whether it is there.
uint32_t RDTextObject::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = RDReportObject::storeRecord(archive))
        return status;
    // A filler that readRecord reads into a local and drops. It has to stay, since every later
    // field would shift without it.
    if (uint32_t status = archive.writeShort(0))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_suppressIfDuplicated)))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_suppressBlankLines)))
        return status;
    if (uint32_t status = archive.writeWord(m_maxNumberOfLines))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(getParagraphCount())))
        return status;
    if (uint32_t status = archive.writeDword(m_reserved))
        return status;
    // Written from what the object says of itself, not from m_headingFlag, which only holds what
    // the last read found.
    if (uint32_t status = archive.writeShort(isFieldHeadingRecord() ? 1 : 0))
        return status;
    return archive.endRecord();
}

uint32_t RDTextObject::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = RDReportObject::readRecord(archive))
        return status;
    int16_t reserved = 0;
    int16_t word = 0;
    if (uint32_t status = archive.readShort(reserved))
        return status;
    if (uint32_t status = archive.readShort(word))
        return status;
    // Any value but zero counts as set and is brought down to 1, so a stored -1 becomes 1 and is
    // saved as 1 the next time.
    m_suppressIfDuplicated = word ? 1 : 0;
    if (uint32_t status = archive.readShort(word))
        return status;
    m_suppressBlankLines = word ? 1 : 0;
    if (uint32_t status = archive.readWord(m_maxNumberOfLines))
        return status;
    if (uint32_t status = archive.readWord(m_pendingParagraphs))
        return status;
    // The last two fields may be absent from a shorter record. Clearing them first makes an absent
    // field read as 0 and not keep a value from before; a heading flag of 0 makes loadRecord
    // expect no heading record.
    m_reserved = 0;
    m_headingFlag = 0;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readDword(m_reserved))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readShort(m_headingFlag))
            return status;
    }
    return 0;
}

// Finds and opens the record itself, unlike loadRecord, which expects its caller to have read the
// header. Only the record is read: the paragraphs still wait, their number left in
// m_pendingParagraphs.
uint32_t RDTextObject::loadTextRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readRecord(archive))
        return status;
    return archive.endRecordRead();
}

bool RDTextObject::holdsTotalPageCount(const RDParagraph& paragraph)
{
    for (int32_t e = 0; e < paragraph.getElementCount(); ++e) {
        const RDParagraphElement* element = paragraph.getElement(e);
        if (!element->isFieldElement())
            continue;
        // The cast is sound only because elements that are not fields were passed over just above.
        // A field element can lack a definition and then counts as no match.
        const RDFieldDefinition* field = static_cast<const RDFieldElement*>(element)->getFieldDefinition();
        if (field && field->isSpecialVarField()
            && static_cast<const RDSpecialVarFieldDefinition*>(field)->getSpecialKind()
                == RDSpecialVarFieldDefinition::TotalPageCount)
            return true;
    }
    return false;
}

void RDTextObject::stopGrowingForTotalPageCount(const RDParagraph& paragraph)
{
    // Older files could not grow a text that waits for the page count.
    auto* format = dynamic_cast<RDReportObjectFormat*>(getDesignObjectFormat());
    // The cast gives null for a missing format or one of another class, and the text is then left
    // alone. The paragraph is searched last, and only when the text can grow at all.
    if (format && isGrowable() && holdsTotalPageCount(paragraph))
        format->setCanGrowFlag(0);
}

uint32_t RDTextObject::readParagraphs(CSRecordArchive& archive, uint16_t count)
{
    const RDReportDocument* document = RecordFormat::reportDocument(archive);
    // Covers every version up to and including 8.0: 7.5 and 8.0 count as older, 8.1 and 9.0 do
    // not. An archive without a report document is treated as newer, so growth is kept.
    const bool upToVersion8 = document
        && (document->getVersionMajor() < 8 || (document->getVersionMajor() == 8 && document->getVersionMinor() == 0));
    return readNewParagraphs(
        *this, count, [&](RDParagraph& paragraph) { return paragraph.loadRecord(archive); },
        [&](RDParagraph& paragraph) {
            if (upToVersion8)
                stopGrowingForTotalPageCount(paragraph);
        });
}

// The caller must already have read the record's header. On success `heading` is null for a plain
// text, or a new object the caller owns; on failure it is null. The order read is the text record,
// the content, the heading record if flagged, then the end record.
uint32_t RDTextObject::loadRecord(CSRecordArchive& archive, RDSection* section, RDFieldHeadingObject*& heading)
{
    heading = nullptr;
    if (uint32_t status = readRecord(archive))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = loadContent(archive, section))
        return status;
    if (m_headingFlag) {
        // Until the heading record is read the unique_ptr owns the heading, so an early return
        // frees it and `heading` stays null.
        std::unique_ptr<RDFieldHeadingObject> made(new (std::nothrow) RDFieldHeadingObject);
        if (!made)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = made->readFieldHeadingRecord(archive))
            return status;
        heading = made.release();
    }
    // By now the heading is held by the bare out parameter alone, so a failure here has to delete
    // it by hand.
    if (uint32_t status = findAndClose(archive, EndRecordTag, RecordFormat::StopTag)) {
        delete heading;
        heading = nullptr;
        return status;
    }
    return 0;
}

uint32_t RDTextObject::serialize(CSArchive& archive)
{
    if (uint32_t status = RDReportObject::serialize(archive))
        return status;
    return loadLegacyText(archive);
}

// Reads the version, the definition, then the options. Unlike the record form, the paragraphs come
// before the flags, and the definition reads them itself.
uint32_t RDTextObject::loadLegacyText(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive, LegacyVersionWithOptions, version))
        return status;
    if (uint32_t status = readNewDefinition(*this, [&](RDTextDefinition& definition) {
            return definition.serialize(archive);
        }))
        return status;
    // Runs for every legacy text without asking the document's version. It waits until the
    // definition is attached, because getParagraph looks in the object's own text.
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        stopGrowingForTotalPageCount(*getParagraph(p));
    int16_t reserved = 0;
    int16_t suppress = 0;
    if (uint32_t status = archive.readShortSafe(reserved))
        return status;
    if (uint32_t status = archive.readShortSafe(suppress))
        return status;
    m_suppressIfDuplicated = suppress ? 1 : 0;
    // In any other version the two options are not in the stream. Reading them would eat the data
    // that follows, so the members keep the values they had.
    if (version == LegacyVersionWithOptions) {
        int16_t blank = 0;
        if (uint32_t status = archive.readShortSafe(blank))
            return status;
        m_suppressBlankLines = blank ? 1 : 0;
        if (uint32_t status = archive.readWordSafe(m_maxNumberOfLines))
            return status;
    }
    return 0;
}

// Writes the form that loadLegacyForPaste reads: four words, the paragraphs, then the reserved
// value. It is not the form of loadLegacyText, which begins with a version and has the paragraphs
// ahead of the options.
uint32_t RDTextObject::storeLegacy(CSArchive& archive)
{
    if (uint32_t status = RDReportObject::storeLegacy(archive))
        return status;
    for (uint16_t word : {m_suppressIfDuplicated, m_suppressBlankLines, m_maxNumberOfLines,
             static_cast<uint16_t>(getParagraphCount())})
        if (uint32_t status = archive.writeWordSafe(word))
            return status;
    for (int32_t p = 0; p < getParagraphCount(); ++p)
        if (uint32_t status = getParagraph(p)->storeCopy(archive))
            return status;
    return archive.writeDwordSafe(m_reserved);
}

uint32_t RDTextObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    if (uint32_t status = RDReportObject::loadLegacyForPaste(archive, source, section))
        return status;
    // The words arrive as suppress if duplicated, suppress blank lines, maximum lines and
    // paragraph count. All four are read before any is stored, so a short stream leaves these
    // members unchanged.
    uint16_t words[4] = {};
    for (uint16_t& word : words)
        if (uint32_t status = archive.readWordSafe(word))
            return status;
    m_suppressIfDuplicated = words[0] ? 1 : 0;
    m_suppressBlankLines = words[1] ? 1 : 0;
    m_maxNumberOfLines = words[2];
    // Each paragraph is read with loadCopy, the counterpart of storeCopy. Nothing is done after
    // each one, so a pasted text with a total page count keeps its growth.
    if (uint32_t status = readNewParagraphs(
            *this, words[3], [&](RDParagraph& paragraph) { return paragraph.loadCopy(archive, section); },
            [](RDParagraph&) {}))
        return status;
    return archive.readDwordSafe(m_reserved);
}

uint32_t RDTextObject::writeLayout(CSRecordArchive& archive) const
{
    return writeEncapsulatedDefinition(archive, nullptr);
}

uint32_t RDTextObject::writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer* fonts) const
{
    // Naming the object and laying it out for the export change caches,
    // not the definition.
    auto* self = const_cast<RDTextObject*>(this);
    // Decides both the tag and the shape. A text with embedded fields is a single record of base
    // layout, formula text and name; one without goes on with its laid out lines and is followed
    // by an empty end record.
    const bool withFields = hasEmbeddedFields();
    if (uint32_t status = archive.beginRecord(withFields ? ExportFieldTextTag : ExportTextTag, ExportVersion, 2))
        return status;
    if (uint32_t status = RDReportObject::writeLayout(archive))
        return status;
    CString formulaText;
    static_cast<void>(getFormulaText(formulaText));
    if (uint32_t status = archive.writeString(formulaText))
        return status;
    if (uint32_t status = archive.writeString(self->getName()))
        return status;
    if (withFields)
        return archive.endRecord();

    if (uint32_t status = useExportLayout([&](RDTextRenderer& renderer) {
            return fonts ? renderer.writeForExport(archive, *fonts) : renderer.writeForExport(archive);
        }))
        return status;
    if (uint32_t ended = archive.endRecord())
        return ended;
    if (uint32_t begun = archive.beginRecord(ExportEndTag, ExportVersion, 0))
        return begun;
    return archive.endRecord();
}

uint32_t RDTextObject::addPageModelLines(
    std::vector<exportlibs::EpfLayoutLine>& lines, RDFontColourIndexer& fonts) const
{
    return useExportLayout([&](RDTextRenderer& renderer) { return renderer.addPageModelLines(lines, fonts); });
}

// Lends `use` a renderer over a layout fit for export, then puts the earlier layout back, whatever
// the result. The renderer lives only for the call, so `use` must not keep it.
uint32_t RDTextObject::useExportLayout(const std::function<uint32_t(RDTextRenderer&)>& use) const
{
    // Laying the text out for the export changes caches, not the
    // definition.
    auto* self = const_cast<RDTextObject*>(this);
    RDTextLayout* held = m_layout;
    // The extra reference keeps the present layout alive while updateLayout may replace it, so
    // that the very same one can be restored below.
    if (held)
        held->addReference();
    const RDReportObjectFormatInterface* format = getObjectFormat();
    // A text that cannot grow, or has no format, is always laid out anew. A growing one keeps its
    // layout if that has 0 fitted lines, and is laid out again otherwise.
    if (!format || !format->canGrow())
        static_cast<void>(self->updateLayout(true));
    else if (!m_layout || m_layout->getFittedLines() != 0)
        static_cast<void>(self->updateLayout(false));
    uint32_t status = 0;
    // The results of updateLayout are ignored above; what counts is whether a layout exists now.
    if (!m_layout) {
        status = ReportError(Status::NoTextLayout);
    } else {
        // The renderer is destroyed at the end of this block, before replaceLayout takes away the
        // layout it was built on.
        std::unique_ptr<RDTextRenderer> renderer(CreateTextRenderer(m_layout, nullptr, m_layout->getFittedLines(), 0xFFFFFFFF));
        status = renderer ? use(*renderer) : ReportError(Status::MemoryFull);
    }
    self->replaceLayout(held);
    return status;
}

// Gives the caller either the text object or the heading made from it, in `out`, which stays null
// on failure. A heading takes over the text's content by way of a memory archive.
uint32_t CreateTextObjectFromRecord(CSRecordArchive& archive, RDSection* section, RDReportObject*& out)
{
    out = nullptr;
    std::unique_ptr<RDTextObject> text(new (std::nothrow) RDTextObject);
    if (!text)
        return ReportError(Status::MemoryFull);
    RDFieldHeadingObject* read = nullptr;
    if (uint32_t status = text->loadRecord(archive, section, read))
        return status;
    std::unique_ptr<RDFieldHeadingObject> heading(read);
    if (!heading) {
        out = text.release();
        return 0;
    }
    if (!section || !section->getReportDefinition())
        return ReportError(Status::NotSupported);
    // The text object is stored and read back as the heading, which keeps
    // the name its own record gave it.
    auto* file = new (std::nothrow) CSMemFile(ConversionGrowth);
    if (!file)
        return ReportError(Status::MemoryFull);
    CSRecordArchive memory(file, ConversionVersion, 0);
    // Reading paragraphs back asks the archive for its report document to judge the version, so
    // the memory archive needs the same document as the first one.
    memory.setDocument(archive.getDocument());
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    // The order matters: everything must be stored and flushed before the rewind, and reading the
    // header leaves the archive where loadRecord expects it. The first failure stops the chain.
    if (text->store(memory) || memory.flush() || memory.rewind() || memory.readRecordHeader(tag, version, length)
        || tag != RDTextObject::RecordTag) {
        // The conversion could not be had: the text object stays.
        ClearCurrentError();
        out = text.release();
        return 0;
    }
    // From here there is no text object to fall back on, so a failed read below is an error and no
    // longer a plain text.
    text.reset();
    RDFieldHeadingObject* nested = nullptr;
    if (heading->loadRecord(memory, section, nested)) {
        // The copy may itself be flagged as a heading, in which case loadRecord makes a second
        // one. It is not wanted and is deleted on both paths; deleting null does nothing.
        delete nested;
        return ReportError(Status::NotSupported);
    }
    delete nested;
    out = heading.release();
    return 0;
}
