/*
 * Keeps a report's parameter sets in step with its list of subreports, has missing values asked
 * for, and writes and reads the sets in two archive forms. m_sets owns the sets, and they are
 * looked up by their document rather than by position. promptForValues first prunes and completes
 * the sets, then collects parameters from them for the dialog; hasAllValues can be true only when
 * there is one set per document. The static loaders make an empty object, read its head, reserve
 * the stored id and only then read the sets. Methods that can fail return a status word, and
 * callers treat any non-zero one as failure.
 */
#include "data/parameters/DSReportParameters.h"

#include "data/parameters/DSParameterPromptDialog.h"
#include "data/parameters/LegacyObjectReference.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/document/RDReportDocument.h"
#include "report/views/VSViewStateController.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(DSReportParameters, ReportParameterSet)

namespace {

// Equal to EndRecordTag: the search for the opening record gets it as its stop tag, so that search
// is bounded by the closing record.
constexpr uint16_t ReportParametersStopTag = 60;

// Null when the archive has no document state or its owner is not a report document, so the
// callers have to cope with null.
RDReportDocument* currentReportDocument(const CSRecordArchive& archive)
{
    CSRecordArchiveDocument* state = archive.getDocument();
    return state ? dynamic_cast<RDReportDocument*>(state->owner) : nullptr;
}

// Looks one level down only, at the same sub-document list that promptForValues and hasAllValues
// walk. Null on either side gives false, so an object without a document loses all its sets in
// promptForValues.
bool isInDocumentTree(const RDReportDocument* top, const RDReportDocument* document)
{
    if (!top || !document)
        return false;
    if (document == top)
        return true;
    for (int32_t index = 0; index < top->getSubDocumentCount(); ++index) {
        if (top->getSubDocument(index) == document)
            return true;
    }
    return false;
}

} // namespace

DSReportParameters::DSReportParameters(RDReportDocument* document) : m_document(document)
{
    takeNewId();
}

DSReportParameters::~DSReportParameters()
{
    // Dependents are told first, while the sets still exist; after deleteSets they would find
    // none.
    notifyDependents(2, nullptr);
    deleteSets();
}

// The id comes from the document's view state controller, and without a document or controller it
// stays NoId. The default constructor does not call this, so loading uses up no new id before the
// stored one is read.
void DSReportParameters::takeNewId()
{
    VSViewStateController* controller = m_document ? m_document->getViewStateController() : nullptr;
    m_id = controller ? controller->nextReportParametersId() : NoId;
}

DSReportParameters* DSReportParameters::makeCopy(const DSReportParameters& other)
{
    // The constructor has already drawn an id here, and copyFrom leaves m_id alone, so the id of
    // the other object is not carried over.
    auto* copy = new (std::nothrow) DSReportParameters(other.m_document);
    if (!copy)
        return nullptr;
    if (copy->copyFrom(other) != Status::Ok) {
        delete copy;
        return nullptr;
    }
    return copy;
}

CSDoc* DSReportParameters::getDocument() const
{
    return m_document;
}

// Destroys the sets one by one from the last, so the earlier ones still exist while a later one
// goes.
void DSReportParameters::deleteSets()
{
    while (!m_sets.empty())
        m_sets.pop_back();
}

DSDataSourceParameters* DSReportParameters::getSet(int32_t index) const
{
    return index >= 0 && index < getNumberOfSets() ? m_sets[static_cast<size_t>(index)].get() : nullptr;
}

// The first match wins, and null means no set for that document. m_sets keeps ownership, so the
// pointer is good only until that set is erased or replaced.
DSDataSourceParameters* DSReportParameters::find(const CSDoc* document) const
{
    for (const auto& set : m_sets) {
        if (set->matchesKey(document))
            return set.get();
    }
    return nullptr;
}

// Takes ownership of the set whatever the outcome: when the vector cannot grow, the set is deleted
// here. Callers must not delete or use it after a failure. Nothing here checks for a set of the
// same document, so callers that need uniqueness look first.
uint32_t DSReportParameters::addSet(DSDataSourceParameters* set)
{
    try {
        m_sets.emplace_back(set);
    } catch (const std::bad_alloc&) {
        delete set;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSReportParameters::copyFrom(const DSReportParameters& other)
{
    // Without this test deleteSets would empty the very list that is about to be copied.
    if (this == &other)
        return Status::Ok;
    deleteSets();
    m_document = other.m_document;
    for (const auto& set : other.m_sets) {
        DSDataSourceParameters* copy = DSDataSourceParameters::makeCopy(*set);
        if (!copy || addSet(copy) != Status::Ok) {
            deleteSets();
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DSReportParameters::replaceDataSourceParameters(const DSDataSourceParameters& set)
{
    // The copy is made before anything is erased. If memory runs out here the held set stays, and
    // the argument may even be the held set itself, since it is no longer read once the erase has
    // run.
    DSDataSourceParameters* copy = DSDataSourceParameters::makeCopy(set);
    if (!copy)
        return ReportError(Status::MemoryFull);
    const auto held = std::find_if(m_sets.begin(), m_sets.end(),
        [&](const auto& own) { return own->matchesKey(set.getDocument()); });
    if (held != m_sets.end())
        m_sets.erase(held);
    return addSet(copy);
}

// The order of the sets does not matter: each one is looked up in the other object by document.
// With equal sizes and one set per document, finding a match for every own set is enough, so no
// second pass from the other side is needed. The ids are not compared.
bool DSReportParameters::isEqualTo(const DSReportParameters* other) const
{
    if (other == this)
        return true;
    if (!other || other->m_flags != m_flags || other->m_document != m_document || other->m_sets.size() != m_sets.size())
        return false;
    for (const auto& set : m_sets) {
        const DSDataSourceParameters* theirs = other->find(set->getDocument());
        if (!theirs || !set->isEqualTo(theirs, false, false))
            return false;
    }
    return true;
}

bool DSReportParameters::hasAllValues(bool requireValue) const
{
    if (!m_document)
        return false;
    const int32_t subCount = m_document->getSubDocumentCount();
    // The main report counts as one: with 2 subreports exactly 3 sets are needed. A surplus set
    // fails the test just as a missing one does, so sets left over from a removed subreport give
    // false until promptForValues has pruned them.
    if (getNumberOfSets() != subCount + 1)
        return false;
    // Decided once from the main document and used for the subreports' sets too.
    const bool checkLinks = m_document->isTopLevel();
    const DSDataSourceParameters* mainSet = find(m_document);
    if (!mainSet || !mainSet->hasValidValues(requireValue, checkLinks))
        return false;
    for (int32_t index = 0; index < subCount; ++index) {
        const DSDataSourceParameters* set = find(m_document->getSubDocument(index));
        if (!set || !set->hasValidValues(requireValue, checkLinks))
            return false;
    }
    return true;
}

bool DSReportParameters::hasTriggeredAlerts() const
{
    return std::any_of(m_sets.begin(), m_sets.end(), [](const auto& set) { return set->hasTriggeredAlerts(); });
}

// Touches only the main report's own set, and does nothing when the document is itself a subreport
// or has no set.
void DSReportParameters::markAlertsEvaluated()
{
    if (!m_document || !m_document->isTopLevel())
        return;
    if (DSDataSourceParameters* set = find(m_document))
        set->setAlertsEvaluated(true);
}

uint32_t DSReportParameters::promptForValues(bool prompt, bool procedureParametersOnly,
    const DSReportParameters* previous, RDReportDocument* document)
{
    // Sets of documents that are no longer part of the report go.
    for (size_t index = m_sets.size(); index-- > 0;) {
        // Going down from the last index keeps an erase from shifting sets not yet looked at:
        // erasing index 2 of 3 leaves 1 and 0 where they were.
        if (!isInDocumentTree(m_document, m_sets[index]->getDocument()))
            m_sets.erase(m_sets.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Null owners and documents that already have a set pass as Ok, so existing values survive a
    // repeated call.
    const auto ensureSet = [&](RDReportDocument* owner) -> uint32_t {
        if (!owner || find(owner))
            return Status::Ok;
        auto* set = new (std::nothrow) DSDataSourceParameters(owner, nullptr);
        if (!set || addSet(set) != Status::Ok) {
            // The error recorded by a failed addSet is cleared so that SetNotMade takes its place,
            // with memory as its cause. The set needs no delete here, because addSet has already
            // done it.
            ClearCurrentError();
            return ReportError(SetNotMade, Status::MemoryFull);
        }
        return Status::Ok;
    };
    if (const uint32_t status = ensureSet(m_document))
        return status;
    for (int32_t index = 0; m_document && index < m_document->getSubDocumentCount(); ++index) {
        if (const uint32_t status = ensureSet(m_document->getSubDocument(index)))
            return status;
    }

    // Without a document argument the prompt is for the main document and all sets are collected
    // from; with one, only the matching set is.
    RDReportDocument* promptedFor = document ? document : m_document;
    const bool isMainPrompt = promptedFor && promptedFor->isTopLevel();
    std::vector<DSPromptingVarValue*> collected;
    for (const auto& set : m_sets) {
        if (document && !set->matchesKey(document))
            continue;
        // Runs even when prompt is false: the sets are prepared in any case, and only the dialog
        // is left out.
        if (const uint32_t status = set->prepareForPrompting(prompt, isMainPrompt, &collected, nullptr))
            return status;
    }
    if (collected.empty() || !prompt)
        return Status::Ok;

    bool allGiven = true;
    // Runs backwards because entries may be erased on the way. Only the pointers leave the list;
    // the parameters stay in their sets.
    for (size_t index = collected.size(); index-- > 0;) {
        DSPromptingVarValue* parameter = collected[index];
        const RDPromptingVarFieldDefinition* field = parameter->getFieldDefinition();
        // One parameter without a field, or with another prompting word, is enough to keep the
        // dialog. This is judged before the filter below, so parameters that are then dropped
        // count as well.
        if (!field || field->getPromptingWord() != 1)
            allGiven = false;
        if (!procedureParametersOnly)
            continue;
        if (!DSPromptingVarValue::isProcedureParameter(field)) {
            collected.erase(collected.begin() + static_cast<std::ptrdiff_t>(index));
        } else if (field->getEnableNullValue() != 0 && field->getDefaultValues().empty()) {
            // A procedure parameter that allows null and has no default values is set to null
            // before the dialog is reached. It stays in the list and can still be asked for.
            if (const uint32_t status = parameter->setValue(nullptr))
                return status;
        }
    }
    if (allGiven || collected.empty())
        return Status::Ok;

    const bool accepted = GetParameterPromptDialog().promptForValues(promptedFor, collected, isMainPrompt, previous);
    if (!accepted) {
        // A cancelled prompt leaves the parameters without values, so that
        // the next run asks again.
        for (DSPromptingVarValue* parameter : collected)
            parameter->clearValues();
        return ReportError(Status::UserCancelled);
    }
    // After an accepted dialog, parameters it left untouched are marked too, so that they no
    // longer count as lacking a value.
    for (DSPromptingVarValue* parameter : collected) {
        if (!parameter->hasValue())
            parameter->markHasValue();
    }
    return Status::Ok;
}

// On success the caller owns the object in made; on failure made is null and there is nothing to
// delete.
uint32_t DSReportParameters::createAndPrompt(RDReportDocument* document, DSReportParameters*& made, bool prompt,
    bool procedureParametersOnly, const DSReportParameters* previous)
{
    made = new (std::nothrow) DSReportParameters(document);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->promptForValues(prompt, procedureParametersOnly, previous, nullptr)) {
        delete made;
        made = nullptr;
        return status;
    }
    return Status::Ok;
}

// The head record is closed before the sets are written, so each set follows it rather than lying
// inside it. The order of the words must match loadRecord: id, current flag, document number if
// not current, count, flags.
uint32_t DSReportParameters::store(CSRecordArchive& archive)
{
    RDReportDocument* current = currentReportDocument(archive);
    const bool isCurrent = current == m_document;
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writeWord(m_id);
    if (status == Status::Ok)
        status = archive.writeWord(isCurrent ? 1 : 0);
    // The number is written only when the flag before it is 0. The reader relies on that flag to
    // know whether these four bytes are there.
    if (status == Status::Ok && !isCurrent)
        status = archive.writeDword(m_document ? m_document->getNumber() : 0);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_sets.size()));
    if (status == Status::Ok)
        status = archive.writeWord(m_flags);
    if (status == Status::Ok)
        status = archive.endRecord();
    if (status != Status::Ok)
        return ReportError(ReportParametersFailed, status);
    for (const auto& set : m_sets) {
        if (const uint32_t setStatus = set->store(archive))
            return ReportError(DSDataSourceParameters::SetFailed, setStatus);
    }
    status = archive.beginRecord(EndRecordTag, RecordVersion, 0);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status == Status::Ok ? Status::Ok : ReportError(ReportParametersFailed, status);
}

// Called once m_document is set, since the controller comes from it. Without a controller the id
// is kept unreserved and loading goes on. An id that cannot be reserved is logged, the controller
// renumbers, and the error ends the load.
uint32_t DSReportParameters::acceptStoredId(uint16_t id)
{
    VSViewStateController* controller = m_document ? m_document->getViewStateController() : nullptr;
    if (!controller)
        return Status::Ok;
    if (controller->reserveIdentifier(id))
        return Status::Ok;
    WriteDiagnosticEvent(u"Load report parameters",
        {{u"Discard saved data", CString(u"The report parameters id is out of limit")}});
    controller->renumber();
    return ReportError(ReportParametersFailed);
}

// Adds to m_sets without emptying it, so it is meant for a newly made object. A failure part way
// leaves the sets read so far in place; loadNew then deletes the whole object.
uint32_t DSReportParameters::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, ReportParametersStopTag, length))
        return status;
    uint16_t id = NoId;
    uint16_t isCurrent = 0;
    uint16_t count = 0;
    uint32_t status = archive.readWord(id);
    if (status == Status::Ok)
        status = archive.readWord(isCurrent);
    RDReportDocument* document = currentReportDocument(archive);
    // A sub-document is looked up from the archive's current document. If it is not found the load
    // fails, since the sets would have no report to belong to.
    if (status == Status::Ok && !isCurrent) {
        uint32_t number = 0;
        status = archive.readDword(number);
        document = document ? dynamic_cast<RDReportDocument*>(document->findSubDocument(number)) : nullptr;
        if (status == Status::Ok && !document)
            status = ReportError(Status::BadVersion);
    }
    if (status == Status::Ok)
        status = archive.readWord(count);
    uint16_t flags = 0;
    // The flags word is optional: a record that ends after the count is accepted, and the flags
    // are then 0.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readWord(flags);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return status;
    // The members are set only after the whole head has been read without error.
    m_document = document;
    m_id = id;
    m_flags = flags;
    if (const uint32_t idStatus = acceptStoredId(id))
        return idStatus;
    for (uint16_t index = 0; index < count; ++index) {
        auto* set = new (std::nothrow) DSDataSourceParameters;
        if (!set)
            return ReportError(Status::MemoryFull);
        if (const uint32_t setStatus = set->loadRecord(archive)) {
            delete set;
            return ReportError(DSDataSourceParameters::SetFailed, setStatus);
        }
        if (const uint32_t added = addSet(set))
            return added;
    }
    // Alerts stored as triggered are taken as already evaluated. This needs the sets, so it comes
    // after the loop.
    if (hasTriggeredAlerts())
        markAlertsEvaluated();
    version = RecordVersion;
    if (const uint32_t endStatus = archive.findRecord(EndRecordTag, version, 0xFFFF, length))
        return endStatus;
    return archive.endRecordRead();
}

uint32_t DSReportParameters::loadNew(CSRecordArchive& archive, ReportParameterSet*& set)
{
    set = nullptr;
    auto* made = new (std::nothrow) DSReportParameters;
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->loadRecord(archive)) {
        delete made;
        return status;
    }
    set = made;
    return Status::Ok;
}

uint32_t DSReportParameters::loadNewLegacy(CSArchive& archive, ReportParameterSet*& set)
{
    set = nullptr;
    auto* made = new (std::nothrow) DSReportParameters;
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->loadLegacy(archive)) {
        delete made;
        return status;
    }
    set = made;
    return Status::Ok;
}

// Unlike the record form, this one holds no flags and no closing mark; the count alone tells the
// reader where the sets end.
uint32_t DSReportParameters::storeLegacy(CSArchive& archive) const
{
    const bool isCurrent = static_cast<CDocument*>(m_document) == archive.m_pDocument;
    uint32_t status = archive.writeWordSafe(LegacyVersion);
    if (status == Status::Ok)
        status = archive.writeWordSafe(m_id);
    if (status == Status::Ok)
        status = archive.writeWordSafe(static_cast<uint16_t>(isCurrent ? 1 : 0));
    if (status == Status::Ok && !isCurrent)
        status = archive.writeDwordSafe(m_document ? m_document->getNumber() : 0);
    if (status == Status::Ok)
        status = archive.writeWordSafe(static_cast<uint16_t>(m_sets.size()));
    if (status != Status::Ok)
        return ReportError(ReportParametersFailed, status);
    for (const auto& set : m_sets) {
        status = LegacyObjectReference::writeHead(archive, true);
        if (status == Status::Ok)
            status = set->storeLegacy(archive);
        if (status != Status::Ok)
            return ReportError(DSDataSourceParameters::SetFailed, status);
    }
    return Status::Ok;
}

uint32_t DSReportParameters::loadLegacy(CSArchive& archive)
{
    uint16_t version = 0;
    uint16_t id = NoId;
    uint16_t isCurrent = 0;
    uint16_t count = 0;
    uint32_t status = archive.readWordSafe(version);
    // Only this one version is accepted, older and newer ones alike being refused before anything
    // else is read.
    if (status == Status::Ok && version != LegacyVersion)
        status = ReportError(Status::BadVersion);
    if (status == Status::Ok)
        status = archive.readWordSafe(id);
    if (status == Status::Ok)
        status = archive.readWordSafe(isCurrent);
    auto* document = dynamic_cast<RDReportDocument*>(archive.m_pDocument);
    if (status == Status::Ok && !isCurrent) {
        uint32_t number = 0;
        status = archive.readDwordSafe(number);
        document = document ? dynamic_cast<RDReportDocument*>(document->findSubDocument(number)) : nullptr;
        if (status == Status::Ok && !document)
            status = ReportError(Status::BadVersion);
    }
    if (status == Status::Ok)
        status = archive.readWordSafe(count);
    if (status != Status::Ok)
        return ReportError(ReportParametersFailed, status);
    m_document = document;
    m_id = id;
    m_flags = 0;
    if (const uint32_t idStatus = acceptStoredId(id))
        return idStatus;
    for (uint16_t index = 0; index < count; ++index) {
        bool present = false;
        status = LegacyObjectReference::readHead(archive, present);
        if (status != Status::Ok)
            return ReportError(DSDataSourceParameters::SetFailed, status);
        // An absent reference still uses up one of the count, so a count of 3 with one absent
        // gives 2 sets.
        if (!present)
            continue;
        auto* set = new (std::nothrow) DSDataSourceParameters;
        if (!set)
            return ReportError(Status::MemoryFull);
        if (const uint32_t setStatus = set->loadLegacy(archive)) {
            delete set;
            return ReportError(DSDataSourceParameters::SetFailed, setStatus);
        }
        if (const uint32_t added = addSet(set))
            return added;
    }
    return Status::Ok;
}

// Has to run before stored sets are read through ReportParameterSet, which reaches these private
// loaders only by the pointers handed over here.
void DSReportParameters::installLoaders()
{
    ReportParameterSet::setLoaders(loadNew, loadNewLegacy);
}
