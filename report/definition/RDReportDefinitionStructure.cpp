// Structure changes of a report definition: their end with the compilation
// of every formula in use, the setup of a new report, and the printer and
// page margins of main reports.
#include "report/definition/RDReportDefinition.h"

#include "foundation/printers/DevModeHelpers.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/UnPrinter.h"
#include "report/definition/RDColumnAlignment.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDConnection.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <new>

namespace {

// Visits every field definition of the manager, kind by kind; the field
// lists must not change during the visit.
void forEachFieldDefinition(const RDFieldManagerInterface& manager,
    const std::function<void(RDFieldDefinitionInterface&)>& visit)
{
    // Fields are visited by kind number and then by index, so a formula can be reached before
    // another one that it names.
    for (int32_t kind = 0; kind < RDFieldDefinitionInterface::KindCount; ++kind) {
        for (int32_t i = 0; i < manager.getNFields(kind); ++i)
            visit(*manager.getField(kind, i));
    }
}

// The compile visitor: a formula in use that is not compiled is compiled
// (a failure replaces the kept code); an unused record selection left over
// from an older file loses its text.
void compileFormulaField(RDFieldDefinitionInterface& field, uint32_t& kept)
{
    // Fields of other kinds come back as null and are passed over, so the visitor can be handed
    // every field of the manager.
    auto* formula = RDFieldDefinitionInterface::ofKind(&field, RDFieldDefinitionInterface::FormulaKind);
    if (!formula)
        return;
    if (formula->getUseCount() > 0) {
        if (!formula->isCompiled()) {
            // A failure does not stop the visits, and a later success does not reset the code:
            // results of 0, 5, 0 and 7 leave 7 in `kept`.
            if (uint32_t status = formula->compile())
                kept = status;
        }
    } else if (formula->getName() == CString(u"Record_Selection")) {
        formula->setFormulaText(CString(), 0);
    }
}

// Null passes through both steps, so a caller tests only the section it gets back, not the pair or
// the area.
RDSection* firstSection(RDAreaPair* pair, bool header)
{
    RDArea* area = pair ? pair->getArea(header) : nullptr;
    return area ? area->getSection(0) : nullptr;
}

// Detaches every connection of the guideline from its object, last first.
void detachConnections(RDGuideline& guideline)
{
    // The loop ends only when the count reaches 0, so both the object's detach and the delete have
    // to take the connection off the guideline's list.
    while (guideline.getConnectionCount() > 0) {
        RDGuidelineConnection* connection = guideline.getConnections().connection(guideline.getConnectionCount() - 1);
        RDReportObject* object = connection->getObject();
        if (!object || !object->detachFromGuideline(&guideline))
            delete connection;
    }
}

// The printer's margins in `margins`; 0 where the printer gives none.
int16_t askPrinterMargins(Printer* printer, std::array<int32_t, 4>& margins)
{
    // Zeroed before the printer is tested, so the caller has defined values even when the result
    // is 0.
    margins = {0, 0, 0, 0};
    if (!printer)
        return 0;
    return printer->getMinimumMargins(margins[0], margins[1], margins[2], margins[3]);
}

// Splits `total` between two margins in the proportion of the old ones.
// With old margins summing to 0 the total is shared equally.
void splitInProportion(int64_t first, int64_t second, int64_t total, int64_t& newFirst, int64_t& newSecond)
{
    // Old margins of 300 and 100 with a total of 800 become 600 and 200. The second is the
    // remainder, not a division of its own, so the two add up to `total` whatever the rounding: 1
    // and 2 with a total of 10 give 3 and 7.
    int64_t sum = first + second;
    newFirst = sum != 0 ? first * total / sum : total / 2;
    newSecond = total - newFirst;
}

} // namespace

// ---- structure changes ----

uint32_t RDReportDefinition::endChangingStructure(uint16_t noRefresh)
{
    DiagnosticLogger trace;
    trace.start(u"End changing report structure", 0);
    // Cleared before the compile, so that code which tests the flag from here on, as
    // setPageMargins and setPrinter do, marks the report modified and tells the views again.
    m_changingStructure = 0;
    trace.writeEntry(u"Compiling all formulas", CString());
    // A failed compile skips the check of the SQL expressions but none of the steps after it; its
    // status is returned at the very end.
    uint32_t status = compileAllFormulas();
    if (status == 0)
        status = checkSqlExpressionFields();
    // Format formulas that no format took up again during the change (such
    // as the highlighting formulas read with a report, which their objects
    // build anew) go now.
    if (m_fieldManager)
        m_fieldManager->deleteUnusedFormatFormulas();

    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j)
            section->getObject(j)->afterStructureChange();
    }

    // A nonzero `noRefresh` leaves the printer check and the guidelines as they are.
    if (!noRefresh) {
        // Only a main report with a printer gets the check. replacePrinterIfNotReady uses it up,
        // so the printer is tested at most once for each end of a structure change.
        m_printerCheckPending = !getParentDefinition() && m_printer ? 1 : 0;
        // Fonts read with the report wait to be measured; the first one
        // measured settles the printer as asking for it does.
        if (m_printerCheckPending && m_fontManager)
            m_fontManager->setPrinterCheck([this] { replacePrinterIfNotReady(); });
        // Has to come before the removal: it works through guidelines with connections, and after
        // removeAllGuidelines it would find none.
        resnapGuidelines();
        removeAllGuidelines();
        for (int32_t i = 0; i < m_olapGridObjects.getSize(); ++i)
            static_cast<RDReportObject*>(m_olapGridObjects.getAt(i))->afterStructureChange();
    }
    return status;
}

// Runs in three steps under one set of name lookups: the fields in use, the selection formulas,
// then the fields in use again. A failure does not end the run; the last failing status is
// returned, or 0 if there was none.
uint32_t RDReportDefinition::compileAllFormulas()
{
    if (!m_fieldManager)
        return ReportError(Status::NotSupported);
    uint32_t kept = 0;
    // A formula refers to others by name: a scan of every formula for each
    // reference made the compile of a report grow with the square of its
    // formulas.
    struct FormulaLookups {
        RDFieldManagerInterface& fields;
        // The constructor and destructor pair the two calls, so the lookups end on every way out
        // of the function, an exception included. The object has to live until after the last
        // pass.
        explicit FormulaLookups(RDFieldManagerInterface& manager) : fields(manager) { fields.beginFormulaLookups(); }
        ~FormulaLookups() { fields.endFormulaLookups(); }
        // A copy would end the lookups a second time from its own destructor.
        FormulaLookups(const FormulaLookups&) = delete;
        FormulaLookups& operator=(const FormulaLookups&) = delete;
    } lookups(*m_fieldManager);
    forEachFieldDefinition(*m_fieldManager,
        [&kept](RDFieldDefinitionInterface& field) { compileFormulaField(field, kept); });
    // These three are compiled whatever their use count, unlike the formulas that the visitor
    // handles. Those not set are skipped.
    for (RDFieldDefinitionInterface* formula :
        {m_recordSelectionFormula, m_groupSelectionFormula, m_viewTimeSelectionFormula}) {
        if (formula && !formula->isCompiled()) {
            if (uint32_t status = formula->compile())
                kept = status;
        }
    }
    // The second pass takes up only formulas in use that are still not compiled, since the visitor
    // passes over the others. `kept` carries on from the steps before.
    forEachFieldDefinition(*m_fieldManager,
        [&kept](RDFieldDefinitionInterface& field) { compileFormulaField(field, kept); });
    return kept;
}

// Resolves the SQL expressions in use against the database. One failure does not keep the others
// from being tried, and the last failing status is returned.
uint32_t RDReportDefinition::checkSqlExpressionFields()
{
    if (!m_fieldManager)
        return ReportError(Status::NotSupported);
    uint32_t kept = 0;
    forEachFieldDefinition(*m_fieldManager, [&kept](RDFieldDefinitionInterface& field) {
        // Expressions already resolved are not sent to the database again, so a repeated call
        // costs only the walk over the fields.
        if (field.isSQLExpressionField() && field.getUseCount() > 0 && !field.isResolved()) {
            if (uint32_t status = field.resolveAgainstDatabase())
                kept = status;
        }
    });
    return kept;
}

// Builds the report in order of need: printer and fonts, options, field manager with its formulas,
// area pairs, and last the section list. A failing step returns at once and leaves what the
// earlier steps made in the report.
uint32_t RDReportDefinition::initNew(std::unique_ptr<Printer> printer, bool withPageAreaPair, bool resetOptions)
{
    // Noted before the move below, which leaves `printer` null.
    bool printerGiven = printer != nullptr;
    if (!getParentDefinition()) {
        // A subreport skips this block, so a printer passed for one is not kept and goes when the
        // function returns.
        m_printer = printerGiven ? std::move(printer) : createDefaultPrinter(0);
        if (!m_printer)
            return ReportError(Status::MemoryFull);
        // The font manager gets a plain pointer to the printer that m_printer owns. Whoever
        // replaces m_printer has to hand it the new one, as setPrinter does.
        m_fontManager.reset(new (std::nothrow) FontManager(m_printer.get()));
        if (!m_fontManager)
            return ReportError(Status::MemoryFull);
    }
    applyDefaultOptions(resetOptions);
    // Links made in a new report are already in today's form; converting
    // them at the next load would give their group values a second index.
    m_convertReportPartLinks = 0;
    // Has to precede the special fields: it creates m_fieldManager when there is none, and the
    // next step uses that pointer untested.
    if (uint32_t status = createSelectionFormulas())
        return status;
    if (uint32_t status = m_fieldManager->initSpecialVarFields())
        return status;

    RDAreaPair* pagePair = nullptr;
    if (withPageAreaPair) {
        pagePair = new (std::nothrow) RDPageAreaPair(this);
        if (!appendAreaPair(pagePair)) {
            // The report owns a pair only once it is appended, so a refused one is deleted here.
            // After a failed allocation the pointer is null and the delete does nothing.
            delete pagePair;
            return ReportError(Status::MemoryFull);
        }
    }
    RDAreaPair* reportPair = new (std::nothrow) RDReportAreaPair(this);
    if (!appendAreaPair(reportPair)) {
        delete reportPair;
        return ReportError(Status::MemoryFull);
    }
    RDAreaPair* detail = new (std::nothrow) RDDetailArea(this);
    if (!appendAreaPair(detail)) {
        delete detail;
        return ReportError(Status::MemoryFull);
    }
    // The order is report header, page header, detail, report footer, page footer, and it becomes
    // the order of m_sections. The detail pair gives only the area asked for with `true`.
    RDSection* sections[] = {firstSection(reportPair, true), pagePair ? firstSection(pagePair, true) : nullptr,
        firstSection(detail, true), firstSection(reportPair, false),
        pagePair ? firstSection(pagePair, false) : nullptr};
    for (size_t i = 0; i < std::size(sections); ++i) {
        // Without a page pair, entries 1 and 4 are null by design and are skipped. A null in
        // another place means that a section could not be made.
        bool wanted = pagePair || (i != 1 && i != 4);
        if (!wanted)
            continue;
        if (!sections[i] || !m_sections.add(sections[i]))
            return ReportError(Status::MemoryFull);
    }
    // With a printer from the caller the structure change is not ended here. Otherwise it is ended
    // with a refresh, and its status is dropped, so a formula that fails to compile does not fail
    // the setup.
    if (printerGiven)
        return 0;
    (void)endChangingStructure(0);
    return 0;
}

// A detail area stands for the whole set of pairs, so a call on a report that has one changes
// nothing.
uint32_t RDReportDefinition::createDefaultAreaPairs()
{
    if (getDetailArea())
        return 0;
    RDAreaPair* pairs[] = {new (std::nothrow) RDPageAreaPair(this), new (std::nothrow) RDReportAreaPair(this),
        new (std::nothrow) RDDetailArea(this)};
    for (size_t i = 0; i < std::size(pairs); ++i) {
        if (appendAreaPair(pairs[i]))
            continue;
        // Pairs before `i` already belong to the report; the refused one and those after it do
        // not. A failure at 1 deletes the report pair and the detail pair and leaves the page pair
        // in place.
        for (size_t j = i; j < std::size(pairs); ++j)
            delete pairs[j];
        return ReportError(Status::MemoryFull);
    }
    // `pairs` starts with the page pair, but the section list starts with the report header, hence
    // the mixed indexes. The resulting order is the one initNew gives.
    RDSection* sections[] = {firstSection(pairs[1], true), firstSection(pairs[0], true), firstSection(pairs[2], true),
        firstSection(pairs[1], false), firstSection(pairs[0], false)};
    for (RDSection* section : sections) {
        if (!section || !m_sections.add(section))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Makes the field manager if needed, then a new unnamed formula for each of the five uses. A
// failure partway leaves the formulas already set in place.
uint32_t RDReportDefinition::createSelectionFormulas()
{
    if (!m_fieldManager) {
        RDFieldManagerInterface* made = nullptr;
        if (uint32_t status = RDFieldManagerInterface::create(this, made))
            return status;
        m_fieldManager.reset(made);
    }
    for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection,
             RDFieldDefinitionInterface::ViewTimeSelection, RDFieldDefinitionInterface::RecordSearch,
             RDFieldDefinitionInterface::GroupSearch}) {
        RDFieldDefinitionInterface* formula = m_fieldManager->newUnnamedFormulaField(useKind);
        if (!formula)
            return ReportError(Status::MemoryFull);
        setSelectionFormula(useKind, formula);
    }
    return 0;
}

// ---- page margins ----

void RDReportDefinition::setPageMargins(const std::array<int32_t, 4>& margins)
{
    // Stored even during a structure change; only the modified mark and the view update are left
    // out then. A side may be NotSet, which getPageMargins fills from the printer.
    m_pageMargins = margins;
    if (m_changingStructure)
        return;
    markModified();
    updateViews(PageMarginsHint);
}

// Each side that is 0 becomes DefaultMargin, also when the printer itself answered 0. Without a
// printer all four are DefaultMargin and the result is 0.
int16_t RDReportDefinition::getPrinterMargins(std::array<int32_t, 4>& margins)
{
    int16_t result = askPrinterMargins(getPrinter(), margins);
    for (int32_t& margin : margins) {
        if (margin == 0)
            margin = DefaultMargin;
    }
    return result;
}

// Each side is settled by itself: a stored value wins, and a side that is NotSet takes the
// printer's. With all four stored the printer is not asked and the result is 1.
int16_t RDReportDefinition::getPageMargins(std::array<int32_t, 4>& margins)
{
    bool allSet = true;
    for (int32_t margin : m_pageMargins)
        allSet = allSet && margin != NotSet;
    if (allSet) {
        margins = m_pageMargins;
        return 1;
    }
    // A result of 0 is logged and returned, but the margins are still filled, from DefaultMargin
    // and the stored sides.
    int16_t result = getPrinterMargins(margins);
    if (!result) {
        DiagnosticLogger trace;
        trace.start(u"Page margins", 1);
        trace.writeEntry(u"Error", CString(u"Cannot calculate printer margins."));
    }
    for (size_t i = 0; i < margins.size(); ++i) {
        if (m_pageMargins[i] != NotSet)
            margins[i] = m_pageMargins[i];
    }
    return result;
}

// A multiplier from 2 to 9 repeats the width between the side margins, while the margins count
// once. Paper 12000 wide with margins of 500 and 500 and a multiplier of 3 gives 11000 * 3 + 1000
// = 34000. The height stays that of the paper.
void RDReportDefinition::getPrintablePageWidth(SIZE& size)
{
    Printer* printer = getPrinter();
    size = printer ? printer->getPaperSize() : SIZE{0, 0};
    if (m_pageWidthMultiplier < 2 || m_pageWidthMultiplier > 9)
        return;
    std::array<int32_t, 4> margins{};
    (void)getPageMargins(margins);
    int64_t sides = static_cast<int64_t>(margins[0]) + margins[1];
    size.cx = static_cast<LONG>((size.cx - sides) * m_pageWidthMultiplier + sides);
}

// ---- printer ----

bool RDReportDefinition::rescaleMargins(Printer& oldPrinter, Printer& newPrinter, std::array<int32_t, 4>& margins)
{
    if (!oldPrinter.isReady() || !newPrinter.isReady())
        return false;
    // NotSet is a marker and not a length, so a single such side rules out the arithmetic. The
    // caller's margins are then left untouched.
    for (int32_t margin : margins) {
        if (margin == NotSet)
            return false;
    }
    SIZE oldSize = oldPrinter.getPaperSize();
    SIZE newSize = newPrinter.getPaperSize();
    std::array<int32_t, 4> own{};
    if (!newPrinter.getMinimumMargins(own[0], own[1], own[2], own[3]))
        own = {0, 0, 0, 0};
    std::array<int32_t, 4> result = margins;
    for (int32_t pair = 0; pair < 2; ++pair) {
        int64_t first = margins[pair * 2];
        int64_t second = margins[pair * 2 + 1];
        int64_t oldExtent = pair == 0 ? oldSize.cx : oldSize.cy;
        int64_t newExtent = pair == 0 ? newSize.cx : newSize.cy;
        int64_t newFirst = 0;
        int64_t newSecond = 0;
        // The total keeps the extent between the margins unchanged. Margins of 600 and 200 on
        // 12000 leave 11200; on 12400 the total is 1200, split into 900 and 300, which leaves
        // 11200 again.
        splitInProportion(first, second, first + second - oldExtent + newExtent, newFirst, newSecond);
        // When the new paper is smaller than the old extent between the margins, the total turns
        // negative, as 11000 in the example above gives -200. That pair then takes the new
        // printer's own minimum margins; the other pair is judged separately.
        if (newFirst < 0 || newSecond < 0 || newFirst > INT32_MAX || newSecond > INT32_MAX) {
            result[pair * 2] = own[pair * 2];
            result[pair * 2 + 1] = own[pair * 2 + 1];
        } else {
            result[pair * 2] = static_cast<int32_t>(newFirst);
            result[pair * 2 + 1] = static_cast<int32_t>(newSecond);
        }
    }
    margins = result;
    return true;
}

void RDReportDefinition::setPrinter(std::unique_ptr<Printer> printer, int32_t mode, bool notify)
{
    // A replacement for a printer that is not ready would come after this one.
    replacePrinterIfNotReady();
    // When the caller passes the very printer that m_printer owns, the parameter must let go of
    // it, or its destructor would destroy the printer still in use. A null printer also ends here
    // and leaves the current one.
    if (!printer || printer.get() == m_printer.get()) {
        (void)printer.release();
        return;
    }
    // The old printer stays alive through the whole change, since rescaleMargins still reads its
    // paper size.
    std::unique_ptr<Printer> old = std::move(m_printer);
    m_printer = std::move(printer);
    if (m_fontManager)
        m_fontManager->setPrinter(m_printer.get());
    // Works on a copy, so the stored margins change only if the rescaling succeeds.
    if (m_rescaleMarginsWithPrinter && old) {
        std::array<int32_t, 4> margins = m_pageMargins;
        if (rescaleMargins(*old, *m_printer, margins))
            setPageMargins(margins);
    }
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j)
            section->getObject(j)->printerChanged();
    }
    resnapGuidelines();
    if (!m_changingStructure) {
        markModified();
        if (notify)
            updateViews(PrinterHint);
    }
    // A nonzero mode drops both the saved and the old printer. Mode 0 saves the old one only if
    // none is saved yet: going from A to B to C saves A, and B goes when the second call returns.
    if (mode != 0) {
        m_savedPrinter.reset();
        old.reset();
    } else if (!m_savedPrinter) {
        m_savedPrinter = std::move(old);
    }
}

// Acts once for each pending check. setPrinter calls back into this function, and the cleared flag
// is what ends that recursion.
void RDReportDefinition::replacePrinterIfNotReady()
{
    if (!m_printerCheckPending)
        return;
    // Cleared first: the objects that hear of a new printer ask for it.
    m_printerCheckPending = 0;
    Printer* printer = m_printer.get();
    if (!printer || printer->isReady())
        return;
    std::unique_ptr<Printer> replacement;
    // A default printer gives way to an UnPrinter made from the public part of its device mode;
    // another printer is created anew from its own device mode block.
    if (printer->isDefault()) {
        DevModePtr publicPart = publicDevMode(printer->getDevModeBlock());
        replacement.reset(new (std::nothrow) UnPrinter(publicPart.get()));
    } else {
        replacement = createPrinterFromDevMode(printer->getDevModeBlock(), 0);
    }
    // Keeps the resnap inside setPrinter from running, so that the guidelines are aligned once, by
    // the call after the flag is cleared.
    m_refreshingPrinter = 1;
    setPrinter(std::move(replacement), 0, true);
    m_refreshingPrinter = 0;
    resnapGuidelines();
}

// A pending replacement is settled first, so the tests below see the printer that stays. Mode 2 is
// nonzero, so a printer saved earlier is dropped as well.
void RDReportDefinition::refreshDefaultPrinter()
{
    replacePrinterIfNotReady();
    if (getParentDefinition() || !m_printer || !m_printer->isDefault())
        return;
    setPrinter(createPrinterFromDevMode(m_printer->getDevModeBlock(), 0), 2, true);
}

// ---- guidelines ----

void RDReportDefinition::resnapGuidelines()
{
    if (m_refreshingPrinter)
        return;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        RDVerticalRulerDefinition* ruler = section->getVerticalRuler();
        // Sections without a vertical ruler or with free placement have nothing to align here.
        if (!ruler || section->getSectionOptions().freeFormPlacement)
            continue;
        for (int32_t j = 0; j < ruler->getGuidelineCount(); ++j) {
            auto* guideline = dynamic_cast<RDHorizontalGuideline*>(ruler->getGuidelineAt(j));
            if (!guideline || guideline->getConnectionCount() == 0)
                continue;
            // The first failure ends the pass for all remaining sections. Its error is cleared
            // because callers get no status from this function.
            if (guideline->alignBaselineObjects() != 0) {
                ClearCurrentError();
                return;
            }
        }
    }
}

void RDReportDefinition::removeAllGuidelines()
{
    while (m_horizontalRuler && m_horizontalRuler->getGuidelineCount() > 0) {
        RDGuideline* guideline = m_horizontalRuler->getGuidelineAt(m_horizontalRuler->getGuidelineCount() - 1);
        detachConnections(*guideline);
        delete guideline;
        // The ruler goes with its last guideline, which is why the loop condition tests the
        // pointer on each round.
        if (m_horizontalRuler->getGuidelineCount() == 0)
            m_horizontalRuler.reset();
        updateViews(GuidelinesHint);
        markModified();
    }
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        // The ruler is fetched anew on each round, after deleteGuideline has changed the section.
        while (RDVerticalRulerDefinition* ruler = section->getVerticalRuler()) {
            if (ruler->getGuidelineCount() == 0)
                break;
            RDGuideline* guideline = ruler->getGuidelineAt(ruler->getGuidelineCount() - 1);
            detachConnections(*guideline);
            section->deleteGuideline(guideline);
            updateViews(GuidelinesHint);
            markModified();
        }
        // Set for each section, also for one that had no guidelines.
        section->setGuidelinesNeedInit(true);
    }
}

void RDReportDefinition::refreshGuidelines()
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        (void)m_sections.section(i)->refreshGuidelines(false);
}

// The horizontal ruler is dropped and the sections refreshed before the column alignment runs on
// the document. The three modes are only passed on.
void RDReportDefinition::rebuildGuidelines(int32_t pageHeaderMode, int32_t pageFooterMode, int32_t layoutMode)
{
    m_horizontalRuler.reset();
    updateViews(GuidelinesHint);
    markModified();
    refreshGuidelines();
    // The engine answers whether it found anything to align; nothing here
    // depends on that.
    (void)RDColumnAlignment::run(m_document, pageHeaderMode, pageFooterMode, layoutMode);
}
