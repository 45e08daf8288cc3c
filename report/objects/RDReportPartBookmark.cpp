/*
 * Keeps a report object's link to a report part as three texts, each with an optional compiled
 * formula beside it. The setters go through setText, which stores the text and has createFormula
 * build a formula when the first character calls for one. Copying and both loaders use the same
 * setters, so formulas are not stored but built again from their texts. The definition and the
 * object must be set before a setter runs, because createFormula needs both.
 */
#include "report/objects/RDReportPartBookmark.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDReportPartBookmark, CSObject)

namespace {

// Values for the syntax argument of setFormulaText; createFormula tries 0 first and then 1.
constexpr uint32_t LumoraSyntax = 0;
constexpr uint32_t BasicSyntax = 1;

// Assigning null gives up the slot's use of its formula; the formula is not deleted directly.
void dropFormula(RDFieldDefinitionInterface*& formula)
{
    AssignFieldDefinitionRef(formula, nullptr, nullptr, 0);
}

} // namespace

RDReportPartBookmark::RDReportPartBookmark(RDReportDefinition* definition, RDReportObject* object)
    : m_definition(definition), m_object(object)
{
}

RDReportPartBookmark::RDReportPartBookmark(const RDReportPartBookmark& other)
    : RDReportPartBookmark(other, other.m_object)
{
}

// The texts are copied through the setters, so the copy builds formulas of its own for the given
// object and does not share those of the other bookmark.
RDReportPartBookmark::RDReportPartBookmark(const RDReportPartBookmark& other, RDReportObject* object)
    : CSObject(), m_definition(other.m_definition), m_object(object)
{
    setReportURI(other.m_reportURI);
    setReportObjectName(other.m_reportObjectName);
    setDataContext(other.m_dataContext);
}

RDReportPartBookmark::~RDReportPartBookmark()
{
    clear();
}

void RDReportPartBookmark::clear()
{
    m_reportURI.Empty();
    m_reportObjectName.Empty();
    m_dataContext.Empty();
    dropFormula(m_reportURIFormula);
    dropFormula(m_reportObjectNameFormula);
    dropFormula(m_dataContextFormula);
}

void RDReportPartBookmark::setReportURI(const CString& text)
{
    setText(m_reportURI, m_reportURIFormula, text);
}

void RDReportPartBookmark::setReportObjectName(const CString& text)
{
    setText(m_reportObjectName, m_reportObjectNameFormula, text);
}

void RDReportPartBookmark::setDataContext(const CString& text)
{
    setText(m_dataContext, m_dataContextFormula, text);
}

// The text is kept whatever happens to the formula. A slot can therefore be null although its text
// looks like a formula, namely when createFormula could not build one.
void RDReportPartBookmark::setText(CString& text, RDFieldDefinitionInterface*& formula, const CString& value)
{
    text = value;
    if (!isFormulaText(value)) {
        dropFormula(formula);
        return;
    }
    // The same text with a formula already in place needs no new compile. If an earlier attempt
    // left the slot null, the same text is tried again.
    if (formula && formula->getFormulaText() == value)
        return;
    RDFieldDefinitionInterface* made = createFormula(value);
    dropFormula(formula);
    // The new formula's one use passes to the slot.
    formula = made;
}

// Returns a formula with one use that the caller takes over, or null without a definition, field
// manager or object, or when the text does not compile.
RDFieldDefinitionInterface* RDReportPartBookmark::createFormula(const CString& text) const
{
    RDFieldManagerInterface* manager = m_definition ? m_definition->getFieldManager() : nullptr;
    if (!manager || !m_object)
        return nullptr;
    RDFieldDefinitionInterface* formula = nullptr;
    AssignFieldDefinitionRef(formula, manager->newUnnamedFormulaField(RDFieldDefinitionInterface::FormatFormula),
        nullptr, 0);
    if (!formula) {
        ClearCurrentError();
        return nullptr;
    }
    // The text is set again for each syntax, and the first one that compiles is kept.
    for (uint32_t syntax : {LumoraSyntax, BasicSyntax}) {
        formula->setFormulaText(text, syntax);
        if (formula->compile() == 0)
            return formula;
    }
    // Neither syntax compiles: the text stays plain, and nothing is reported.
    ClearCurrentError();
    dropFormula(formula);
    return nullptr;
}

// The flag follows the first character of the stored text, so it is true even for a text that did
// not compile. The text itself comes from the formula when there is one.
void RDReportPartBookmark::getReportURIText(CString& text, bool& isFormula) const
{
    isFormula = isFormulaText(m_reportURI);
    text = m_reportURIFormula ? m_reportURIFormula->getFormulaText() : m_reportURI;
}

// For the two hyperlink kinds tested here both the URI and the object name are needed; otherwise
// the object name alone decides. The data context never counts, so a bookmark with nothing else is
// empty.
bool RDReportPartBookmark::isEmpty() const
{
    if (m_object) {
        uint32_t kind = m_object->getEffectiveHyperlinkKind();
        if (kind == RDHyperlinkReportObjectAbsolute || kind == RDHyperlinkReportObjectRelative)
            return m_reportURI.IsEmpty() || m_reportObjectName.IsEmpty();
    }
    return m_reportObjectName.IsEmpty();
}

// Only the first character is looked at: {Orders.Total} counts as a formula, while Orders.Total or
// a text with a leading space does not.
bool RDReportPartBookmark::isFormulaText(const CString& text)
{
    if (text.IsEmpty())
        return false;
    switch (text[0]) {
    case u'{':
    case u'\'':
    case u'"':
    case u'@':
    case u'!':
    case u'#':
    case u'?':
    case u'%':
        return true;
    default:
        return false;
    }
}

// Formulas that are no longer compiled are built again from their own text. If that fails the slot
// becomes null, but the stored text remains.
void RDReportPartBookmark::dropInvalidFormulas()
{
    for (RDFieldDefinitionInterface** formula : {&m_reportURIFormula, &m_reportObjectNameFormula, &m_dataContextFormula}) {
        if (!*formula || (*formula)->isCompiled())
            continue;
        RDFieldDefinitionInterface* compiled = createFormula((*formula)->getFormulaText());
        dropFormula(*formula);
        *formula = compiled;
    }
}

void RDReportPartBookmark::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas) const
{
    for (RDFieldDefinitionInterface* formula : {m_reportURIFormula, m_reportObjectNameFormula, m_dataContextFormula})
        if (formula)
            formula->visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

// The record is written even for a null or empty bookmark, because readBookmarkRecord looks for it
// each time. It then holds no texts, which the reader turns into a null bookmark.
uint32_t RDReportPartBookmark::writeBookmarkRecord(CSRecordArchive& archive, const RDReportPartBookmark* bookmark)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (bookmark && !bookmark->isEmpty()) {
        for (const CString* text : {&bookmark->m_reportURI, &bookmark->m_reportObjectName, &bookmark->m_dataContext}) {
            if (uint32_t status = archive.writeString(*text))
                return status;
        }
    }
    return archive.endRecord();
}

uint32_t RDReportPartBookmark::readBookmarkRecord(CSRecordArchive& archive, RDReportPartBookmark*& bookmark,
    RDReportDefinition* definition, RDReportObject* object)
{
    bookmark = nullptr;
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    std::unique_ptr<RDReportPartBookmark> made;
    if (archive.bytesLeftInRecord() > 0) {
        CString texts[3];
        for (CString& text : texts) {
            if (uint32_t status = archive.readString(text))
                return status;
        }
        if (!definition)
            definition = RecordFormat::reportDefinition(archive);
        // If memory runs out the texts are dropped, but the record is still closed and the load
        // succeeds with a null bookmark.
        made.reset(new (std::nothrow) RDReportPartBookmark(definition, object));
        if (made) {
            made->setReportURI(texts[0]);
            made->setReportObjectName(texts[1]);
            made->setDataContext(texts[2]);
        }
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    bookmark = made.release();
    return 0;
}

// This form has no mark for a missing bookmark, so three strings are always written, all empty for
// null. The loader reads exactly three.
uint32_t RDReportPartBookmark::storeBookmarkLegacy(CSArchive& archive, const RDReportPartBookmark* bookmark)
{
    const CString none;
    for (const CString* text : {bookmark ? &bookmark->m_reportURI : &none,
             bookmark ? &bookmark->m_reportObjectName : &none, bookmark ? &bookmark->m_dataContext : &none}) {
        if (uint32_t status = archive.writeStringSafe(*text))
            return status;
    }
    return 0;
}

uint32_t RDReportPartBookmark::loadBookmarkLegacy(CSArchive& archive, RDReportPartBookmark*& bookmark,
    RDReportObject* object)
{
    bookmark = nullptr;
    std::unique_ptr<RDReportPartBookmark> made(
        new (std::nothrow) RDReportPartBookmark(object ? object->getReportDefinition() : nullptr, object));
    // The texts are read even if the bookmark could not be made, so that the archive stands at the
    // next field. Unlike the record form, three empty texts still give a bookmark.
    CString texts[3];
    for (CString& text : texts) {
        if (uint32_t status = archive.readStringSafe(text))
            return status;
    }
    if (!made)
        return 0;
    made->setReportURI(texts[0]);
    made->setReportObjectName(texts[1]);
    made->setDataContext(texts[2]);
    bookmark = made.release();
    return 0;
}
