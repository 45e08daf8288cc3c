/*
 * Keeps the structure of one report or subreport: its area pairs, sort and bursting fields,
 * alerts, selection formulas, switches and XML names. The section list is derived from the area
 * pairs and must be rebuilt after they change, since sections are addressed by their place in it.
 * Sort and bursting fields are owned and watched, alerts are held by reference, and the lists of
 * report objects merely point at objects that live elsewhere. Changes reach the views and the
 * modified mark through the document, when there is one. Several questions pass on to the
 * definitions of the subreports.
 */
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDDataInterfaceBase.h"

#include "foundation/containers/CSMapStringToString.h"
#include "foundation/strings/CSString.h"
#include "foundation/strings/CharacterClasses.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/printers/Printer.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/sections/RDAreaPair.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDSubreportObject.h"
#include "foundation/ole/CSOleItem.h"
#include "report/objects/RDXmlTag.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "platform/nls/CaseFolding.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <type_traits>

IMPLEMENT_DYNAMIC(RDAreaPairList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDSubreportObjectList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDLineObjectList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDBoxObjectList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDOlapGridObjectList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDReportLinkList, CSObjectArray)
IMPLEMENT_DYNCREATE(RDReportDefinition, CSObject)

namespace {

// The unused last parameter is the context that every compare routine must accept;
// setStringCompareMode sets it to 0.
int32_t compareWithCase(const char16_t* left, const char16_t* right, uintptr_t)
{
    return CString(left).Compare(right);
}

int32_t compareWithoutCase(const char16_t* left, const char16_t* right, uintptr_t)
{
    return CString(left).CompareNoCase(right);
}

RDReportAlert* alertAt(const RDReportAlertList& list, int32_t index)
{
    return static_cast<RDReportAlert*>(list.getAt(index));
}

RDSubreportObject* subreportAt(const RDSubreportObjectList& list, int32_t index)
{
    return static_cast<RDSubreportObject*>(list.getAt(index));
}

// The sort and bursting field lists own their entries, and the definition
// watches each entry so that one whose field goes away leaves its list.

// Puts `field` at `index` (replacing the entry there; the count appends),
// watched by `dependant`. The watch is taken and the slot filled before the
// old entry is let go, so a refusal (false; 14594 in the error chain when
// memory ran out) leaves the list as it was and the field the caller's.
template <typename List, typename Field>
bool placeDependentField(List& list, int32_t index, Field* field, CSObject* dependant)
{
    if (!field || index < 0 || index > list.getSize())
        return false;
    // The entry put in its own place again stays as it is.
    if (index < list.getSize() && list.field(index) == field)
        return true;
    // The watch comes first because it can fail while nothing has changed yet. If the append below
    // fails, the watch is taken back, so the caller gets the field as it was.
    if (!field->addDependent(dependant)) {
        static_cast<void>(ReportError(Status::MemoryFull));
        return false;
    }
    if (index == list.getSize()) {
        if (list.add(field))
            return true;
        field->removeDependent(dependant);
        static_cast<void>(ReportError(Status::MemoryFull));
        return false;
    }
    Field* old = list.field(index);
    list.setAt(index, field);
    // The old entry loses its watcher before it is deleted, so its end is not reported to a
    // definition that has already replaced it.
    old->removeDependent(dependant);
    delete old;
    return true;
}

// Replaces the entries of `list` by copies of those of `fields`, watched by
// `dependant`. The new list is built whole beside the old one and swapped
// in only when complete: on failure (14594) the old list is untouched.
template <typename List> uint32_t replaceDependentFields(List& list, const List& fields, CSObject* dependant)
{
    using Field = std::remove_pointer_t<decltype(fields.field(0))>;
    List built;
    // Undoes a partly built list: the first `watched` copies lose their watcher, then all copies
    // are deleted. While copying, no entry is watched yet, hence the 0 passed there.
    auto dropBuilt = [&built, dependant](int32_t watched) {
        for (int32_t i = 0; i < watched; ++i)
            built.field(i)->removeDependent(dependant);
        built.deleteAll();
        return ReportError(Status::MemoryFull);
    };
    if (fields.getSize() > 0 && !built.setSize(fields.getSize()))
        return dropBuilt(0);
    for (int32_t i = 0; i < fields.getSize(); ++i) {
        Field* copy = new (std::nothrow) Field(*fields.field(i));
        if (!copy)
            return dropBuilt(0);
        built.setAt(i, copy);
    }
    for (int32_t i = 0; i < built.getSize(); ++i) {
        // When the copy at i cannot be watched, just the i copies before it are, so i is the
        // number to undo.
        if (!built.field(i)->addDependent(dependant))
            return dropBuilt(i);
    }
    // After the swap `built` holds the old entries, which are then unwatched and deleted. Nothing
    // after this point can fail.
    list.swap(built);
    for (int32_t i = 0; i < built.getSize(); ++i)
        built.field(i)->removeDependent(dependant);
    built.deleteAll();
    return 0;
}

} // namespace

// ---- warnings ----

VSingleWarning::VSingleWarning(uint32_t messageId, uint16_t major, uint16_t minor, uint8_t third)
    : m_messageId(messageId), m_major(major), m_minor(minor), m_third(third)
{
}

// Shows the warning at most once, and not for a report whose version is at least the warning's.
// With a warning for 8.5, a report of 8.0 gets the message, while 8.5 and 9.0 do not. The third
// version byte plays no part in the comparison, and without a document the version is not checked.
void VSingleWarning::show(RDReportDocument* document)
{
    if (m_shown || m_messageId == 0)
        return;
    // Set before the version test, so a warning that was held back for one document also counts as
    // shown.
    m_shown = 1;
    if (document) {
        uint16_t major = document->getVersionMajor();
        uint16_t minor = document->getVersionMinor();
        if (major > m_major || (major == m_major && minor >= m_minor))
            return;
    }
    CSString text;
    if (text.loadStringSafe(m_messageId))
        MessageBoxW(nullptr, text, nullptr, MB_OK);
}

RDAreaPair* RDAreaPairList::pair(int32_t index) const
{
    return static_cast<RDAreaPair*>(getAt(index));
}

// ---- construction ----

RDReportDefinition::RDReportDefinition() : RDReportDefinition(nullptr) {}

// The XML tag can be null when memory runs out; prepareXmlNames and forEachXmlTag report that, and
// clearXmlTags skips it. Without a document the report kind is 0.
RDReportDefinition::RDReportDefinition(RDReportDocument* document)
    : m_document(document), m_reportKind(document ? document->getReportKind() : 0),
      m_xmlTag(new (std::nothrow) RDXmlTag), m_complexScriptSupport(GetDesignerOptions().complexScriptSupport)
{
}

// Takes the parts down from the users to what they use: formulas, sort fields, alerts and area
// pairs go before the field manager and the data interface. Each watched entry loses its watcher
// before it is deleted, so that update is not called for it on a half-destroyed definition.
RDReportDefinition::~RDReportDefinition()
{
    // Set first, so that whatever the following steps call can already see it.
    m_beingDestroyed = true;
    setPendingOleItem(nullptr);
    for (uint32_t useKind : {1u, 2u, 3u, 4u, 10u})
        setSelectionFormula(useKind, nullptr);
    deleteSortFields(m_recordSortFields);
    deleteSortFields(m_groupSortFields);
    for (int32_t i = 0; i < m_burstingFields.getSize(); ++i)
        m_burstingFields.field(i)->removeDependent(this);
    m_burstingFields.deleteAll();
    for (int32_t i = 0; i < m_alerts.getSize(); ++i) {
        alertAt(m_alerts, i)->removeDependent(this);
        alertAt(m_alerts, i)->releaseReference();
    }
    // The alerts were given up by releasing their references, so the list is just emptied;
    // deleting its entries would free them a second time.
    m_alerts.setSize(0);
    clearAreaPairs();
    m_reportLinks.deleteAll();
    m_horizontalRuler.reset();
    m_fieldManager.reset();
    m_dataInterface.reset();
    m_olapCubeManager.reset();
    m_xmlNames.removeAll();
    delete m_xmlTag;
    if (m_stringMap)
        m_stringMap->removeAll();
}

// Hint 2 from a watched sort or bursting field means that the entry has to leave its list. The
// sender is deleted here, so the caller must not touch it afterwards.
void RDReportDefinition::update(CSObject* sender, int32_t hint, void*)
{
    if (hint != 2 || !sender)
        return;
    if (auto* sortField = dynamic_cast<RDSortField*>(sender)) {
        sortField->removeDependent(this);
        // A sort field not in the record list is looked for in the group list. It is deleted only
        // when a list really gave it up, so an entry that this definition does not own stays
        // alive.
        RDSortFieldList& list = m_recordSortFields.find(sortField) >= 0 ? m_recordSortFields : m_groupSortFields;
        if (list.remove(sortField, false) >= 0)
            delete sortField;
    } else if (auto* bursting = dynamic_cast<RDBurstingField*>(sender)) {
        bursting->removeDependent(this);
        if (m_burstingFields.remove(bursting, false) >= 0)
            delete bursting;
    }
}

// Takes ownership of `manager`; the previous manager is destroyed.
void RDReportDefinition::setFieldManager(RDFieldManagerInterface* manager)
{
    m_fieldManager.reset(manager);
}

// The cube manager is made on first use and told the document's path at that moment. The result is
// null when memory runs out, and the next call tries again.
RDOLAPCubeManager* RDReportDefinition::getOlapCubeManager()
{
    if (!m_olapCubeManager) {
        m_olapCubeManager.reset(new (std::nothrow) RDOLAPCubeManager(this));
        if (m_olapCubeManager && m_document)
            m_olapCubeManager->setReportPath(m_document->GetPathName());
    }
    return m_olapCubeManager.get();
}

// Asks without making a cube manager, unlike getOlapCubeManager, so the question alone does not
// give the report one.
bool RDReportDefinition::storesOlapCubeManager() const
{
    return !m_olapGridObjects.isEmpty() || (m_olapCubeManager && !m_olapCubeManager->getCubes().isEmpty());
}

// Made on first use; null when there is no memory for it.
RDHorizontalRulerDefinition* RDReportDefinition::ensureHorizontalRuler()
{
    if (!m_horizontalRuler)
        m_horizontalRuler.reset(new (std::nothrow) RDHorizontalRulerDefinition(this));
    return m_horizontalRuler.get();
}

void RDReportDefinition::markModified()
{
    if (m_document)
        m_document->setModified(TRUE, FALSE);
}

void RDReportDefinition::updateViews(int32_t hint, CSChangeData* record)
{
    if (m_document)
        m_document->fireChange(nullptr, hint, record);
}

// ---- switches ----

void RDReportDefinition::setPerformGroupingOnServer(bool value, bool notify)
{
    uint16_t old = m_performGroupingOnServer;
    // The stored value can differ from the requested one: without the report's index speed option
    // it becomes 0 even for true. The test for a change below therefore compares stored values,
    // not the argument.
    m_performGroupingOnServer = value && m_reportOptions.useIndexForSpeed ? 1 : 0;
    // Server grouping and the conversion of null fields to defaults exclude each other here:
    // switching the first on clears the second. Switching it off does not bring the conversion
    // back.
    if (m_performGroupingOnServer && m_reportOptions.convertNullFieldToDefault)
        m_reportOptions.convertNullFieldToDefault = 0;
    // While the structure is being changed, the new value is stored but neither the views nor the
    // modified mark hear of it. The other switches keep the same rule.
    if (notify && old != m_performGroupingOnServer && !m_changingStructure) {
        updateViews(GroupingOnServerHint);
        markModified();
    }
}

void RDReportDefinition::setSuppressPrintingIfNoRecords(bool value)
{
    uint16_t old = m_suppressPrintingIfNoRecords;
    m_suppressPrintingIfNoRecords = value ? 1 : 0;
    if (old != m_suppressPrintingIfNoRecords && !m_changingStructure) {
        updateViews(SuppressPrintingHint);
        markModified();
    }
}

void RDReportDefinition::setShowAllHeadersOnDrillDown(bool value)
{
    uint16_t old = m_showAllHeadersOnDrillDown;
    m_showAllHeadersOnDrillDown = value ? 1 : 0;
    if (old != m_showAllHeadersOnDrillDown && !m_changingStructure) {
        updateViews(ShowAllHeadersHint);
        markModified();
    }
}

// Mode 1 ignores case and every other value respects it. The routine and its context are set even
// when the mode stays the same, so the call also serves to initialize them; just a real change is
// announced.
void RDReportDefinition::setStringCompareMode(int32_t mode)
{
    int32_t old = m_stringCompareMode;
    m_stringCompareMode = mode;
    m_stringCompare = mode == 1 ? compareWithoutCase : compareWithCase;
    m_stringCompareContext = 0;
    if (old != mode && !m_changingStructure) {
        updateViews(StringCompareHint);
        markModified();
    }
}

// The routine and the context belong together: the caller passes the context as the last argument
// of each comparison.
RDReportDefinition::StringCompareRoutine RDReportDefinition::getStringCompareRoutine(uintptr_t& context) const
{
    context = m_stringCompareContext;
    return m_stringCompare;
}

void RDReportDefinition::setMorePrintEngineErrorMessages(bool value)
{
    // A subreport ignores the call, because the main report decides for its subreports. The loop
    // writes their option directly, since calling this method on them would return here.
    if (getParentDefinition())
        return;
    m_reportOptions.morePrintEngineErrorMessages = value ? 1 : 0;
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        if (RDReportDefinition* subreport = subreportAt(m_subreportObjects, i)->getSubreportDefinition())
            subreport->m_reportOptions.morePrintEngineErrorMessages = value ? 1 : 0;
    }
}

// Puts the designer's defaults into the definition. The order matters: the compare mode and the
// server grouping are both derived from m_reportOptions, so a reset of those options has to come
// first.
void RDReportDefinition::applyDefaultOptions(bool resetOptions)
{
    if (resetOptions)
        m_reportOptions.copyValues(RDReportOptions());
    setStringCompareMode(m_reportOptions.caseSensitiveSQLData ? 0 : 1);
    RDDesignerOptions options = GetDesignerOptions();
    // Three options must agree: the designer's index speed and server grouping, and the report's
    // own index speed, which the setter tests. No notice is given, as these are starting values.
    setPerformGroupingOnServer(options.indexSpeed && options.groupingOnServer, false);
    m_suppressPrintingIfNoRecords = options.suppressPrintingIfNoRecords ? 1 : 0;
    m_showAllHeadersOnDrillDown = options.showAllHeadersOnDrillDown ? 1 : 0;
    m_alwaysSortLocally = options.alwaysSortLocally ? 1 : 0;
    m_displayAlertsOnRefresh = options.displayAlertsOnRefresh ? 1 : 0;
    m_retainOriginalImageColorDepth = options.keepImageColourDepth ? 1 : 0;
}

// Reading the flag clears it: after one request the first call gives 1 and the second 0, so the
// update is done by a single caller.
int32_t RDReportDefinition::takeOlapGroupUpdateFlag()
{
    if (!m_olapGroupUpdatePending)
        return 0;
    m_olapGroupUpdatePending = 0;
    return 1;
}

int32_t RDReportDefinition::takeOlapGridRefreshPending()
{
    if (!m_olapGridRefreshPending)
        return 0;
    m_olapGridRefreshPending = 0;
    return 1;
}

// The previous object is deleted on request, except when the same object is set again, which would
// leave a dangling pointer. Without the request the old pointer is merely dropped, and someone
// else must still hold that object.
void RDReportDefinition::setPendingOleObject(CSObject* object, bool deletePrevious)
{
    if (deletePrevious && m_pendingOleObject != object)
        delete m_pendingOleObject;
    m_pendingOleObject = object;
}

int32_t RDReportDefinition::lookupString(const CString& key, CString& value) const
{
    return m_stringMap && m_stringMap->lookup(key, value) ? 1 : 0;
}

bool RDReportDefinition::insertString(const CString& key, const CString& value)
{
    // The map is made with the first string, so a report without strings has none and lookupString
    // answers 0.
    if (!m_stringMap)
        m_stringMap.reset(new (std::nothrow) CSMapStringToString(10));
    return m_stringMap && m_stringMap->setAt(key, value);
}

// The answer is false and both arguments are left untouched, so a caller must not use them after
// it.
bool RDReportDefinition::getNewTextFontMetrics(int32_t&, int32_t&) const
{
    return false;
}

// ---- area pairs ----

RDAreaPair* RDReportDefinition::getAreaPair(int32_t index) const
{
    if (index < 0 || index >= m_areaPairs.getSize())
        return nullptr;
    return m_areaPairs.pair(index);
}

int32_t RDReportDefinition::getAreaPairIndex(const RDAreaPair* pair) const
{
    return m_areaPairs.find(pair);
}

int32_t RDReportDefinition::getSectionIndex(const RDSection* section) const
{
    return m_sections.find(section);
}

// The list takes ownership of the pair when it is added; on false the pair stays the caller's. The
// section list is not rebuilt here, so rebuildSectionList has to follow once the pairs are in
// place.
bool RDReportDefinition::appendAreaPair(RDAreaPair* pair)
{
    if (!pair || !m_areaPairs.add(pair))
        return false;
    pair->setReportDefinition(this);
    return true;
}

RDAreaPair* RDReportDefinition::getPageAreaPair() const
{
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        if (m_areaPairs.pair(i)->getKind() == RDAreaPairCode::PageKind)
            return m_areaPairs.pair(i);
    }
    return nullptr;
}

RDAreaPair* RDReportDefinition::getReportAreaPair() const
{
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        if (m_areaPairs.pair(i)->getKind() == RDAreaPairCode::ReportKind)
            return m_areaPairs.pair(i);
    }
    return nullptr;
}

// Searches from the end, because groupInsertPosition keeps groups in front of the detail pair, so
// it is usually met at once.
RDAreaPair* RDReportDefinition::getDetailArea() const
{
    for (int32_t i = m_areaPairs.getSize() - 1; i >= 0; --i) {
        if (m_areaPairs.pair(i)->getKind() == RDAreaPairCode::DetailKind)
            return m_areaPairs.pair(i);
    }
    return nullptr;
}

int32_t RDReportDefinition::getNGroups() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        if (m_areaPairs.pair(i)->getKind() == RDAreaPairCode::GroupKind)
            ++count;
    }
    return count;
}

RDGroupAreaPair* RDReportDefinition::getGroupAreaPair(int32_t n) const
{
    if (n < 0)
        return nullptr;
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        // The count goes down only at group pairs, since the second test is not evaluated for
        // other kinds. For n = 1 the first group lowers it to 0 and the second group is returned.
        if (m_areaPairs.pair(i)->getKind() == RDAreaPairCode::GroupKind && n-- == 0)
            return static_cast<RDGroupAreaPair*>(m_areaPairs.pair(i));
    }
    return nullptr;
}

// Levels count inward from the whole report. With two groups, level 0 is the report pair, 1 and 2
// are groups 0 and 1, and 3 or more is the detail pair. A negative level gives null.
RDAreaPair* RDReportDefinition::getAreaPairByLevel(int32_t level) const
{
    if (level == 0)
        return getReportAreaPair();
    if (level >= 1 && level <= getNGroups())
        return getGroupAreaPair(level - 1);
    return level > getNGroups() ? getDetailArea() : nullptr;
}

// Finds the list index at which a pair must be inserted to become group `groupIndex`. With page,
// report, group, group, detail, group index 1 gives position 3, in front of the second group.
// Group index 2 finds no such group and gives 4, behind the last group and in front of the detail
// pair.
int32_t RDReportDefinition::groupInsertPosition(int32_t groupIndex) const
{
    int32_t position = 0;
    int32_t seen = 0;
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        uint32_t kind = m_areaPairs.pair(i)->getKind();
        if (kind == RDAreaPairCode::GroupKind) {
            if (seen++ == groupIndex)
                return i;
            position = i + 1;
        } else if (kind == RDAreaPairCode::PageKind || kind == RDAreaPairCode::ReportKind) {
            position = i + 1;
        }
    }
    return position;
}

// Collects the groups in one pass, outermost first, so that callers needing all of them avoid a
// search from the start for each.
std::vector<RDGroupAreaPair*> RDReportDefinition::groupAreaPairs() const
{
    std::vector<RDGroupAreaPair*> pairs;
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        if (m_areaPairs.pair(i)->getKind() == RDAreaPairCode::GroupKind)
            pairs.push_back(static_cast<RDGroupAreaPair*>(m_areaPairs.pair(i)));
    }
    return pairs;
}

// Adds `delta` to the stored index of the groups from position `fromGroup` on. The list must
// already have its new order, because positions are counted in it while the stored indexes are
// still the old ones.
void RDReportDefinition::renumberGroups(int32_t fromGroup, int32_t delta)
{
    const std::vector<RDGroupAreaPair*> pairs = groupAreaPairs();
    for (size_t n = static_cast<size_t>(std::max(fromGroup, 0)); n < pairs.size(); ++n) {
        RDGroupAreaPair* pair = pairs[n];
        int32_t oldIndex = pair->getAreaPairCode().getGroupIndex();
        pair->setGroupIndex(static_cast<uint16_t>(oldIndex + delta));
        // Dependents are told after the change, so they can read the new index from the pair and
        // the old one from the argument. That argument points to a local variable and is valid
        // during the call alone.
        pair->notifyDependents(RDAreaPair::RenumberedHint, &oldIndex);
    }
}


// Puts a pair back as group `groupIndex`, from 0 up to the number of groups; the last value
// appends it as the innermost. On true the list owns the pair, on false it is still the caller's.
bool RDReportDefinition::restoreGroupAreaPair(RDGroupAreaPair* pair, int32_t groupIndex)
{
    int32_t groups = getNGroups();
    if (!pair || groupIndex < 0 || groupIndex > groups)
        return false;
    if (!m_areaPairs.insertAt(pair, groupInsertPosition(groupIndex)))
        return false;
    pair->setReportDefinition(this);
    // With groups 0 and 1 and a pair restored at 1, the old group 1 now stands at position 2.
    // Renumbering therefore starts at 2 and gives it index 2, and the restored pair gets its own
    // index separately, without a notice to its dependents.
    renumberGroups(groupIndex + 1, 1);
    if (pair->getAreaPairCode().getGroupIndex() != groupIndex)
        pair->setGroupIndex(static_cast<uint16_t>(groupIndex));
    rebuildSectionList();
    return true;
}

bool RDReportDefinition::removeGroupAreaPair(RDGroupAreaPair* pair)
{
    int32_t groupIndex = -1;
    for (int32_t n = 0; n < getNGroups(); ++n) {
        if (getGroupAreaPair(n) == pair)
            groupIndex = n;
    }
    if (groupIndex < 0)
        return false;
    // The pair is taken out without being deleted, so it passes to the caller and can later go to
    // restoreGroupAreaPair.
    m_areaPairs.remove(pair, false);
    // The followers have moved up one place: of groups 0, 1 and 2 with 1 removed, the old 2 stands
    // at position 1 and gets index 1.
    renumberGroups(groupIndex, -1);
    rebuildSectionList();
    return true;
}

void RDReportDefinition::clearAreaPairs()
{
    // The section list goes first, because it points at sections that belong to the areas of the
    // pairs deleted next.
    m_sections.clear();
    m_areaPairs.deleteAll();
}

// ---- sections ----

RDSection* RDReportDefinition::getSection(uint32_t pairKind, int32_t groupNumber, int32_t index, bool header) const
{
    // `groupNumber` counts for group pairs alone; the other kinds have one pair each. An unknown
    // kind, or a missing pair or area, gives null.
    RDAreaPair* pair = nullptr;
    switch (pairKind) {
    case RDAreaPairCode::PageKind:
        pair = getPageAreaPair();
        break;
    case RDAreaPairCode::ReportKind:
        pair = getReportAreaPair();
        break;
    case RDAreaPairCode::GroupKind:
        pair = getGroupAreaPair(groupNumber);
        break;
    case RDAreaPairCode::DetailKind:
        pair = getDetailArea();
        break;
    default:
        return nullptr;
    }
    RDArea* area = pair ? pair->getArea(header) : nullptr;
    return area ? area->getSection(index) : nullptr;
}

void RDReportDefinition::rebuildSectionList()
{
    m_sections.clear();
    // Rebuilt on every group inserted: a lookup of each group by its index
    // made a report of many groups take the cube of their count, and a list
    // grown a section at a time the square of it again.
    const std::vector<RDGroupAreaPair*> groups = groupAreaPairs();
    std::vector<RDArea*> areas;
    // Pairs or areas that do not exist are skipped, so a report without groups or without a page
    // pair still gets a list.
    const auto take = [&areas](RDAreaPair* pair, bool header) {
        if (RDArea* area = pair ? pair->getArea(header) : nullptr)
            areas.push_back(area);
    };
    // The order gives each section its number. With two groups it is report header, page header,
    // group headers 0 and 1, detail, group footers 1 and 0, report footer, page footer. Footers
    // run backwards so that the innermost group closes first.
    take(getReportAreaPair(), true);
    take(getPageAreaPair(), true);
    for (RDGroupAreaPair* pair : groups)
        take(pair, true);
    take(getDetailArea(), true);
    for (auto pair = groups.rbegin(); pair != groups.rend(); ++pair)
        take(*pair, false);
    take(getReportAreaPair(), false);
    take(getPageAreaPair(), false);
    // Summed in 64 bits, so the total cannot overflow before it is compared with the 32-bit limit.
    // The list is then sized once and filled by index.
    int64_t count = 0;
    for (const RDArea* area : areas)
        count += area->getSectionCount();
    if (count > std::numeric_limits<int32_t>::max() || !m_sections.setSize(static_cast<int32_t>(count)))
        return;
    int32_t next = 0;
    for (const RDArea* area : areas) {
        for (int32_t i = 0; i < area->getSectionCount(); ++i)
            m_sections.setAt(next++, area->getSection(i));
    }
}

void RDReportDefinition::broadcastFirstObjectRefresh()
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        m_sections.section(i)->broadcastFirstObjectRefresh();
}

void RDReportDefinition::broadcastSecondObjectRefresh()
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        m_sections.section(i)->broadcastSecondObjectRefresh();
}

// The identity's first word is a place in the section list and the section resolves the rest. An
// identity taken before sections were added or removed can therefore lead to another section.
RDReportObject* RDReportDefinition::resolveObject(const RDObjectIdentity& identity) const
{
    if (identity.words[0] >= m_sections.getSize())
        return nullptr;
    return m_sections.section(identity.words[0])->resolveObject(identity);
}



// ---- documents ----

RDReportDefinition* RDReportDefinition::getTopLevelDefinition()
{
    // Falls back to this definition when there is no document, or when the top document is not a
    // report or has no definition, so the result is not null.
    if (!m_document)
        return this;
    auto* top = dynamic_cast<RDReportDocument*>(m_document->getTopLevelDocument());
    RDReportDefinition* definition = top ? top->getReportDefinition() : nullptr;
    return definition ? definition : this;
}

RDReportDefinition* RDReportDefinition::getParentDefinition() const
{
    // Null for a main report; other methods use this to tell a subreport from a main report.
    auto* parent = m_document ? dynamic_cast<RDReportDocument*>(m_document->getParentDocument()) : nullptr;
    return parent ? parent->getReportDefinition() : nullptr;
}

// ---- object lists ----

void RDReportDefinition::addLinkedObject(RDReportObject* object)
{
    // Linked objects and OLAP grids are appended without a search, so adding one twice lists it
    // twice. The other object lists below look first and keep an object once.
    m_linkedObjects.add(object);
}

void RDReportDefinition::addHyperlinkedObject(RDReportObject* object)
{
    if (m_hyperlinkedObjects.find(object) < 0)
        m_hyperlinkedObjects.add(object);
}

void RDReportDefinition::removeHyperlinkedObject(RDReportObject* object)
{
    // The object leaves the list but is not deleted; the removals below work the same way.
    m_hyperlinkedObjects.remove(object, false);
}

void RDReportDefinition::addSubreportObject(RDSubreportObject* object)
{
    if (m_subreportObjects.find(object) < 0)
        m_subreportObjects.add(object);
}

void RDReportDefinition::removeSubreportObject(RDSubreportObject* object)
{
    m_subreportObjects.remove(object, false);
}

void RDReportDefinition::addOlapGridObject(RDReportObject* object)
{
    m_olapGridObjects.add(object);
}

void RDReportDefinition::removeOlapGridObject(RDReportObject* object)
{
    m_olapGridObjects.remove(object, false);
}

void RDReportDefinition::addChartObject(RDReportObject* object)
{
    if (m_chartObjects.find(object) < 0)
        m_chartObjects.add(object);
}

void RDReportDefinition::removeChartObject(RDReportObject* object)
{
    m_chartObjects.remove(object, false);
}

void RDReportDefinition::addCrossTabObject(RDReportObject* object)
{
    if (m_crossTabObjects.find(object) < 0)
        m_crossTabObjects.add(object);
}

void RDReportDefinition::removeCrossTabObject(RDReportObject* object)
{
    m_crossTabObjects.remove(object, false);
}

void RDReportDefinition::addToAllObjects(RDReportObject* object)
{
    if (m_allObjects.find(object) < 0)
        m_allObjects.add(object);
}

void RDReportDefinition::removeFromAllObjects(RDReportObject* object)
{
    m_allObjects.remove(object, false);
}

// ---- subreports ----

RDSubreportObject* RDReportDefinition::findSubreportObject(const RDReportDocument* document) const
{
    // Documents are compared by address, so the very document object of the subreport must be
    // passed.
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDSubreportObject* object = subreportAt(m_subreportObjects, i);
        if (object->getSubreportDocument() == document)
            return object;
    }
    return nullptr;
}

bool RDReportDefinition::hasSubreportObject(const RDReportDocument* document) const
{
    return findSubreportObject(document) != nullptr;
}

RDSubreportPromptingVarLinkObject* RDReportDefinition::getLinkObject(const RDReportDocument* document) const
{
    RDSubreportObject* object = findSubreportObject(document);
    return object ? object->getLinkObject() : nullptr;
}

bool RDReportDefinition::areAllLinksComplete() const
{
    // A subreport without a link object counts as incomplete. With no subreports at all the answer
    // is true.
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDSubreportPromptingVarLinkObject* links = subreportAt(m_subreportObjects, i)->getLinkObject();
        if (!links || !links->areLinksComplete())
            return false;
    }
    return true;
}

uint32_t RDReportDefinition::checkLinkObjects() const
{
    // Despite being const this changes the report's links: incomplete ones are removed from each
    // subreport's link object. The first failure ends the walk, and subreports already handled
    // stay changed.
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDSubreportPromptingVarLinkObject* links = subreportAt(m_subreportObjects, i)->getLinkObject();
        if (!links)
            return ReportError(Status::NotSupported);
        if (uint32_t status = links->removeIncompleteLinks())
            return status;
    }
    return 0;
}

void RDReportDefinition::resolveLinkObjects()
{
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDSubreportObject* object = subreportAt(m_subreportObjects, i);
        RDSubreportPromptingVarLinkObject* links = object->getLinkObject();
        RDReportDocument* document = object->getSubreportDocument();
        // Needs both the link object and the subreport's document; a subreport lacking either is
        // passed over and its links stay unresolved.
        if (links && document)
            links->resolveLinks(document);
    }
}

// ---- formulas ----

RDFieldDefinitionInterface* RDReportDefinition::getSelectionFormula(uint32_t useKind) const
{
    switch (useKind) {
    case RDFieldDefinitionInterface::RecordSelection:
        return m_recordSelectionFormula;
    case RDFieldDefinitionInterface::GroupSelection:
        return m_groupSelectionFormula;
    case RDFieldDefinitionInterface::RecordSearch:
        return m_recordSearchFormula;
    case RDFieldDefinitionInterface::GroupSearch:
        return m_groupSearchFormula;
    case RDFieldDefinitionInterface::ViewTimeSelection:
        return m_viewTimeSelectionFormula;
    default:
        return nullptr;
    }
}

// The switch picks the slot and one call then assigns it, so all five formulas follow the same
// reference handling. Null empties the slot, as the destructor does, and an unknown kind changes
// nothing.
void RDReportDefinition::setSelectionFormula(uint32_t useKind, RDFieldDefinitionInterface* formula)
{
    RDFieldDefinitionInterface** slot = nullptr;
    switch (useKind) {
    case RDFieldDefinitionInterface::RecordSelection:
        slot = &m_recordSelectionFormula;
        break;
    case RDFieldDefinitionInterface::GroupSelection:
        slot = &m_groupSelectionFormula;
        break;
    case RDFieldDefinitionInterface::RecordSearch:
        slot = &m_recordSearchFormula;
        break;
    case RDFieldDefinitionInterface::GroupSearch:
        slot = &m_groupSearchFormula;
        break;
    case RDFieldDefinitionInterface::ViewTimeSelection:
        slot = &m_viewTimeSelectionFormula;
        break;
    default:
        return;
    }
    AssignFieldDefinitionRef(*slot, formula, nullptr, 0);
}

// Tells whether the total page count must be known, which is so when its special field is in use
// here or in a subreport at any depth. When this definition has no field manager or cannot give
// the special field, the answer is false without asking the subreports.
bool RDReportDefinition::requiresTotalPageCount()
{
    RDFieldDefinitionInterface* total = nullptr;
    if (!m_fieldManager
        || m_fieldManager->getSpecialField(RDFieldDefinitionInterface::TotalPageCountSpecialKind, total) != 0)
        return false;
    if (total->getUseCount() > 0)
        return true;
    // Enabled alerts ask for the count in a subreport alone; in a main report they are not looked
    // at.
    if (getParentDefinition()) {
        for (int32_t i = 0; i < m_alerts.getSize(); ++i) {
            if (alertAt(m_alerts, i)->isEnabled())
                return true;
        }
    }
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDReportDefinition* subreport = subreportAt(m_subreportObjects, i)->getSubreportDefinition();
        if (subreport && subreport->requiresTotalPageCount())
            return true;
    }
    return false;
}

// ---- sort and bursting fields ----

void RDReportDefinition::deleteSortFields(RDSortFieldList& list)
{
    // Every entry must lose its watcher before deleteAll, for the same reason as in the
    // destructor.
    for (int32_t i = 0; i < list.getSize(); ++i)
        list.field(i)->removeDependent(this);
    list.deleteAll();
}

RDSortField* RDReportDefinition::getRecordSortField(int32_t index) const
{
    return index >= 0 && index < m_recordSortFields.getSize() ? m_recordSortFields.field(index) : nullptr;
}

int32_t RDReportDefinition::insertRecordSortField(int32_t index, RDSortField* field)
{
    // As in placeDependentField, an index below the size replaces the entry there rather than
    // moving it along. On 0 the field still belongs to the caller; on 1 the list owns it.
    if (!placeDependentField(m_recordSortFields, index, field, this))
        return 0;
    markModified();
    return 1;
}

int32_t RDReportDefinition::deleteRecordSortField(int32_t index)
{
    RDSortField* field = getRecordSortField(index);
    if (!field)
        return 0;
    // The entry is unwatched, taken from the list and then deleted, in that order, so the list
    // does not hold a dead pointer at any time.
    field->removeDependent(this);
    m_recordSortFields.removeAt(index);
    delete field;
    markModified();
    return 1;
}

// Copies the entries, so the caller keeps its own list. On failure the old sort fields stay and
// the report is not marked modified.
uint32_t RDReportDefinition::setRecordSortFields(const RDSortFieldList& fields)
{
    if (uint32_t status = replaceDependentFields(m_recordSortFields, fields, this))
        return status;
    markModified();
    return 0;
}

RDSortField* RDReportDefinition::getGroupSortField(int32_t index) const
{
    return index >= 0 && index < m_groupSortFields.getSize() ? m_groupSortFields.field(index) : nullptr;
}

int32_t RDReportDefinition::insertGroupSortField(int32_t index, RDSortField* field)
{
    if (!placeDependentField(m_groupSortFields, index, field, this))
        return 0;
    markModified();
    return 1;
}

// Removes one group sort field and, with `resetGroup`, also ends the sorting of its group. The
// group's options are left alone while another sort field still refers to the same pair: of two
// fields on one pair, removing the first resets nothing and removing the second does.
int32_t RDReportDefinition::deleteGroupSortField(int32_t index, bool resetGroup)
{
    RDSortField* field = getGroupSortField(index);
    if (!field)
        return 0;
    field->removeDependent(this);
    // Read now, because the field is deleted further down.
    RDGroupAreaPair* pair = field->getGroupAreaPair();
    if (resetGroup && pair) {
        bool other = false;
        for (int32_t i = 0; i < m_groupSortFields.getSize(); ++i) {
            if (i != index && m_groupSortFields.field(i)->getGroupAreaPair() == pair)
                other = true;
        }
        if (!other) {
            // The options are changed in a copy and set as a whole, so the change goes through the
            // pair's own setter.
            RDGroupOptions options(pair->getGroupOptions());
            // No group sorting: no count, and no other groups kept or dropped.
            options.setGroupSortOptions(0, 0, 0);
            pair->setGroupOptions(options);
        }
    }
    m_groupSortFields.removeAt(index);
    delete field;
    markModified();
    return 1;
}

uint32_t RDReportDefinition::setGroupSortFields(const RDSortFieldList& fields)
{
    if (uint32_t status = replaceDependentFields(m_groupSortFields, fields, this))
        return status;
    markModified();
    return 0;
}

RDBurstingField* RDReportDefinition::getBurstingField(int32_t index) const
{
    return index >= 0 && index < m_burstingFields.getSize() ? m_burstingFields.field(index) : nullptr;
}

int32_t RDReportDefinition::insertBurstingField(int32_t index, RDBurstingField* field)
{
    if (!placeDependentField(m_burstingFields, index, field, this))
        return 0;
    markModified();
    return 1;
}

uint32_t RDReportDefinition::setBurstingFields(const RDBurstingFieldList& fields)
{
    if (uint32_t status = replaceDependentFields(m_burstingFields, fields, this))
        return status;
    markModified();
    return 0;
}

// ---- alerts ----

int32_t RDReportDefinition::getNReportAlerts(bool includeSubreports) const
{
    int32_t count = m_alerts.getSize();
    if (!includeSubreports)
        return count;
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDReportDefinition* subreport = subreportAt(m_subreportObjects, i)->getSubreportDefinition();
        // One subreport without a definition makes the whole answer 0 instead of a partial count.
        if (!subreport)
            return 0;
        count += subreport->getNReportAlerts(true);
    }
    return count;
}

// Indexes run over this report's own alerts first and then over those of each subreport in turn,
// nested ones included. With 2 own alerts and subreports of 3 and 1, index 4 becomes 2 in the
// first subreport, and index 5 becomes 3, then 0 in the second.
RDReportAlert* RDReportDefinition::getReportAlert(int32_t index, bool includeSubreports) const
{
    if (index < 0)
        return nullptr;
    if (index < m_alerts.getSize())
        return alertAt(m_alerts, index);
    if (!includeSubreports)
        return nullptr;
    index -= m_alerts.getSize();
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDReportDefinition* subreport = subreportAt(m_subreportObjects, i)->getSubreportDefinition();
        if (!subreport)
            return nullptr;
        int32_t count = subreport->getNReportAlerts(true);
        if (index < count)
            return subreport->getReportAlert(index, true);
        index -= count;
    }
    return nullptr;
}

// Names are compared without regard to case, so "Low" and "LOW" are the same alert to addAlert as
// well.
RDReportAlert* RDReportDefinition::findAlert(const CString& name) const
{
    for (int32_t i = 0; i < m_alerts.getSize(); ++i) {
        if (NamesEqualIgnoringCase(alertAt(m_alerts, i)->getName().view(), name.view()))
            return alertAt(m_alerts, i);
    }
    return nullptr;
}

// Refuses null and a name already in use. The list keeps one reference of its own, so the caller's
// reference stays the caller's to release. The alert goes to the end; sortAlerts puts it in order.
int32_t RDReportDefinition::addAlert(RDReportAlert* alert)
{
    if (!alert || findAlert(alert->getName()) || !m_alerts.add(alert))
        return 0;
    alert->addDependent(this);
    alert->addReference();
    return 1;
}

int32_t RDReportDefinition::removeAlert(RDReportAlert* alert)
{
    if (!alert || m_alerts.remove(alert, false) < 0)
        return 0;
    alert->removeDependent(this);
    // Released last, since the alert may cease to exist with this reference.
    alert->releaseReference();
    return 1;
}

// An insertion sort with the highest ordering value first; alerts of equal value keep their order.
// Values 1, 3, 2 become 3, 1, 2 and then 3, 2, 1. Each subreport sorts its own list, and the walk
// ends at the first one without a definition.
void RDReportDefinition::sortAlerts()
{
    for (int32_t i = 1; i < m_alerts.getSize(); ++i) {
        RDReportAlert* alert = alertAt(m_alerts, i);
        if (alert->getOrderingValue() <= alertAt(m_alerts, i - 1)->getOrderingValue())
            continue;
        int32_t target = 0;
        while (target < i && alertAt(m_alerts, target)->getOrderingValue() > alert->getOrderingValue())
            ++target;
        m_alerts.removeAt(i);
        m_alerts.insertAt(alert, target);
    }
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDReportDefinition* subreport = subreportAt(m_subreportObjects, i)->getSubreportDefinition();
        if (!subreport)
            return;
        subreport->sortAlerts();
    }
}

// ---- XML names ----

int32_t RDReportDefinition::binarySearchXmlName(const CString& name, bool& found) const
{
    // The names are kept sorted by Compare, and the search halves the range from `low` up to but
    // not including `high`. When the name is missing, the result is the place where it must be
    // inserted: for "B" among "A" and "C" that is 1.
    int32_t low = 0;
    int32_t high = m_xmlNames.getSize();
    while (low < high) {
        int32_t middle = (low + high) / 2;
        int comparison = m_xmlNames.getAt(middle).Compare(name);
        if (comparison == 0) {
            found = true;
            return middle;
        }
        if (comparison < 0)
            low = middle + 1;
        else
            high = middle;
    }
    found = false;
    return low;
}

int32_t RDReportDefinition::isXmlNameUnused(const CString& name) const
{
    bool found = false;
    binarySearchXmlName(name, found);
    return found ? 0 : 1;
}

int32_t RDReportDefinition::addXmlName(const CString& name)
{
    bool found = false;
    int32_t at = binarySearchXmlName(name, found);
    if (found)
        return 0;
    // Inserting at the place just found keeps the list sorted, on which the search depends.
    return m_xmlNames.insertAt(name, at) ? 1 : 0;
}

// Gives a name not yet in the list, made from `base`. The name is not entered in the list, so the
// caller must pass it to addXmlName, or a second call can give the same one.
void RDReportDefinition::makeUniqueXmlName(CString& name, const CString& base, bool clean) const
{
    CString stem = base;
    if (clean) {
        int32_t colon = stem.Find(u':');
        // With `clean`, everything from the first colon on is cut and characters not allowed in
        // XML names are dropped.
        if (colon >= 0)
            stem = stem.Left(colon);
        CString cleaned;
        for (int32_t i = 0; i < stem.GetLength(); ++i) {
            char16_t character = stem.GetAt(i);
            if (isXmlNameChar(character))
                cleaned += character;
        }
        stem = cleaned;
    }
    int32_t counter = 1;
    bool found = false;
    int32_t at = binarySearchXmlName(stem, found);
    if (found) {
        counter = 0;
        // In the sorted list the names starting with the stem follow directly after the stem
        // itself, so their number is a good first guess. With "Text", "Text_1" and "Text_2" listed
        // the count is 3 and "Text_3" is tried first. The guess may be taken already, so the loop
        // below still tests each candidate and counts on.
        for (int32_t i = at; i < m_xmlNames.getSize() && m_xmlNames.getAt(i).Left(stem.GetLength()) == stem; ++i)
            ++counter;
    }
    if (isXmlNameUnused(stem)) {
        name = stem;
        return;
    }
    for (;; ++counter) {
        std::string digits = std::to_string(counter);
        CString candidate = stem + u"_" + CString(std::u16string(digits.begin(), digits.end()));
        if (isXmlNameUnused(candidate)) {
            name = candidate;
            return;
        }
    }
}

// Gives the report, its area pairs, areas, sections and objects their XML tags and names. The
// first failure ends the walk, and tags prepared up to then stay so.
uint32_t RDReportDefinition::prepareXmlNames()
{
    if (!m_xmlTag)
        return ReportError(Status::NotSupported);
    if (m_xmlTag->getName().IsEmpty()) {
        CSString name;
        // The resource text is loaded just when object names are to be used; in the other case, or
        // when loading fails, the fixed name is taken.
        if (!m_xmlUseObjectNames || !name.loadStringSafe(ReportTextId))
            name = u"FormattedReport";
        m_xmlTag->setName(name);
    }
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        RDAreaPair* pair = m_areaPairs.pair(i);
        if (uint32_t status = pair->prepareXmlTag())
            return status;
        if (uint32_t status = pair->getHeaderArea()->prepareXmlTag())
            return status;
        // An empty footer area gets no tag; clearXmlTags and forEachXmlTag skip it by the same
        // test.
        if (pair->getFooterArea()->getSectionCount() > 0) {
            if (uint32_t status = pair->getFooterArea()->prepareXmlTag())
                return status;
        }
    }
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        if (uint32_t status = section->assignXmlTagName())
            return status;
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            RDXmlTag* objectTag = object->getXmlTag();
            // A name the object already has is kept and entered in the list, so that names made
            // later avoid it. An object without one is given a name now.
            if (!objectTag->getName().IsEmpty())
                addXmlName(objectTag->getName());
            else if (uint32_t status = object->assignXmlTagName())
                return status;
            // Only field objects are asked for their definition, which can still be null, so it is
            // tested before use below.
            RDFieldDefinitionInterface* field = object->isFieldObject() ? object->getFieldDefinition() : nullptr;
            if (object->isLineObject() || object->isBoxObject() || object->isChartObject() || object->isMapObject()
                || object->isOleObject() || object->isBlobFieldObject() || (field && field->isBlobOrGraphicField()))
                objectTag->setFlag(1);
        }
    }
    return 0;
}

void RDReportDefinition::clearXmlTags()
{
    // The list of used names is emptied together with the tags, so the next prepareXmlNames starts
    // without reserved names.
    m_xmlNames.removeAll();
    if (m_xmlTag)
        m_xmlTag->clear();
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        RDAreaPair* pair = m_areaPairs.pair(i);
        if (pair->getXmlTag())
            pair->getXmlTag()->clear();
        if (pair->getHeaderArea()->getXmlTag())
            pair->getHeaderArea()->getXmlTag()->clear();
        if (pair->getFooterArea()->getSectionCount() > 0 && pair->getFooterArea()->getXmlTag())
            pair->getFooterArea()->getXmlTag()->clear();
    }
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        section->getXmlTag()->clear();
        for (int32_t j = 0; j < section->getObjectCount(); ++j)
            section->getObject(j)->getXmlTag()->clear();
    }
}

// Visits the tags in the order report, area pairs with their areas, then sections with their
// objects. Any status other than 0 from `operation` ends the walk and is returned. A missing tag
// also ends it, with NotSupported, so prepareXmlNames should have run before.
uint32_t RDReportDefinition::forEachXmlTag(const std::function<uint32_t(RDXmlTag&)>& operation)
{
    auto apply = [&operation](RDXmlTag* tag) -> uint32_t {
        return tag ? operation(*tag) : ReportError(Status::NotSupported);
    };
    if (uint32_t status = apply(m_xmlTag))
        return status;
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        RDAreaPair* pair = m_areaPairs.pair(i);
        if (uint32_t status = apply(pair->getXmlTag()))
            return status;
        if (uint32_t status = apply(pair->getHeaderArea() ? pair->getHeaderArea()->getXmlTag() : nullptr))
            return status;
        RDArea* footer = pair->getFooterArea();
        if (footer && footer->getSectionCount() > 0) {
            if (uint32_t status = apply(footer->getXmlTag()))
                return status;
        }
    }
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        if (uint32_t status = apply(section->getXmlTag()))
            return status;
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            if (uint32_t status = apply(section->getObject(j)->getXmlTag()))
                return status;
        }
    }
    return 0;
}

// Field object names are matched without regard to case. When several headings match, the first in
// section order is returned.
RDReportObject* RDReportDefinition::findFieldHeadingFor(const CString& fieldObjectName) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        const RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            if (object->isFieldHeadingObject() && object->getFieldObjectName().CompareNoCase(fieldObjectName) == 0)
                return object;
        }
    }
    return nullptr;
}

RDReportObject* RDReportDefinition::findFirstSelectedObject() const
{
    for (int32_t i = 0; i < m_areaPairs.getSize(); ++i) {
        if (RDReportObject* object = m_areaPairs.pair(i)->findFirstSelectedObject())
            return object;
    }
    return nullptr;
}

void RDReportDefinition::setPendingOleItem(CSOleItem* item)
{
    // Setting the same item again must not delete it, hence the early return. Any other item
    // replaces the pending one, which is owned and deleted here.
    if (item == m_pendingOleItem)
        return;
    delete m_pendingOleItem;
    m_pendingOleItem = item;
}

CSOleItem* RDReportDefinition::takePendingOleItem()
{
    CSOleItem* item = m_pendingOleItem;
    // Emptying the slot passes ownership to the caller, so neither the destructor nor a later
    // setPendingOleItem deletes the item.
    m_pendingOleItem = nullptr;
    return item;
}
