/*
 * Gives a paragraph element its font and colour: an own format object when one has been set or
 * read, otherwise a default shared by the elements without one. A new format goes through
 * adoptFontColour, which deletes the one before it, so an element owns at most one. The readers
 * fill a separate format and adopt it only after a successful read. The record and legacy readers
 * may then rescale the font size for the report definition.
 */
#include "objects/text/RDParagraphElement.h"

#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/TextReportAccess.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_DYNAMIC(RDParagraphElement, CSObjectWithDependencies)
IMPLEMENT_SERIAL(RDParagraphElementList, CSObjectArray, 0)

namespace {

// Files older than this major version had their fonts sized differently.
constexpr uint16_t FontAdjustedBeforeVersion = 8;

} // namespace

RDParagraphElement::~RDParagraphElement()
{
    static_cast<void>(DeleteOwnedFormat(m_fontColour));
}

// The base answer takes in only an empty text, whose format is dropped with it; anything else has
// to stay an element of its own.
bool RDParagraphElement::absorb(RDParagraphElement& appended)
{
    return appended.isTextElement() && appended.getText().IsEmpty();
}

void RDParagraphElement::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas)
{
    // The shared default is not visited; only a format of the element's own counts.
    if (m_fontColour)
        m_fontColour->visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

uint32_t RDParagraphElement::storeCopy(CSArchive& archive)
{
    // Without an own format the default's values are written, so an element loaded from the copy
    // has its own format.
    return getFontColour().writeOptionValues(archive);
}

uint32_t RDParagraphElement::loadCopy(CSArchive& archive, RDSection* section)
{
    auto* format = new (std::nothrow) RDFontColour;
    if (!format)
        return ReportError(Status::MemoryFull);
    RDReportDefinition* definition = TextReportAccess::definitionFor(section, archive);
    if (uint32_t status = format->readOptionValues(archive, TextReportAccess::fieldManagerOf(definition))) {
        delete format;
        return status;
    }
    adoptFontColour(format);
    return 0;
}

RDFontColour& RDParagraphElement::getFontColour() const
{
    if (m_fontColour)
        return *m_fontColour;
    // Made at the first call and then kept. The reference is not const, so a change made through
    // it would show in the other elements that have no format of their own.
    static RDFontColour* const shared = new RDFontColour;
    return *shared;
}

uint32_t RDParagraphElement::setFontColour(const RDFontColour& format)
{
    // The copy is made before the old format is deleted, so passing the element's own format
    // works, and a failure leaves the old one in place.
    auto* copy = new (std::nothrow) RDFontColour(format, false);
    if (!copy)
        return ReportError(Status::MemoryFull);
    adoptFontColour(copy);
    return 0;
}

void RDParagraphElement::adoptFontColour(RDFontColour* format)
{
    // Adopting the format already held must do nothing, or it would be deleted and then kept. Null
    // is allowed and returns the element to the shared default.
    if (format == m_fontColour)
        return;
    static_cast<void>(DeleteOwnedFormat(m_fontColour));
    m_fontColour = format;
}

bool RDParagraphElement::looksLike(const RDParagraphElement& other) const
{
    const RDFontColour& mine = getFontColour();
    const RDFontColour& theirs = other.getFontColour();
    // The fonts are compared by address, so two separate font objects with equal properties count
    // as different. Condition formulas play no part.
    return mine.getFont() == theirs.getFont() && mine.getColour() == theirs.getColour()
        && m_characterSpacing == other.m_characterSpacing;
}

uint32_t RDParagraphElement::readFontColourRecords(CSRecordArchive& archive)
{
    RDFontColour* format = nullptr;
    if (uint32_t status = loadFontColour(archive, format))
        return status;
    adoptFontColour(format);
    RDReportDocument* document = RecordFormat::reportDocument(archive);
    // Major version 7 is adjusted, 8 is not; without a document the size stays as read.
    if (document && document->getVersionMajor() < FontAdjustedBeforeVersion)
        adjustFontSize(RecordFormat::reportDefinition(archive));
    return 0;
}

uint32_t RDParagraphElement::loadLegacyBase(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return CSObjectWithDependencies::serialize(archive); }))
        return status;
    CObject* dropped = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, dropped))
        return status;
    archive.discardWrongObject(dropped);
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    auto* format = dynamic_cast<RDFontColour*>(object);
    // A null object is accepted and leaves the element on the shared default; only an object of
    // another class is an error.
    if (object && !format) {
        archive.discardLoadedObject(object);
        return ReportError(Status::BadVersion);
    }
    adoptFontColour(format);
    adjustFontSize(RecordFormat::reportDefinition(archive));
    return 0;
}

// Scales the size at each call, so it must run once per load: at 95 percent, 240 becomes 228, and
// a second run would make it 216.
void RDParagraphElement::adjustFontSize(RDReportDefinition* definition)
{
    if (!definition || !m_fontColour || !definition->getTextCompatibility())
        return;
    LogicalFont* font = m_fontColour->getFont();
    FontManager* manager = definition->getFontManager();
    if (!font || !font->getFace() || !manager)
        return;
    // The product is formed in 64 bits so that a large size cannot overflow, and the division
    // drops the fraction: 15 at 95 percent gives 14.
    const int32_t size = static_cast<int32_t>(static_cast<int64_t>(font->getSize()) * definition->getFontSizePercent() / 100);
    TypeFace* face = font->getFace();
    LogicalFont* adjusted = manager->getFont(face->getName(), face->getFamily(), face->getPitch(), size,
        font->getItalic(), font->getUnderline(), font->getStrikeOut(), font->getWeight());
    if (adjusted)
        m_fontColour->setFont(adjusted);
}

// A field element may have other holders, so only a reference is given up; other kinds are
// deleted, and null does nothing.
void RDParagraphElementDisposal::operator()(RDParagraphElement* element) const
{
    if (element && element->isFieldElement())
        static_cast<RDFieldElement*>(element)->releaseReference();
    else
        delete element;
}
