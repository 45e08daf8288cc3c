/*
 * Collects what an encapsulated page refers to (formats, fonts, borders, sections, report objects,
 * grid lines, subreport instances) and writes it as numbered records, so that page content can
 * name each entry by its position. The add methods register pointers first; the index methods then
 * turn a pointer into the position its record has. Equal formats, fonts, borders and section
 * options are merged by reduce, which runs again after a registration as soon as an index or the
 * instance records are asked for. An index that can't be given is noted by fail and becomes a
 * status only when takeFailure is called, so callers of the index methods have to ask for it.
 */
#include "formatting/pages/PFEncapsulatedPageLists.h"

#include "analysis/grid/RDLineInGridObjectInfo.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextLayout.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// Each record begun in this file carries this version.
constexpr uint16_t kListsVersion = PFEncapsulatedPageArchive::DefaultVersion;
// The two codes wrap a lower status through epfWrap: 31556 when writeInstances fails, 31555 when
// writePageOrigin does.
constexpr uint32_t kInstancesFailed = 31556;
constexpr uint32_t kOriginFailed = 31555;
// The highest index or count accepted for a packed word: 32767 passes, 32768 is reported as a
// failure rather than cut short.
constexpr uint32_t kLargestPackedIndex = 32767;

// std::to_string yields only digits and a minus sign, so widening each char to char16_t keeps the
// text: -7 becomes "-7".
CString epfDecimal(int64_t value)
{
    const std::string digits = std::to_string(value);
    return CString(std::u16string(digits.begin(), digits.end()));
}

// The page record of an object format as bytes: two formats whose records
// are equal look the same on the page, whatever else they hold (such as a
// computed display string).
std::vector<uint8_t> epfPageRecordBytes(const RDReportObjectFormatInstance& format)
{
    auto* file = new CSMemFile(256);
    PFEncapsulatedPageArchive archive(file);
    std::vector<uint8_t> bytes;
    // The flush has to come before the bytes are read, or the file could lack what the archive
    // still buffers. If either step fails the result is an empty vector.
    if (format.writePageRecord(archive) != 0 || archive.flush() != 0)
        return bytes;
    bytes.assign(file->data(), file->data() + file->getLength());
    return bytes;
}

// The class text is compared apart from the record, and first, so formats of different classes are
// told apart without writing two records into memory.
bool epfSameObjectFormat(const RDReportObjectFormatInstance& a, const RDReportObjectFormatInstance& b)
{
    return a.getCssClass() == b.getCssClass() && epfPageRecordBytes(a) == epfPageRecordBytes(b);
}

// Compares member by member. A member added to the section options that shows in their page record
// has to be added here too, or two options differing only in it would be merged and share one
// record.
bool epfSameSectionOptions(const RDSectionOptionsInstance& a, const RDSectionOptionsInstance& b)
{
    return a.areaPairKind == b.areaPairKind && a.isHeader == b.isHeader && a.isSectionOptions == b.isSectionOptions
        && a.visible == b.visible && a.showArea == b.showArea && a.newPageBefore == b.newPageBefore
        && a.newPageAfter == b.newPageAfter && a.keepTogether == b.keepTogether
        && a.suppressBlankSection == b.suppressBlankSection && a.resetPageNumberAfter == b.resetPageNumberAfter
        && a.printAtBottomOfPage == b.printAtBottomOfPage && a.underlaySection == b.underlaySection
        && a.backColour == b.backColour && a.numericOption == b.numericOption
        && a.freeFormPlacement == b.freeFormPlacement && a.reserveMinimumPageFooter == b.reserveMinimumPageFooter
        && a.spareFlag1 == b.spareFlag1 && a.spareFlag2 == b.spareFlag2 && a.relativePositions == b.relativePositions
        && a.changedMask == b.changedMask && a.cssClass == b.cssClass;
}

// Each registered pointer gets the index of the first equal entry; the
// list keeps the distinct entries in first-use order.
template <class T, class Equal>
void epfReduceList(const std::vector<const T*>& list, std::vector<const T*>& distinct,
    std::unordered_map<const void*, uint32_t>& index, Equal equal)
{
    // Both results are rebuilt from nothing. For A, B, A2 with A2 equal to A, distinct becomes A,
    // B and the index maps A to 0, B to 1 and A2 to 0. Entries added at the end later don't move
    // the earlier ones, as the order is that of first use.
    distinct.clear();
    index.clear();
    for (const T* entry : list) {
        // Starts at the position a new entry would get; if the loop finds no equal entry, the
        // value stands and the entry is appended there.
        uint32_t found = static_cast<uint32_t>(distinct.size());
        for (size_t i = 0; i < distinct.size(); ++i) {
            // The pointer test comes first and spares the costlier comparison when the entry is
            // the very same object.
            if (distinct[i] == entry || equal(*distinct[i], *entry)) {
                found = static_cast<uint32_t>(i);
                break;
            }
        }
        if (found == distinct.size())
            distinct.push_back(entry);
        // The key is the registered pointer, also when its entry was merged away, so a caller can
        // look up by the pointer it holds without knowing which one was kept.
        index.emplace(entry, found);
    }
}

// Searches the whole list for the pointer, and ignores null. The lists grouped by definition use
// this form; the page-wide format lists use the one with a set.
template <class T>
void epfAppendOnce(std::vector<const T*>& list, const T* entry)
{
    if (entry && std::find(list.begin(), list.end(), entry) == list.end())
        list.push_back(entry);
}

// `seen` holds the list's entries: a page of many objects registers each
// in constant time, not by a search of all those before it.
template <class T>
void epfAppendOnce(std::vector<const T*>& list, std::unordered_set<const void*>& seen, const T* entry)
{
    // insert returns false for a pointer already in the set, so the list and the set grow
    // together. Only the pointer counts here: equal objects at different addresses are both
    // listed, and merged later by epfReduceList.
    if (entry && seen.insert(entry).second)
        list.push_back(entry);
}

// The seconds of the current time plus its milliseconds, as viewers match
// a page to the run that wrote it.
uint32_t epfTimeStamp()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // With ms = 1700000000123 the result is 1700000000 + 123 = 1700000123. It is therefore not a
    // plain clock time and can't be turned back into one.
    return static_cast<uint32_t>(ms / 1000 + ms % 1000);
}

// Puts a failing status under the given code and passes success through as 0, so it can wrap a
// call's result directly without reporting anything when all went well.
uint32_t epfWrap(uint32_t code, uint32_t status)
{
    return status ? ReportError(code, status) : 0;
}

} // namespace

// Joins the numbers with hyphens: {2, 0, 5} gives "2-0-5", and an empty path gives an empty text.
CString PFGroupPathText(const std::vector<int32_t>& path)
{
    CString text;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i)
            text += u"-";
        text += epfDecimal(path[i]);
    }
    return text;
}

// These defaults hold until copyOptions overwrites the same keys.
PFEncapsulatedPageLists::PFEncapsulatedPageLists()
{
    m_options[EPOptionImage] = EPOptionImageVersion;
    m_options[EPOptionValueFormat] = EPValueFormatType::lmAllowComplexFieldFormatting;
    m_options[EPOptionCssClass] = PFPageExtras::CssClasses;
}

// Only the grid line types are copies made by this class. The other lists hold pointers to objects
// they don't own, which must outlive the lists, since the writers still read through them.
PFEncapsulatedPageLists::~PFEncapsulatedPageLists()
{
    for (RDLineInGridObjectInfo* line : m_gridLineTypes)
        delete line;
}

// An option that was never set reads as 0, just like one set to 0.
uint32_t PFEncapsulatedPageLists::getOption(uint16_t key) const
{
    const auto found = m_options.find(key);
    return found == m_options.end() ? 0 : found->second;
}

// Merges rather than replaces: keys that the given map lacks keep their present value, including
// the constructor's defaults.
void PFEncapsulatedPageLists::copyOptions(const std::map<uint16_t, uint32_t>& options)
{
    for (const auto& [key, value] : options)
        m_options[key] = value;
}

// Clearing m_reduced, here and in the add methods below, makes the next lookUp rebuild the index
// maps; without it a newly registered pointer would be reported as not registered.
void PFEncapsulatedPageLists::addFontColour(const RDFontColourInstance* fontColour)
{
    epfAppendOnce(m_fontColours, m_fontColoursSeen, fontColour);
    m_reduced = false;
}

void PFEncapsulatedPageLists::addFieldFormat(const RDUseCountedFormat* format)
{
    // Formats of another type are left out silently. Asking for the index of one later is a
    // failure, as it never enters the map.
    if (!format || !dynamic_cast<const RDFieldFormatInstance*>(format))
        return;
    epfAppendOnce(m_fieldFormats, m_fieldFormatsSeen, format);
    m_reduced = false;
}

void PFEncapsulatedPageLists::addObjectFormat(const RDReportObjectFormatInstance* format)
{
    epfAppendOnce(m_objectFormats, m_objectFormatsSeen, format);
    m_reduced = false;
    // The class name goes into its own list now, because writeInstances writes the names ahead of
    // the formats and takes them from that list.
    if (format)
        addCssClass(format->getCssClass());
}

void PFEncapsulatedPageLists::addAdornment(const RDAdornmentTypeInstance* adornment)
{
    epfAppendOnce(m_adornments, m_adornmentsSeen, adornment);
    m_reduced = false;
}

void PFEncapsulatedPageLists::addSectionOptions(const RDSectionOptionsInstance* options)
{
    epfAppendOnce(m_sectionOptions, m_sectionOptionsSeen, options);
    m_reduced = false;
    if (options)
        addCssClass(options->cssClass);
}

// A name's position is its index, so names are only appended and each is kept once. Nothing is
// listed when class names are not collected or the text is empty, and getCssClassIndex then gives
// -1.
void PFEncapsulatedPageLists::addCssClass(const CString& text)
{
    if (!cssClassesCollected() || text.IsEmpty())
        return;
    if (std::find(m_cssClasses.begin(), m_cssClasses.end(), text) == m_cssClasses.end())
        m_cssClasses.push_back(text);
}

// Objects are grouped by the report definition they belong to, and an index counts within its
// group: the first object of a second definition has index 0 again. There is one group per
// definition, which writeDrawingObjects relies on to write each object once.
void PFEncapsulatedPageLists::addDrawingObject(const RDReportObject* object)
{
    if (!object)
        return;
    const RDReportDefinition* definition = object->getReportDefinition();
    auto holder = std::find_if(m_drawingObjectHolders.begin(), m_drawingObjectHolders.end(),
        [&](const EPReportObjectHolder& h) { return h.definition == definition; });
    if (holder == m_drawingObjectHolders.end()) {
        m_drawingObjectHolders.push_back(EPReportObjectHolder{definition, {}});
        // push_back may move the vector's elements and invalidates the end iterator, so the holder
        // has to be fetched anew.
        holder = m_drawingObjectHolders.end() - 1;
    }
    epfAppendOnce(holder->objects, object);
}

// Grouped by definition in the same way as the drawing objects, so a section's index is also its
// place within its own report.
void PFEncapsulatedPageLists::addSection(const RDSection* section)
{
    if (!section)
        return;
    const RDReportDefinition* definition = section->getReportDefinition();
    auto holder = std::find_if(m_sectionHolders.begin(), m_sectionHolders.end(),
        [&](const EPSectionFolder& h) { return h.definition == definition; });
    if (holder == m_sectionHolders.end()) {
        m_sectionHolders.push_back(EPSectionFolder{definition, {}});
        holder = m_sectionHolders.end() - 1;
    }
    epfAppendOnce(holder->sections, section);
}

// Compared by value and stored as a copy, so the caller's line may go away afterwards. The
// destructor frees the copy.
void PFEncapsulatedPageLists::addGridLineType(const RDLineInGridObjectInfo& line)
{
    for (const RDLineInGridObjectInfo* listed : m_gridLineTypes) {
        if (*listed == line)
            return;
    }
    m_gridLineTypes.push_back(new RDLineInGridObjectInfo(line));
}

// Takes every node, repeated paths included; they are merged by writeTotallerNodes, which the
// cleared flag makes do its work again.
void PFEncapsulatedPageLists::addTotallerNode(EPTotallerNodeID node)
{
    m_totallerNodes.push_back(std::move(node));
    m_nodesReduced = false;
}

// The caller names the definition here; it is not read from the object. The count and index
// methods find the object only under that same definition.
void PFEncapsulatedPageLists::addImageObject(const RDReportDefinition* definition, PFFormattedReportObjectBase* object)
{
    if (!object)
        return;
    auto holder = std::find_if(m_imageObjectHolders.begin(), m_imageObjectHolders.end(),
        [&](const EPImageObjectHolder& h) { return h.definition == definition; });
    if (holder == m_imageObjectHolders.end()) {
        m_imageObjectHolders.push_back(EPImageObjectHolder{definition, {}});
        holder = m_imageObjectHolders.end() - 1;
    }
    if (std::find(holder->objects.begin(), holder->objects.end(), object) == holder->objects.end())
        holder->objects.push_back(object);
}

int32_t PFEncapsulatedPageLists::getImageObjectCount(const RDReportDefinition* definition) const
{
    return static_cast<int32_t>(imageObjects(definition).size());
}

// An unregistered object gives -1 and records no failure, unlike the index methods that return 0
// and call fail.
int32_t PFEncapsulatedPageLists::getImageObjectIndex(const RDReportDefinition* definition,
    const PFFormattedReportObjectBase* object) const
{
    const std::vector<PFFormattedReportObjectBase*>& objects = imageObjects(definition);
    const auto found = std::find(objects.begin(), objects.end(), object);
    return found == objects.end() ? -1 : static_cast<int32_t>(found - objects.begin());
}

const std::vector<PFFormattedReportObjectBase*>& PFEncapsulatedPageLists::imageObjects(
    const RDReportDefinition* definition) const
{
    // One shared empty vector lets the method return a reference even when the definition has no
    // image objects.
    static const std::vector<PFFormattedReportObjectBase*> none;
    for (const EPImageObjectHolder& holder : m_imageObjectHolders) {
        if (holder.definition == definition)
            return holder.objects;
    }
    return none;
}

// Keeps instances of one definition next to each other, because writeSubreportInstances opens a
// new group whenever the definition changes. Registering A1, B1, A2 gives A1, A2, B1. An insertion
// shifts the instances behind it, so all of them must be registered before the first index is
// taken.
void PFEncapsulatedPageLists::addSubreportInstance(const PFSubreportPageInstance& instance)
{
    if (!instance.instance)
        return;
    // The instance pointer alone decides whether it is already listed; a second registration with
    // another page or group count changes nothing.
    for (const PFSubreportPageInstance& listed : m_subreportInstances) {
        if (listed.instance == instance.instance)
            return;
    }
    if (m_subreportInstances.empty() || m_subreportInstances.back().definition == instance.definition) {
        m_subreportInstances.push_back(instance);
        return;
    }
    // Walks backwards to the last instance of this definition and inserts right behind it, which
    // keeps registration order within the group. The test i-- > 0 lets the unsigned counter reach
    // 0 without wrapping inside the loop.
    for (size_t i = m_subreportInstances.size(); i-- > 0;) {
        if (m_subreportInstances[i].definition == instance.definition) {
            m_subreportInstances.insert(m_subreportInstances.begin() + static_cast<long>(i) + 1, instance);
            return;
        }
    }
    m_subreportInstances.push_back(instance);
}

// The position counts over all definitions together. An unknown instance gives 0, which is also
// the first valid index, so only takeFailure tells the two apart. An index past 32767 is returned
// as it is, with the failure noted.
uint32_t PFEncapsulatedPageLists::subreportInstanceIndex(const void* instance)
{
    for (size_t i = 0; i < m_subreportInstances.size(); ++i) {
        if (m_subreportInstances[i].instance == instance) {
            if (i > kLargestPackedIndex)
                fail(11, u"instance", u"index " + epfDecimal(static_cast<int64_t>(i)) + u" does not fit a packed word");
            return static_cast<uint32_t>(i);
        }
    }
    fail(66, u"subreport instance", u"an instance that was not registered");
    return 0;
}

// Rebuilds all index maps at once from the registered lists, which themselves stay complete. It
// can therefore run any number of times, between or after registrations.
void PFEncapsulatedPageLists::reduce()
{
    epfReduceList(m_objectFormats, m_distinctObjectFormats, m_objectFormatIndex, epfSameObjectFormat);
    epfReduceList(m_fontColours, m_distinctFontColours, m_fontColourIndex,
        [](const RDFontColourInstance& a, const RDFontColourInstance& b) { return a.hasSameValues(b); });
    epfReduceList(m_adornments, m_distinctAdornments, m_adornmentIndex,
        [](const RDAdornmentTypeInstance& a, const RDAdornmentTypeInstance& b) { return a.hasSameValues(b); });
    epfReduceList(m_sectionOptions, m_distinctSectionOptions, m_sectionOptionsIndex, epfSameSectionOptions);
    // Field formats are never merged: each keeps its own position.
    m_fieldFormatIndex.clear();
    for (size_t i = 0; i < m_fieldFormats.size(); ++i)
        m_fieldFormatIndex.emplace(m_fieldFormats[i], static_cast<uint32_t>(i));
    m_reduced = true;
}

// Keeps the first failure and drops later ones until takeFailure clears it. The text reads like
// "Record 11, instance: index 32768 does not fit a packed word".
void PFEncapsulatedPageLists::fail(uint16_t record, const char16_t* field, const CString& why)
{
    if (!m_failure.IsEmpty())
        return;
    m_failure = CString(u"Record ") + epfDecimal(record) + u", " + field + u": " + why;
}

uint32_t PFEncapsulatedPageLists::takeFailure()
{
    if (m_failure.IsEmpty())
        return 0;
    // The text is copied and the member cleared before reporting, so the same lists can be used
    // again and the next failure is not hidden by this one.
    const CString text = m_failure;
    m_failure = CString();
    return ReportError(Status::NotSupported, 0, text);
}

uint32_t PFEncapsulatedPageLists::lookUp(const std::unordered_map<const void*, uint32_t>& map, const void* key,
    uint16_t record, const char16_t* field, const char16_t* what)
{
    // The map passed in is one of the members that reduce refills, so the reference shows the
    // rebuilt contents to the find below.
    if (!m_reduced)
        reduce();
    const auto found = map.find(key);
    // The 0 returned here keeps the caller going but is not a real position; the noted failure is
    // what marks it.
    if (found == map.end()) {
        fail(record, field, CString(what) + u" that was not registered");
        return 0;
    }
    if (found->second > kLargestPackedIndex)
        fail(record, field, CString(u"index ") + epfDecimal(found->second) + u" does not fit a packed word");
    return found->second;
}

uint32_t PFEncapsulatedPageLists::getObjectFormatIndex(const RDReportObjectFormatInstance* format)
{
    return lookUp(m_objectFormatIndex, format, 0, u"object format", u"an object format");
}

uint32_t PFEncapsulatedPageLists::getAdornmentIndex(const RDAdornmentTypeInstance* border)
{
    return lookUp(m_adornmentIndex, border, 0, u"border", u"a border");
}

uint32_t PFEncapsulatedPageLists::getFieldFormatIndex(const RDUseCountedFormat* format)
{
    return lookUp(m_fieldFormatIndex, format, 0, u"field format", u"a field format");
}

uint32_t PFEncapsulatedPageLists::getFontColourIndex(const RDFontColourInstance* fontColour)
{
    return lookUp(m_fontColourIndex, fontColour, 0, u"font and colour", u"a font and colour");
}

uint32_t PFEncapsulatedPageLists::getSectionOptionsIndex(const RDSectionOptionsInstance* options)
{
    return lookUp(m_sectionOptionsIndex, options, 46, u"section options", u"section options");
}

uint32_t PFEncapsulatedPageLists::getDrawingObjectIndex(const RDReportObject* object)
{
    if (object) {
        for (const EPReportObjectHolder& holder : m_drawingObjectHolders) {
            // Only the group of the object's own definition can hold it, since addDrawingObject
            // files it by the same call.
            if (holder.definition != object->getReportDefinition())
                continue;
            const auto found = std::find(holder.objects.begin(), holder.objects.end(), object);
            if (found != holder.objects.end()) {
                const auto index = static_cast<uint32_t>(found - holder.objects.begin());
                if (index > kLargestPackedIndex)
                    fail(0, u"report object", u"index " + epfDecimal(index) + u" does not fit a packed word");
                return index;
            }
        }
    }
    fail(0, u"report object", u"a report object that was not registered");
    return 0;
}

uint32_t PFEncapsulatedPageLists::getSectionIndex(const RDSection* section)
{
    if (section) {
        for (const EPSectionFolder& holder : m_sectionHolders) {
            if (holder.definition != section->getReportDefinition())
                continue;
            const auto found = std::find(holder.sections.begin(), holder.sections.end(), section);
            if (found != holder.sections.end())
                return static_cast<uint32_t>(found - holder.sections.begin());
        }
    }
    fail(46, u"section", u"a section that was not registered");
    return 0;
}

// The quiet counterpart of getGridLineTypeIndex: a line that isn't listed gives false and index 0,
// with no failure noted, so it suits callers that merely ask.
bool PFEncapsulatedPageLists::findGridLineType(const RDLineInGridObjectInfo& line, uint32_t& index)
{
    for (size_t i = 0; i < m_gridLineTypes.size(); ++i)
        if (*m_gridLineTypes[i] == line) {
            index = static_cast<uint32_t>(i);
            return true;
        }
    index = 0;
    return false;
}

uint32_t PFEncapsulatedPageLists::getGridLineTypeIndex(const RDLineInGridObjectInfo& line)
{
    for (size_t i = 0; i < m_gridLineTypes.size(); ++i) {
        if (*m_gridLineTypes[i] == line)
            return static_cast<uint32_t>(i);
    }
    fail(0, u"grid line type", u"a line type that was not registered");
    return 0;
}

// The map is filled by writeTotallerNodes, not by addTotallerNode, so the nodes have to be written
// before a section asks for its index. Sections whose nodes share a path get the same index.
uint32_t PFEncapsulatedPageLists::getTotallerNodeIndex(const void* section)
{
    const auto found = m_totallerNodeIndex.find(section);
    if (found == m_totallerNodeIndex.end()) {
        fail(46, u"totaller node", u"a section without a registered node reference");
        return 0;
    }
    return found->second;
}

int32_t PFEncapsulatedPageLists::getCssClassIndex(const CString& text) const
{
    const auto found = std::find(m_cssClasses.begin(), m_cssClasses.end(), text);
    return found == m_cssClasses.end() ? -1 : static_cast<int32_t>(found - m_cssClasses.begin());
}

int32_t PFEncapsulatedPageLists::reportObjectCount(const RDReportDefinition* definition) const
{
    for (const EPReportObjectHolder& holder : m_drawingObjectHolders) {
        if (holder.definition == definition)
            return static_cast<int32_t>(holder.objects.size());
    }
    return 0;
}

// Refuses an index past 32767 before anything is written for it. As fail keeps the first failure,
// a failure still pending from an earlier index call is the one reported here.
uint32_t PFEncapsulatedPageLists::writeIndex(CSRecordArchive& archive, uint32_t index, uint16_t record,
    const char16_t* field)
{
    if (index > kLargestPackedIndex) {
        fail(record, field, u"index " + epfDecimal(index) + u" does not fit a packed word");
        return takeFailure();
    }
    return archive.writePackedWord(index);
}

uint32_t PFEncapsulatedPageLists::writeNumber(CSRecordArchive& archive, uint32_t value, uint16_t record,
    const char16_t* field)
{
    // The option decides both the encoding and the limit. The value 40000 is written as a packed
    // long with wide numbers and fails without them; with them the limit is 0x7FFFFFFF.
    if (wideNumbers()) {
        if (value > 0x7FFFFFFFu) {
            fail(record, field, epfDecimal(value) + u" does not fit a packed value");
            return takeFailure();
        }
        return archive.writePackedLong(value);
    }
    if (value > kLargestPackedIndex) {
        fail(record, field, epfDecimal(value) + u" is past 32767 without wide numbers");
        return takeFailure();
    }
    return archive.writePackedWord(value);
}

uint32_t PFEncapsulatedPageLists::writeViewRecord(CSRecordArchive& archive, bool groupTree, int32_t zoomMode) const
{
    uint32_t status = archive.beginRecord(82, kListsVersion, 1);
    // The chain used by the writers here: once a step fails, the later ones are skipped and the
    // first status is the one returned.
    status = status ? status : archive.writeByte(groupTree ? 1 : 0);
    // Zoom mode 0 is written as -1 and mode 1 as -2; any other mode gives 100.
    const int16_t scale = zoomMode == 0 ? -1 : zoomMode == 1 ? -2 : 100;
    status = status ? status : archive.writeShort(scale);
    return status ? status : archive.endRecord();
}

// The order of three strings and four words is the record's layout, so a change in it changes what
// a reader gets.
uint32_t PFEncapsulatedPageLists::writePrinterRecord(CSRecordArchive& archive, const PFPagePrinter& printer) const
{
    uint32_t status = archive.beginRecord(81, kListsVersion, 2);
    status = status ? status : archive.writeString(printer.driverName.GetString());
    status = status ? status : archive.writeString(printer.deviceName.GetString());
    status = status ? status : archive.writeString(printer.portName.GetString());
    status = status ? status : archive.writeWord(printer.orientation);
    status = status ? status : archive.writeWord(printer.paperSize);
    status = status ? status : archive.writeWord(printer.paperLength);
    status = status ? status : archive.writeWord(printer.paperWidth);
    return status ? status : archive.endRecord();
}

uint32_t PFEncapsulatedPageLists::writeInstances(CSRecordArchive& archive, const PFPageOrigin* origin)
{
    // Runs even if the maps are up to date, so that the distinct lists written below match the
    // indexes handed out. Records carry no index of their own: their order within each kind is
    // what an index refers to.
    reduce();
    // Without the string table no class name is listed: the records keep -1.
    if (cssClassesCollected()) {
        for (const CString& text : m_cssClasses) {
            uint32_t status = archive.beginRecord(93, kListsVersion, 1);
            status = status ? status : archive.writeString(text.GetString());
            status = status ? status : archive.endRecord();
            if (status)
                return epfWrap(kInstancesFailed, status);
        }
    }
    for (const RDReportObjectFormatInstance* format : m_distinctObjectFormats) {
        if (const uint32_t status = format->writePageRecord(archive, &m_cssClasses))
            return epfWrap(kInstancesFailed, status);
    }
    for (const RDFontColourInstance* fontColour : m_distinctFontColours) {
        if (const uint32_t status = fontColour->writePageRecord(archive))
            return epfWrap(kInstancesFailed, status);
    }
    const bool allSubFormats = (getOption(EPOptionCssClass) & PFPageExtras::AllSubFormats) != 0;
    // Writes the full list, equal formats included, because reduce gives each field format its own
    // position. Leaving one out would shift the index of all that follow.
    for (const RDUseCountedFormat* format : m_fieldFormats) {
        const auto* holder = dynamic_cast<const RDFieldFormatInstance*>(format);
        if (const uint32_t status = holder ? holder->writePageRecord(archive, allSubFormats) : 0)
            return epfWrap(kInstancesFailed, status);
    }
    for (const RDAdornmentTypeInstance* adornment : m_distinctAdornments) {
        if (const uint32_t status = adornment->writePageRecord(archive))
            return epfWrap(kInstancesFailed, status);
    }
    // The section options take the class names as a string array, so the list is copied once for
    // all of them. A failed add is reported as out of memory under the instances code.
    CSStringArray strings;
    for (const CString& text : m_cssClasses) {
        if (!strings.add(text))
            return ReportError(kInstancesFailed, ReportError(Status::MemoryFull));
    }
    for (const RDSectionOptionsInstance* options : m_distinctSectionOptions) {
        if (const uint32_t status = options->writePageRecord(archive, strings))
            return epfWrap(kInstancesFailed, status);
    }
    // Written in list order, which is the order findGridLineType and getGridLineTypeIndex count
    // in.
    for (RDLineInGridObjectInfo* line : m_gridLineTypes) {
        if (const uint32_t status = line->storeLineType(archive))
            return epfWrap(kInstancesFailed, status);
    }
    // The origin is optional; with none the instance records end here and the result is success.
    if (!origin)
        return 0;
    return epfWrap(kInstancesFailed, writeOriginRecord(archive, 94, *origin));
}

uint32_t PFEncapsulatedPageLists::writeOriginRecord(CSRecordArchive& archive, uint16_t tag, const PFPageOrigin& origin) const
{
    uint32_t status = archive.beginRecord(tag, kListsVersion, 2);
    status = status ? status : archive.writeString(PFGroupPathText(origin.groupPath).GetString());
    status = status ? status : archive.writeString(origin.groupName.GetString());
    // Checked just before the value is written. This method is const and so can't go through
    // writeIndex, which may note a failure in the lists; it reports the error directly.
    if (!status && origin.drillDownLevel > kLargestPackedIndex)
        status = ReportError(Status::NotSupported, 0,
            CString(u"Record ") + epfDecimal(tag) + u", drill-down level: does not fit a packed word");
    status = status ? status : archive.writePackedWord(origin.drillDownLevel);
    status = status ? status : archive.writeString(origin.reportName.GetString());
    status = status ? status : archive.writePackedLong(origin.containingPageNumber);
    status = status ? status : archive.writeString(PFGroupPathText(origin.containingGroupPath).GetString());
    status = status ? status : archive.writeString(origin.containingGroupName.GetString());
    status = status ? status : archive.writePackedLong(origin.xOffset);
    status = status ? status : archive.writePackedLong(origin.yOffset);
    return status ? status : archive.endRecord();
}

uint32_t PFEncapsulatedPageLists::writePageOrigin(CSRecordArchive& archive, const PFPageOrigin* origin) const
{
    if (!origin)
        return 0;
    // Both stay 0 in the record unless the origin asks to keep them, which makes the output the
    // same from run to run.
    uint32_t processId = 0;
    uint32_t time = 0;
    if (origin->keepProcessAndTime) {
        processId = static_cast<uint32_t>(getpid());
        time = epfTimeStamp();
    }
    // A page origin of kind 404 is also written under that tag first.
    if (origin->kind == 404) {
        if (const uint32_t status = writeOriginRecord(archive, 404, *origin))
            return epfWrap(kOriginFailed, status);
    }
    // Kind 404 thus yields two records, 404 and then 405, while any other kind yields a single
    // 105.
    uint32_t status = archive.beginRecord(origin->kind == 404 ? 405 : 105, kListsVersion, 2);
    status = status ? status : archive.writePackedWord(origin->number);
    status = status ? status : archive.writePackedLong(processId);
    status = status ? status : archive.writeString(origin->text.GetString());
    status = status ? status : archive.writeDword(time);
    status = status ? status : archive.endRecord();
    return epfWrap(kOriginFailed, status);
}

uint32_t PFEncapsulatedPageLists::writeDrawingObjects(CSRecordArchive& archive, const RDReportDefinition* definition,
    const DefinitionWriter& writeDefinition)
{
    // Records 7 and 8 bracket the definitions and are written even when the definition has no
    // objects. The condition begins the record and, only if that worked, ends it; either failure
    // returns its status.
    if (uint32_t status = archive.beginRecord(7, kListsVersion, 0); status || (status = archive.endRecord()))
        return status;
    // A plain text's lines refer to the page's fonts and colours.
    class PageFonts : public RDFontColourIndexer {
    public:
        explicit PageFonts(PFEncapsulatedPageLists& lists) : m_lists(lists) {}
        uint32_t getFontColourIndex(const RDFontColour& fontColour, uint16_t& index) override
        {
            // A font that was not registered gives index 0 here, and takeFailure in the next line
            // turns the noted failure into the status that stops the writer.
            index = static_cast<uint16_t>(m_lists.getFontColourIndex(&fontColour));
            return m_lists.takeFailure();
        }

    private:
        PFEncapsulatedPageLists& m_lists;
    } fonts(*this);
    for (const EPReportObjectHolder& holder : m_drawingObjectHolders) {
        if (holder.definition != definition)
            continue;
        for (const RDReportObject* object : holder.objects) {
            // A writer passed by the caller replaces the object's own; the object's own also gets
            // the font indexer.
            const uint32_t status = writeDefinition ? writeDefinition(archive, *object)
                                                    : object->writeEncapsulatedDefinition(archive, &fonts);
            if (status)
                return status;
        }
    }
    uint32_t status = archive.beginRecord(8, kListsVersion, 0);
    return status ? status : archive.endRecord();
}

uint32_t PFEncapsulatedPageLists::writeEmptyRecord(CSRecordArchive& archive, uint16_t tag)
{
    const uint32_t status = archive.beginRecord(tag, kListsVersion, 0);
    return status ? status : archive.endRecord();
}

// Writes one group per definition. For A1, A2, B1 the records are 5 (run 1), 7 … 8, 11 … 12, 11 …
// 12, 6, then 5 (run 2), 7 … 8, 11 … 12, 6. It depends on addSubreportInstance keeping the
// instances of a definition together; otherwise a definition would be written more than once.
uint32_t PFEncapsulatedPageLists::writeSubreportInstances(CSRecordArchive& archive,
    const PFSectionWriteSettings& settings, const DefinitionWriter& writeDefinition)
{
    uint32_t runs = 0;
    const RDReportDefinition* previous = nullptr;
    uint32_t status = 0;
    for (int32_t i = 0; !status && i < getSubreportInstanceCount(); ++i) {
        const PFSubreportPageInstance& instance = subreportInstanceAt(i);
        // The first instance is tested by position, as previous starts as null and a null
        // definition would otherwise open no group.
        if (i == 0 || instance.definition != previous) {
            if (i != 0)
                status = writeEmptyRecord(archive, 6);
            // Runs are numbered from 1, while the instance index in record 11 starts at 0 and goes
            // on across runs.
            ++runs;
            status = status ? status : archive.beginRecord(5, kListsVersion, 1);
            status = status ? status : writeIndex(archive, runs, 5, u"run");
            status = status
                ? status
                : writeIndex(archive, static_cast<uint32_t>(getImageObjectCount(instance.definition)), 5,
                      u"image objects");
            // The group count in record 5 is that of the run's first instance; each page below is
            // written with its own.
            status = status ? status : archive.writePackedWord(static_cast<uint32_t>(instance.groupCount));
            status = status ? status : archive.endRecord();
            status = status ? status : writeDrawingObjects(archive, instance.definition, writeDefinition);
            previous = instance.definition;
        }
        // An instance without a page writes an empty one with index 0.
        const uint32_t index = instance.page ? static_cast<uint32_t>(i) : 0;
        status = status ? status : archive.beginRecord(11, kListsVersion, 1);
        status = status ? status : writeIndex(archive, index, 11, u"instance");
        status = status ? status : archive.endRecord();
        // The page gets these lists as well, so that its contents can look up the indexes of what
        // was registered.
        if (!status && instance.page)
            status = instance.page->writeToArchive(archive, *this, settings, instance.groupCount);
        status = status ? status : writeEmptyRecord(archive, 12);
    }
    // Closes the last group, which no change of definition has closed. Without instances nothing
    // is written at all.
    if (!status && runs)
        status = writeEmptyRecord(archive, 6);
    return status;
}

uint32_t PFEncapsulatedPageLists::writeSections(CSRecordArchive& archive, const RDReportDefinition* definition) const
{
    if (uint32_t status = archive.beginRecord(89, kListsVersion, 0); status || (status = archive.endRecord()))
        return status;
    for (const EPSectionFolder& holder : m_sectionHolders) {
        if (holder.definition != definition)
            continue;
        for (const RDSection* section : holder.sections) {
            // The sections are held as const, but writing their record is not a const method,
            // hence the cast. They go out in the order getSectionIndex counts.
            if (const uint32_t status = const_cast<RDSection*>(section)->writePageRecord(archive))
                return status;
        }
    }
    uint32_t status = archive.beginRecord(90, kListsVersion, 0);
    return status ? status : archive.endRecord();
}

uint32_t PFEncapsulatedPageLists::writeTotallerNodes(CSRecordArchive& archive)
{
    // Merges the nodes by path once; a second call without new nodes writes the same list again.
    // With S1 at {1, 2}, S2 at {1, 2} and S3 at {1, 3}, two nodes remain and the index maps S1 and
    // S2 to 0 and S3 to 1.
    if (!m_nodesReduced) {
        std::vector<EPTotallerNodeID> distinct;
        m_totallerNodeIndex.clear();
        for (EPTotallerNodeID& node : m_totallerNodes) {
            size_t found = distinct.size();
            for (size_t i = 0; i < distinct.size(); ++i) {
                // Only the path is compared, so the merged node keeps the two texts of the first
                // node that had it.
                if (distinct[i].path == node.path) {
                    found = i;
                    break;
                }
            }
            // Has to come before the move below, which may empty the node. emplace keeps an
            // existing entry, so a section registered twice stays with its first node.
            m_totallerNodeIndex.emplace(node.section, static_cast<uint32_t>(found));
            if (found == distinct.size())
                distinct.push_back(std::move(node));
        }
        m_totallerNodes = std::move(distinct);
        m_nodesReduced = true;
    }
    if (uint32_t status = archive.beginRecord(74, kListsVersion, 0); status || (status = archive.endRecord()))
        return status;
    for (const EPTotallerNodeID& node : m_totallerNodes) {
        uint32_t status = archive.beginRecord(76, kListsVersion, 4);
        // The length goes ahead of the path numbers so that a reader knows how many follow before
        // the two texts.
        status = status ? status : writeIndex(archive, static_cast<uint32_t>(node.path.size()), 76, u"path length");
        for (size_t i = 0; !status && i < node.path.size(); ++i)
            status = archive.writePackedLong(node.path[i]);
        status = status ? status : archive.writeString(node.firstText.GetString());
        status = status ? status : archive.writeString(node.secondText.GetString());
        status = status ? status : archive.endRecord();
        if (status)
            return status;
    }
    uint32_t status = archive.beginRecord(75, kListsVersion, 0);
    return status ? status : archive.endRecord();
}
