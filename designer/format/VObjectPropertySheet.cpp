/*
 * Edits the formats of one report object or a selection through a sample that the pages share, and
 * turns the outcome into commands. The constructors fill working copies of the object and border
 * formats; prepare then builds the sample, and addPages hands it to the pages, which change the
 * sample and not the object. createFormatCommand compares the sample with the working copies and
 * answers a command only for a difference, so whatever alters one side without a user's choice
 * must alter the other too. DoModal calls prepare itself; a caller that wants a command needs the
 * sample to exist first.
 */
#include "designer/format/VObjectPropertySheet.h"

#include "report/document/RDCleanUndoStackCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "commands/formats/RDFormatMultipleObjectCommand.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "commands/objects/RDChangeObjectNameCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDTextObject.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/nls/CaseFolding.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(VObjectPropertySheet, CSPropertySheet)

namespace {

// Option bits and condition-formula bits of a format's set mask.
constexpr uint32_t AllSetMaskBits = 0xFFFFFFFF;

// Whether the formats hold other values anywhere: each option and each
// condition formula by its bit, the set mask (a mixed option is not a
// value), and the object format's repeat-on-horizontal-pages option, which
// has no bit of its own.
bool formatsDiffer(const RDFormatOptionsBase& a, const RDFormatOptionsBase& b)
{
    if ((a.getSetMask() & AllSetMaskBits) != (b.getSetMask() & AllSetMaskBits))
        return true;
    // The single bit moves from 1 through 2 and 4 up to 0x80000000; the next shift pushes it out
    // of the 32 bits and leaves 0, which ends the loop after 32 rounds.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (a.isOptionDifferent(bit, b))
            return true;
    }
    return false;
}

bool objectFormatsDiffer(const RDReportObjectFormat& a, const RDReportObjectFormat& b)
{
    return formatsDiffer(a, b) || a.getRepeatOnHorizontalPages() != b.getRepeatOnHorizontalPages();
}

bool sameBookmarks(const RDReportPartBookmark& a, const RDReportPartBookmark& b)
{
    return a.getReportURI() == b.getReportURI() && a.getReportObjectName() == b.getReportObjectName()
        && a.getDataContext() == b.getDataContext();
}

// For an object inside a subreport this leads to the definition of the top-level document, whose
// printer and font manager the sheet then uses. Where that chain breaks, the given definition is
// the answer, and null stays null.
RDReportDefinition* mainDefinitionOf(RDReportDefinition* definition)
{
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    auto* top = document ? dynamic_cast<RDReportDocument*>(document->getTopLevelDocument()) : nullptr;
    RDReportDefinition* main = top ? top->getReportDefinition() : nullptr;
    return main ? main : definition;
}

RDFieldManager* fieldManagerOf(RDReportDefinition* definition)
{
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

bool isHorizontalPageNumberField(const RDReportObject& object)
{
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    // The cast covers a field without a definition as well: null in gives null out, and the answer
    // is false.
    const auto* special = field ? dynamic_cast<const RDSpecialVarFieldDefinition*>(field->getField()) : nullptr;
    return special && special->getSpecialKind() == RDSpecialVarFieldDefinition::HPageNumber;
}

// Subreports, cross-tabs and OLAP grids are never repeated on horizontal pages.
bool allowsRepeatOnHorizontalPages(const RDReportObject& object)
{
    return !object.isSubreportObject() && !object.isCrossTabObject() && !object.isOlapGridObject();
}

bool inGroupArea(const RDReportObject& object)
{
    const RDSection* section = object.getSection();
    const RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
    return pair && pair->getKind() == RDAreaPairCode::GroupKind;
}

// A field of a group section showing a database, formula, summary or
// group-name field, or a chart or map, which group data lays out.
bool isDrillDownTarget(const RDReportObject& object)
{
    // Charts and maps are accepted before the group test, so they count in whatever section they
    // stand.
    if (object.isChartObject() || object.isMapObject())
        return true;
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    const RDFieldDefinition* definition = field ? field->getField() : nullptr;
    if (!definition || !inGroupArea(object))
        return false;
    return definition->isDatabaseField() || definition->isFormulaField() || definition->isSummaryField()
        || definition->isGroupNameField();
}

// The objects of a section a report-part link may name.
std::unique_ptr<CSStringArray> drillDownObjectNames(RDSection& section)
{
    // The array is made even when no object qualifies, so the caller gets an empty list and not
    // null.
    auto names = std::make_unique<CSStringArray>();
    for (int32_t i = 0; i < section.getObjectCount(); ++i) {
        RDReportObject* object = section.getObject(i);
        if (!object || object->isSubreportObject() || object->isLineObject() || object->isBoxObject()
            || object->isInPageArea())
            continue;
        // An object without a format is taken as visible; only a format that says otherwise leaves
        // it out.
        const RDReportObjectFormatInterface* format = object->getObjectFormat();
        if (format && !format->isObjectVisible())
            continue;
        const CString& name = object->getName();
        if (!name.IsEmpty())
            names->add(name);
    }
    return names;
}

// A name like `name` that no object of the report has: `name`_1, _2 ...
CString freeObjectNameLike(const RDReportDefinition* definition, const CString& name)
{
    // For "Total" the first try is "Total_1"; if an object is already called "total_1", the next
    // is "Total_2", since case is ignored. Without a definition there is nothing to search and the
    // first candidate is returned.
    for (int number = 1;; ++number) {
        const std::string suffix = "_" + std::to_string(number);
        const CString candidate = name + CString::FromUtf8(suffix);
        bool taken = false;
        const RDSectionList* sections = definition ? &definition->getSections() : nullptr;
        // The taken flag is part of both loop conditions, so one match ends the search through the
        // sections and moves on to the next number.
        for (int32_t s = 0; sections && s < sections->getSize() && !taken; ++s) {
            RDSection* section = sections->section(s);
            for (int32_t i = 0; section && i < section->getObjectCount() && !taken; ++i) {
                RDReportObject* object = section->getObject(i);
                taken = object && NamesEqualIgnoringCase(CString(object->getName()).view(), candidate.view());
            }
        }
        if (!taken)
            return candidate;
    }
}

} // namespace

VObjectPropertySheet::VObjectPropertySheet(UINT captionId, CWnd* parent, RDReportObject* object, UINT startPage,
    bool multiple)
    : CSPropertySheet(captionId, parent, 0), m_targetObject(object), m_multiple(multiple ? 1 : 0),
      m_startPage(startPage)
{
    // Without an object the definition, field manager, printer and font manager stay unset;
    // getDefaultFont makes a printer of its own when it finds none.
    m_reportDefinition = object ? object->getReportDefinition() : nullptr;
    m_fieldManager = fieldManagerOf(m_reportDefinition);
    if (RDReportDefinition* main = mainDefinitionOf(m_reportDefinition)) {
        m_printer = main->getPrinter();
        m_fontManager = main->getFontManager();
    }
    if (object)
        setObject(object);
}

VObjectPropertySheet::VObjectPropertySheet(UINT captionId, CWnd* parent, const std::vector<RDReportObject*>& objects,
    uint16_t canGrow, const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder, UINT startPage,
    bool showHyperlinkPage)
    : CSPropertySheet(captionId, parent, 0), m_selection(objects), m_multiple(1), m_canGrow(canGrow),
      m_showHyperlinkPage(showHyperlinkPage ? 1 : 0), m_startPage(startPage)
{
    // The caller has already merged the formats of the selection; an option that differs between
    // the objects is marked by its missing bit in the set mask.
    m_objectFormat = mergedFormat;
    m_borderFormat.assign(mergedBorder);
    // The selection and the multiple flag are set in the initializer list, so firstObject can
    // already answer from the selection here.
    RDReportObject* first = firstObject();
    m_reportDefinition = first ? first->getReportDefinition() : nullptr;
    m_fieldManager = fieldManagerOf(m_reportDefinition);
    if (RDReportDefinition* main = mainDefinitionOf(m_reportDefinition)) {
        m_printer = main->getPrinter();
        m_fontManager = main->getFontManager();
    }
}

VObjectPropertySheet::VObjectPropertySheet() : CSPropertySheet(static_cast<UINT>(0), nullptr, 0) {}

// The sample goes while the font its font colour names is still there; the
// font manager made here goes before the printer it measures on.
VObjectPropertySheet::~VObjectPropertySheet()
{
    m_sample.reset();
    m_madeFontManager.reset();
    m_madePrinter.reset();
}

// The object that stands for the whole edit where only one can be asked, such as for the report
// definition or the link shown. It may be null, so callers check it.
RDReportObject* VObjectPropertySheet::firstObject() const
{
    if (m_multiple && !m_selection.empty())
        return m_selection.front();
    return m_targetObject;
}

std::vector<RDReportObject*> VObjectPropertySheet::objects() const
{
    // In multiple mode the selection is returned even when it is empty, unlike firstObject, which
    // then falls back to the target object.
    if (m_multiple)
        return m_selection;
    return m_targetObject ? std::vector<RDReportObject*>{m_targetObject} : std::vector<RDReportObject*>{};
}

CSCommand* VObjectPropertySheet::applyToObject(RDReportDocument* document)
{
    if (m_targetObject) {
        (void)m_commonPage.applyToObject(document, m_targetObject);
        // A border page without a window has no controls to read, so it is left out.
        if (m_borderPage.m_hWnd)
            (void)m_borderPage.applyToObject(document, m_targetObject);
    }
    // The clean-up command is answered whether or not there was a target; null means only that the
    // allocation failed.
    return new (std::nothrow) RDCleanUndoStackCommand(document);
}

// Null stands both for nothing to change and for a failed step, so a caller cannot tell the two
// apart. The caller owns the command it gets.
CSCommand* VObjectPropertySheet::createFormatCommand(RDReportDocument* document, RDReportObject* object)
{
    if (!m_sample)
        return nullptr;
    std::vector<std::unique_ptr<CSCommand>> renames;
    // A given object becomes the target and reloads the working copies, so the sample is compared
    // with that object's own formats. No rename is made on this path, since one name cannot be
    // given to several objects in turn.
    if (object)
        setObject(object);
    else if (!makeNameCommands(document, renames))
        return nullptr;
    const bool rename = !renames.empty();
    bool changed = false;
    if (const RDReportObjectFormat* format = m_sample->getObjectFormat();
        format && objectFormatsDiffer(*format, m_objectFormat)) {
        // The commands below are built from the working copies, so these take over the sample's
        // values first. A further call without an object then compares with the values already
        // taken.
        m_objectFormat = *format;
        changed = true;
    }
    if (const RDAdornmentType* border = m_sample->getBorderFormat(); border && formatsDiffer(*border, m_borderFormat)) {
        m_borderFormat.assign(*border);
        changed = true;
    }
    // A bookmark the user left alone is passed on as null, which keeps it apart from one that was
    // changed.
    const RDReportPartBookmark* bookmark = m_sample->isBookmarkChanged() ? m_sample->getBookmark() : nullptr;
    if (!changed && !bookmark && !rename)
        return nullptr;
    // No rename can be lost here, because makeNameCommands adds none in multiple mode.
    if (m_multiple)
        return new (std::nothrow)
            RDFormatMultipleObjectCommand(document, m_selection, m_objectFormat, m_borderFormat, bookmark);
    RDReportObject* target = object ? object : m_targetObject;
    // The command is held by a smart pointer until the end, so an early return while the renames
    // are added frees it.
    std::unique_ptr<RDFormatObjectCommand> command(
        new (std::nothrow) RDFormatObjectCommand(document, target, m_objectFormat, m_borderFormat, bookmark));
    if (!command)
        return nullptr;
    // The rename runs and undoes with the formats, as one step.
    for (std::unique_ptr<CSCommand>& step : renames) {
        if (!command->addCommand(step.release()))
            return nullptr;
    }
    return command.release();
}

// Fills the list with the steps of a rename. True with an empty list means that there is nothing
// to rename: several objects, an empty name or the same name. False means that a command could not
// be allocated.
bool VObjectPropertySheet::makeNameCommands(RDReportDocument* document,
    std::vector<std::unique_ptr<CSCommand>>& commands) const
{
    if (!m_targetObject || !m_sample || m_multiple)
        return true;
    const CString wanted = m_sample->getName();
    const CString current(m_targetObject->getName());
    if (wanted.IsEmpty() || wanted == current)
        return true;
    if (!NamesEqualIgnoringCase(wanted.view(), current.view())) {
        commands.emplace_back(new (std::nothrow) RDChangeObjectNameCommand(document, m_targetObject, wanted));
    } else {
        // Here the names differ only in case, and a comparison that ignores case would find the
        // new name in use by the object itself. From "total" to "Total" the steps are "total" to
        // "Total_1", then "Total_1" to "Total"; both must run, in this order.
        const CString step = freeObjectNameLike(m_reportDefinition, wanted);
        commands.emplace_back(new (std::nothrow) RDChangeObjectNameCommand(document, m_targetObject, current, step));
        commands.emplace_back(new (std::nothrow) RDChangeObjectNameCommand(document, m_targetObject, step, wanted));
    }
    // A failed allocation leaves a null entry in the list, which is caught here before the entries
    // are used.
    return std::all_of(commands.begin(), commands.end(), [](const auto& made) { return made != nullptr; });
}

// Must succeed before the pages or createFormatCommand can work, since both need the sample.
bool VObjectPropertySheet::prepare(bool clearSetFlagsFirst)
{
    m_clearSetFlags = clearSetFlagsFirst ? 1 : 0;
    // The working copies are cleared before the sample is made, because the sample of a selection
    // is built from them.
    if (clearSetFlagsFirst)
        clearSetFlags();
    if (!createSample())
        return false;
    // The sample of a single object is built from the object itself and so still carries the bits;
    // clearing them here keeps both sides equal, so that createFormatCommand sees no change.
    if (clearSetFlagsFirst)
        clearSampleSetFlags();
    if (!m_multiple && m_targetObject) {
        m_sample->setName(m_targetObject->getName());
        m_sample->setRepeatOnHorizontalPagesAllowed(allowsRepeatOnHorizontalPages(*m_targetObject));
        m_sample->setHorizontalPageNumber(isHorizontalPageNumberField(*m_targetObject));
    } else {
        // Both answers start as true and one object that does not qualify turns them off for the
        // whole selection. Two page number fields and a text give false for the page number
        // options.
        bool allowed = true;
        bool pageNumbers = true;
        for (const RDReportObject* object : m_selection) {
            allowed = allowed && allowsRepeatOnHorizontalPages(*object);
            pageNumbers = pageNumbers && isHorizontalPageNumberField(*object);
        }
        m_sample->setRepeatOnHorizontalPagesAllowed(allowed);
        m_sample->setHorizontalPageNumber(pageNumbers);
    }
    return addPages();
}

// False when there is no object to show or no default font to show it in. A field is the
// exception: its sample is made without asking for that font.
bool VObjectPropertySheet::createSample()
{
    ReportObjectSample* made = nullptr;
    if (m_multiple) {
        if (LogicalFont* font = getDefaultFont()) {
            const RDFontColour fontColour(font, 0, false);
            made = ReportObjectSample::createForSelection(m_objectFormat, m_borderFormat, fontColour,
                ReportObjectSample::MultipleObjectsKind, m_canGrow);
        }
    } else if (m_targetObject && m_targetObject->isFieldObject()) {
        made = ReportObjectSample::createForFieldReportObject(*m_targetObject);
    } else if (m_targetObject) {
        if (LogicalFont* font = getDefaultFont()) {
            const RDFontColour fontColour(font, 0, false);
            made = ReportObjectSample::createForReportObject(*m_targetObject, fontColour);
        }
    }
    // The pages receive this sample as a plain pointer, so the sheet has to keep it for as long as
    // they are in use.
    m_sample.reset(made);
    return m_sample != nullptr;
}

bool VObjectPropertySheet::addFormatPage(VObjectFormatPage& page, UINT startNumber)
{
    // A page that already has a window is in the sheet, and adding it again would give it a second
    // tab.
    if (page.m_hWnd)
        return true;
    AddPage(&page);
    if (&page == &m_commonPage)
        m_commonPage.setSeveralObjects(m_multiple != 0);
    // The target goes in before the sample, because a page's setSample may already read the target
    // object.
    page.setTargetObject(firstObject());
    if (!page.setSample(m_sample.get(), m_fieldManager))
        return false;
    // The start page is known by its number until now; the template id of the matching page is
    // noted for opening it.
    if (m_startPage == startNumber)
        m_startPageId = page.m_templateId;
    return true;
}

// The order of the calls is the order of the tabs. The hyperlink page comes last and only when the
// sheet was asked to show it.
bool VObjectPropertySheet::addPages()
{
    if (!addFormatPage(m_commonPage, CommonStartPage))
        return false;
    if (!addFormatPage(m_borderPage, BorderStartPage))
        return false;
    if (!m_showHyperlinkPage || m_hyperlinkPage.m_hWnd)
        return true;
    // The page loads from the sample, so the bookmark and the link kind must be in the sample
    // before the page is added.
    if (!prepareHyperlinkPage())
        return false;
    return addFormatPage(m_hyperlinkPage, HyperlinkStartPage);
}

bool VObjectPropertySheet::prepareHyperlinkPage()
{
    RDReportObject* first = firstObject();
    if (!first || !m_sample)
        return false;
    RDReportObjectFormat* sampleFormat = m_sample->getObjectFormat();
    const RDReportPartBookmark* shown = first->getReportPartBookmark();
    // The links are uniform when no object has one or when all have the same one. If the first
    // object has a link and the second has none, the comparison of the null tests already makes
    // them differ.
    bool uniform = true;
    for (const RDReportObject* object : objects()) {
        const RDReportPartBookmark* own = object->getReportPartBookmark();
        if ((own == nullptr) != (shown == nullptr) || (own && !sameBookmarks(*own, *shown)))
            uniform = false;
    }
    // A shared link is copied, so that editing does not touch the object's own. With mixed links
    // or none, the page starts from a new bookmark made for the first object.
    RDReportPartBookmark* bookmark = uniform && shown ? new (std::nothrow) RDReportPartBookmark(*shown)
                                                      : new (std::nothrow) RDReportPartBookmark(m_reportDefinition, first);
    if (!bookmark)
        return false;
    m_sample->setBookmark(bookmark);
    // Dropping the bit marks the link as mixed; the test of the same bit further down then shows
    // the entry for several hyperlinks.
    if (!uniform && sampleFormat)
        sampleFormat->setSetMask(sampleFormat->getSetMask() & ~HyperlinkUniformBit);

    m_drillDownNodes.reset(new (std::nothrow) std::vector<std::unique_ptr<ReportPartDrillDownNode>>);
    if (!m_drillDownNodes)
        return false;
    // One object that is no drill-down target is enough to leave the node list empty, though the
    // list itself is still made and given to the page.
    std::vector<RDReportObject*> targets = objects();
    const bool drillDown = std::all_of(targets.begin(), targets.end(),
        [](const RDReportObject* object) { return isDrillDownTarget(*object); });
    RDSection* section = first->getSection();
    RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
    RDAreaPair* next = nullptr;
    // The link leads one group level deeper: from a group at level 1 the sections of the pair at
    // level 2 are offered. Page and detail pairs have no such next level here.
    if (drillDown && pair && m_reportDefinition && pair->getKind() != RDAreaPairCode::PageKind
        && pair->getKind() != RDAreaPairCode::DetailKind)
        next = m_reportDefinition->getAreaPairByLevel(pair->getLevel() + 1);
    // Header sections come before footer sections. A missing pair or area is a null entry, which
    // the inner loop skips by its condition.
    for (RDArea* area : {next ? next->getHeaderArea() : nullptr, next ? next->getFooterArea() : nullptr}) {
        for (int32_t i = 0; area && i < area->getSectionCount(); ++i) {
            RDSection* candidate = area->getSection(i);
            // Hidden sections and those without objects get no node.
            if (!candidate || !candidate->isShown() || candidate->getObjectCount() == 0)
                continue;
            m_drillDownNodes->push_back(
                std::make_unique<ReportPartDrillDownNode>(candidate->getName(), drillDownObjectNames(*candidate)));
        }
    }
    // The page only borrows the nodes; the sheet owns them and must not replace the list while the
    // page uses it.
    m_hyperlinkPage.setDrillDownNodes(m_drillDownNodes.get());

    RDReportDocument* document = m_reportDefinition ? m_reportDefinition->getDocument() : nullptr;
    // The stored name comes first, and the document's path is used only when that name is empty.
    // Without a document the page gets an empty name.
    CString fileName = document ? document->getStoredName() : CString();
    if (fileName.IsEmpty() && document)
        fileName = document->GetPathName();
    m_hyperlinkPage.setReportFileName(fileName);
    m_hyperlinkPage.setMainReport(document && !document->getParentDocument());
    // The marker is written to the working copy and to the sample alike. Set in the sample alone,
    // it would look like a choice of the user and lead to a format command.
    if (sampleFormat && !sampleFormat->carries(HyperlinkUniformBit)) {
        m_objectFormat.setHyperlinkKindValue(SeveralHyperlinks);
        sampleFormat->setHyperlinkKindValue(SeveralHyperlinks);
    }
    m_hyperlinkPage.setGridTarget(first->isCrossTabObject() || first->isOlapGridObject());
    m_hyperlinkPage.setFieldObject(allFieldsAreStrings());
    return true;
}

bool VObjectPropertySheet::allFieldsAreStrings() const
{
    const std::vector<RDReportObject*> formatted = objects();
    // The test for an empty list is needed because all_of is true for an empty range.
    return !formatted.empty() && std::all_of(formatted.begin(), formatted.end(), [](const RDReportObject* object) {
        const auto* field = dynamic_cast<const RDFieldObject*>(object);
        return field && field->getField() && field->getField()->getValueType() == RDFieldDefinition::StringType;
    });
}

// Makes the object the target and loads the working copies from it. The object is used at once and
// must not be null.
void VObjectPropertySheet::setObject(RDReportObject* object)
{
    m_targetObject = object;
    m_canGrow = object->supportsCanGrow() ? CanGrowAll : CanGrowNone;
    // If the object's format is not of this type, the working copy keeps the values it had before.
    if (const auto* format = dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat()))
        m_objectFormat = *format;
    if (const auto* border = dynamic_cast<const RDAdornmentType*>(object->getAdornmentType()))
        m_borderFormat.assign(*border);
    // A text's alignment is its paragraphs', which the sample shows in its
    // format: the working copy starts from it too, so that it is not taken
    // for a change.
    if (const auto* text = dynamic_cast<const RDTextObject*>(object))
        m_objectFormat.setHorAlignment(text->getHorAlignment());
    // The formats just copied bring the object's own bits back, so the clearing chosen in prepare
    // is repeated for each new target.
    if (m_clearSetFlags)
        clearSetFlags();
}

bool VObjectPropertySheet::clearSetFlags()
{
    // Only the two hyperlink bits are taken out of the mask; the other options keep theirs.
    m_objectFormat.setSetMask(m_objectFormat.getSetMask() & ~(HyperlinkUniformBit | HyperlinkFormulaUniformBit));
    return true;
}

// The counterpart of clearSetFlags for the sample; false when there is no sample or it has no
// object format.
bool VObjectPropertySheet::clearSampleSetFlags()
{
    RDReportObjectFormat* format = m_sample ? m_sample->getObjectFormat() : nullptr;
    if (!format)
        return false;
    format->setSetMask(format->getSetMask() & ~(HyperlinkUniformBit | HyperlinkFormulaUniformBit));
    return true;
}

INT_PTR VObjectPropertySheet::DoModal()
{
    // Reset on each run, so that after IDCANCEL the flag tells a start page that was not found
    // from a dialog the user cancelled.
    m_startPageMissing = false;
    if (!prepare(false))
        return IDCANCEL;
    if (!m_startPageCaption.IsEmpty()) {
        m_openingPage = nullptr;
        for (int i = 0; i < GetPageCount() && !m_openingPage; ++i) {
            // The first page with the wanted caption wins. The search has to follow prepare, since
            // the pages are added there.
            if (CPropertyPage* page = GetPage(i); page && pageCaption(*page) == m_startPageCaption)
                m_openingPage = page;
        }
        m_startPageMissing = m_openingPage == nullptr;
        if (m_startPageMissing)
            return IDCANCEL;
    }
    // The index is negative for a page that is not in this sheet, and such a page is not
    // activated.
    if (m_openingPage && GetPageIndex(m_openingPage) >= 0) {
        // The page chosen directly takes the place of the start page that addFormatPage noted by
        // its number.
        m_startPageId = 0;
        SetActivePage(m_openingPage);
    }
    return CSPropertySheet::DoModal();
}

std::vector<CString> VObjectPropertySheet::pageCaptions() const
{
    std::vector<CString> captions;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (const CPropertyPage* page = GetPage(i))
            captions.push_back(pageCaption(*page));
    }
    return captions;
}

// The text shown on a page's tab. DoModal and pageCaptions both use it, so a caption taken from
// the list finds its page again.
CString VObjectPropertySheet::pageCaption(const CPropertyPage& page)
{
    if (!page.m_strCaption.IsEmpty())
        return page.m_strCaption;
    // A page without a caption of its own is named by the title in its dialog template, which is
    // read from the resources because the page may not have a window yet.
    HRSRC found = FindResourceW(page.m_psp.hInstance, page.m_psp.pszTemplate, RT_DIALOG);
    const void* data = found ? LockResource(LoadResource(page.m_psp.hInstance, found)) : nullptr;
    DialogTemplateDescription description;
    // Without a readable template the caption is empty; pageCaptions still lists it, so its
    // entries stay in step with the pages.
    if (!data || !ReadDialogTemplate(data, SizeofResource(page.m_psp.hInstance, found), description))
        return CString();
    return CString(description.title);
}

// One such object in the selection is enough, and without objects the answer is false.
bool VObjectPropertySheet::hasObjectInGridCell() const
{
    const std::vector<RDReportObject*> list = objects();
    return std::any_of(list.begin(), list.end(), [](const RDReportObject* object) {
        return object->isFieldObjectInCrossTab() || object->isTextObjectInCrossTab();
    });
}

bool VObjectPropertySheet::hasObjectInGridHeading() const
{
    const std::vector<RDReportObject*> list = objects();
    return std::any_of(
        list.begin(), list.end(), [](const RDReportObject* object) { return object->isInGridSectionHeading(); });
}

bool VObjectPropertySheet::hasGridHeadingObject() const
{
    const std::vector<RDReportObject*> list = objects();
    return std::any_of(list.begin(), list.end(),
        [](const RDReportObject* object) { return object->isOlapGridSectionHeadingObject(); });
}

// Finds the largest box that fits inside all the objects, taking the smallest width and the
// smallest height separately. A 300 by 100 object turned by 90 degrees counts as 100 by 300;
// together with an unturned 200 by 400 object the result is 100 by 300. Without objects both sizes
// are 0.
void VObjectPropertySheet::getTextBoxSize(int32_t& width, int32_t& height) const
{
    width = 0;
    height = 0;
    bool first = true;
    for (const RDReportObject* object : objects()) {
        const RDReportObjectFormatInterface* own = object->getObjectFormat();
        // A rotation that is uniform in the working copy applies to all objects, even where their
        // own differs from it; otherwise each object's own is used, or 0 without a format.
        const int16_t rotation = m_objectFormat.carries(RotationUniformBit) ? m_objectFormat.getRotation()
            : own                                                          ? own->getRotationDegrees()
                                                                           : 0;
        int32_t w = object->getWidth();
        int32_t h = object->getHeight();
        // Any rotation other than 0 swaps the sides.
        if (rotation != 0)
            std::swap(w, h);
        // The first object sets the sizes, as the minimum with the starting 0 would stay 0.
        width = first ? w : std::min(width, w);
        height = first ? h : std::min(height, h);
        first = false;
    }
}

LogicalFont* VObjectPropertySheet::getDefaultFont()
{
    // The default printer and its font manager are made once, on the first call that finds no
    // printer, and are reused afterwards.
    if (!m_printer) {
        m_madePrinter = createDefaultPrinter(0);
        if (!m_madePrinter)
            return nullptr;
        m_madeFontManager.reset(new (std::nothrow) FontManager(m_madePrinter.get()));
        if (!m_madeFontManager) {
            // m_printer is still null at this point, so dropping the printer lets a later call
            // start over.
            m_madePrinter.reset();
            return nullptr;
        }
        m_printer = m_madePrinter.get();
        m_fontManager = m_madeFontManager.get();
        m_ownsPrinter = 1;
    }
    return NewObjectFonts::getFont(m_fontManager, NewObjectFonts::TextKind);
}

// Null when there is no printer or its port has no device context. The handle belongs to the
// printer's port, so the caller must not delete it.
HDC VObjectPropertySheet::getPrinterDC() const
{
    if (!m_printer)
        return nullptr;
    CDC* dc = m_printer->getPort().getDC();
    return dc ? dc->GetSafeHdc() : nullptr;
}
