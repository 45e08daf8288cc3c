/*
 * Formats one report section for one page: it builds a formatted section, fills it with formatted
 * objects and decides where to cut when the space runs out. formatSection drives the work: it
 * tests the section's height, gives each object its format for the current record, drops objects
 * that belong to another page, then creates and places the rest. If something runs over the
 * bottom, splitContinuingObjects moves the cut up until what stays fits, and settleGeometry then
 * fixes the final size. The steps share the member resumeOffset, the part of the section shown on
 * earlier pages, along with workingObjects and lastGridPiece, which formatSection resets at its
 * start. Both available.cy and the next page's resume offset change along the way, so the order of
 * the steps matters.
 */
#include "formatting/formatter/PFSectionFormatter.h"

#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/state/PFReportFormatInfo.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaFieldValueSource.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>

namespace {

// A grid hands its pieces one after the other; a chain longer than this is
// taken for a broken one.
constexpr int32_t MaxGridPiecesPlaced = 4096;
// Each pass of the cut either removes an object or raises the cut; a run
// of passes longer than this is taken for a split that never settles.
constexpr int32_t MaxSectionSplitPasses = 1024;

// A map needs separate handling in the blank tests, because it reports itself blank until it has
// been laid out. An object without a report object counts as no map.
bool isFormattedMap(const PFFormattedReportObjectBase& object)
{
    return object.reportObject && object.reportObject->isMapObject();
}

// Offsets are added in 64 bits and cut back to the 32-bit range here, so an extreme position
// sticks at the limit instead of wrapping to the other sign: 2000000000 + 500000000 gives
// 2147483647.
int32_t clampSectionTwips(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A missing format counts as not keeping together, so such an object may be split.
bool formatKeepsTogether(const RDReportObjectFormatInstance* format)
{
    return format && format->getKeepObjectTogether() != 0;
}

} // namespace

PFSectionFormatter::PFSectionFormatter(PFInstanceDataSource* source, CSObject* key, void* document,
    PFReportInstanceFormatInfo* info, CSPort* drawingPort, bool keepRefresh)
    : dataSource(source), contextKey(key), documentContext(document), formatInfo(info), port(drawingPort),
      keepRefreshPages(keepRefresh ? 1 : 0)
{
}

PFSectionFormatter::~PFSectionFormatter() = default;

// Null until formatSection has stored a data context, or when it was given none.
FormulaDataSource* PFSectionFormatter::formulaContext() const
{
    return dataContext ? dataContext->getFormattingContext().getFormulaDataSource() : nullptr;
}

// A return of 0 with formattedSection null means that nothing of the section goes on this page; it
// is no error. On an error formattedSection is null too. A section handed out through it was
// allocated here and passes to the caller. With count set, the method takes shortcuts that skip
// the formatting of objects which cannot change the section's size.
uint32_t PFSectionFormatter::formatSection(RDSection* given, PFFormattedSection*& formattedSection,
    PFFormattingDataContext* context, PFPageStartInfo* resumeState, PFPageStartInfo* nextState, SIZE& available,
    RDSectionOptionsInstance* options, bool count, bool top, int32_t xOffset, uint32_t flag)
{
    formattedSection = nullptr;
    section = given;
    dataContext = context;
    countMode = count ? 1 : 0;
    formatFlag = flag;
    atTop = top ? 1 : 0;
    workingObjects.clear();
    lastGridPiece = nullptr;
    if (!section)
        return ReportError(SectionNotFormatted, ReportError(Status::NotSupported));

    auto* made = new (std::nothrow) PFFormattedSection(section, 0);
    if (!made)
        return ReportError(SectionNotFormatted, ReportError(Status::MemoryFull));
    PFFormattedSection& result = *made;
    // The objects reach the walking context only while they are formatted.
    made->setFormattingDataContext(context);
    // Tied to the out parameter rather than to made, so it acts on each return path: a section
    // that is handed out loses its context pointer, while a deleted one, for which the parameter
    // is still null, is not touched.
    struct ContextRelease {
        PFFormattedSection*& kept;
        ~ContextRelease()
        {
            if (kept)
                kept->setFormattingDataContext(nullptr);
        }
    } contextRelease{formattedSection};
    // For failures before formattedSection is assigned. It adds the section's error code to the
    // cause, so a status that already carries that code, as those from placeObject do, is cleaned
    // up by hand instead.
    const auto fail = [&](uint32_t cause) {
        workingObjects.clear();
        lastGridPiece = nullptr;
        delete made;
        return ReportError(SectionNotFormatted, cause);
    };
    result.xOffset = xOffset;
    // The section starts as blank. The counting paths clear the flag once they know better, and
    // markBlank works it out anew when the options suppress blank sections.
    result.isBlank = 1;
    // The resume offset counts only if the previous page stopped in this very section; otherwise
    // the section starts at its top. A negative offset is taken as 0.
    resumeOffset = resumeState && resumeState->resumeSection == section ? std::max(0, resumeState->resumeOffset) : 0;
    if (resumeOffset > 0) {
        result.continuedFromPreviousPage = 1;
        result.heightShownBefore = resumeOffset;
    }
    result.setSectionOptions(options);
    uint32_t status = 0;
    PFSectionInfo* info = formatInfo ? formatInfo->getReportFormatInfo().findOrCreateSectionInfo(*section, status)
                                     : nullptr;
    if (status)
        return fail(status);
    if (!info)
        return fail(ReportError(Status::NotSupported));
    sectionWidth = info->width;
    result.width = sectionWidth;
    // Only the rest is left to show: a section 12000 high that resumes at 9000 starts with a
    // height of 3000.
    result.height = clampSectionTwips(static_cast<int64_t>(section->getHeight()) - resumeOffset);
    const bool suppressIfBlank = options && options->suppressBlankSection != 0;

    // A section that does not fit moves to the next page as a whole. If it turns out blank and
    // blank sections are suppressed, it is handed back here still marked blank, since there is
    // nothing to move.
    if (!fitsSection(nextState, available, options, result)) {
        if (suppressIfBlank && section->getObjectCount() > 0) {
            bool blank = false;
            if ((status = testBlank(result, options, blank)) != 0)
                return fail(status);
            if (blank) {
                workingObjects.clear();
                formattedSection = made;
                return 0;
            }
        }
        workingObjects.clear();
        delete made;
        return 0;
    }
    // Taken before any object is formatted, because objects can set the same flag later. It tells
    // a section that is itself too high from one whose objects grew past the bottom.
    const bool splitAtStart = result.continuesOnNextPage != 0;

    // Counting pages: a section whose objects cannot change its height
    // counts by its design height alone.
    if (countMode && !splitAtStart && !info->hasGrowableObjects && !info->hasOptionFormulas
        && !info->suppressIfBlank) {
        // Nothing here can grow, vary or be suppressed, so no object needs to be created and the
        // height set above stands.
        result.isBlank = 0;
        formattedSection = made;
        return 0;
    }

    // The order matters: prepareObjects gives each item its format for this record, and
    // sortOutObjects reads the keep-together setting from that format.
    if ((status = prepareObjects(*info)) != 0 || (status = sortOutObjects(resumeState, nextState, available, result)))
        return fail(status);
    // Runs after the sorting, so it asks only about the subreports that stay on this page.
    if (info->hasSubreportSharedVariables && (status = takeSubreportSharedStates(result)) != 0)
        return fail(status);

    bool allBlank = true;
    const size_t itemCount = workingObjects.size();
    for (size_t i = 0; i < itemCount; ++i) {
        const PFReportObjectAndFormat& item = *workingObjects[i];
        const PFReportObjectInfo* next = i + 1 < itemCount ? workingObjects[i + 1]->info : nullptr;
        PFFormattedReportObjectBase* object = nullptr;
        if ((status = createObject(item, result, object)) != 0)
            return fail(status);
        if (object && !countMode) {
            // From here on placeObject owns the object: it has been added to the section, deleted
            // or dropped by the time the call returns. Its errors already carry the section's
            // code, so they are passed on without fail.
            if ((status = placeObject(object, item, result, resumeState, nextState, available, options)) != 0) {
                workingObjects.clear();
                delete made;
                return status;
            }
        } else if (object) {
            bool released = false;
            // While all objects so far are blank, a suppressible section must look at the content
            // and not just at the sizes.
            if (allBlank && info->suppressIfBlank && !result.continuesOnNextPage) {
                if (!object->isBlank() && !isFormattedMap(*object))
                    allBlank = false;
                // With a fixed size the object was needed only for the blank test, so it is
                // deleted without being placed.
                if (!info->hasGrowableObjects && !info->hasOptionFormulas) {
                    delete object;
                    object = nullptr;
                    released = true;
                }
            }
            if (!released) {
                if ((status = placeObject(object, item, result, resumeState, nextState, available, options)) != 0) {
                    workingObjects.clear();
                    delete made;
                    return status;
                }
            }
            // Only the very next item is asked, so leaving early relies on the counting list
            // holding the items of variable size ahead of the fixed ones.
            const bool nextVaries = next && next->sizeCanVary();
            if (!nextVaries && !result.continuesOnNextPage && !splitAtStart) {
                bool goOn = false;
                if (info->suppressIfBlank) {
                    if (object && object->reportObject && object->reportObject->isSubreportObject()
                        && object->isBlank())
                        allBlank = true;
                    // A suppressible section that has shown nothing so far cannot be settled yet,
                    // because a later item may still have content.
                    goOn = allBlank;
                }
                if (!goOn) {
                    // The items after this one are of fixed size: they
                    // cannot change what the section counts.
                    result.isBlank = 0;
                    workingObjects.clear();
                    PFFormattedSection* settled = made;
                    if (settleGeometry(settled, available))
                        formattedSection = settled;
                    return 0;
                }
            }
        }
        if (!object && cancelled)
            break;
    }

    if (result.continuesOnNextPage) {
        // This may raise the cut and move the resume offset, so the height below can be worked out
        // only after it.
        if ((status = splitContinuingObjects(result, available, resumeState, nextState)) != 0)
            return fail(status);
        // The height is the distance between the two cuts: resumed at 9000 and cut again at 15000,
        // this page shows 6000. Without a next state the section takes all the space left.
        result.height = nextState ? clampSectionTwips(static_cast<int64_t>(nextState->resumeOffset) - resumeOffset)
                                  : available.cy;
    }
    workingObjects.clear();

    // Nothing was placed and no height is left. A section designed with a height then starts on a
    // later page, so null is returned; one designed with height 0 is complete as it stands and is
    // handed out empty.
    if (result.getObjectCount() == 0 && result.height == 0) {
        if (section->getHeight() != 0) {
            delete made;
            return 0;
        }
        formattedSection = made;
        return 0;
    }
    // settleGeometry may delete the section and null the pointer it is given. After a false return
    // made points to freed memory and must not be used.
    PFFormattedSection* settled = made;
    if (!settleGeometry(settled, available))
        return 0;
    if (suppressIfBlank)
        markBlank(*settled, *info);
    formattedSection = settled;
    return 0;
}

// Returns false only when the whole section should move to the next page. A section that is too
// high but may be cut returns true, with continuesOnNextPage set and the resume offset recorded.
bool PFSectionFormatter::fitsSection(PFPageStartInfo* nextState, const SIZE& available,
    const RDSectionOptionsInstance* options, PFFormattedSection& formattedSection) const
{
    const int64_t remaining = static_cast<int64_t>(section->getHeight()) - resumeOffset;
    if (remaining <= available.cy)
        return true;
    if (nextState)
        nextState->resumeSection = section;
    // Keeping together is honoured only below the top of the page. At the top the next page would
    // offer no more room, so the section is cut anyway and does not move on forever.
    const bool whole = options && (options->keepTogether != 0 || options->underlaySection != 0);
    if (whole && !atTop) {
        if (nextState)
            nextState->resumeOffset = 0;
        return false;
    }
    formattedSection.height = 0;
    formattedSection.continuesOnNextPage = 1;
    // Offsets are measured from the section's design top and add up over the pages: with 9000 free
    // and 4000 already shown, the next page resumes at 13000.
    if (nextState)
        nextState->resumeOffset = clampSectionTwips(static_cast<int64_t>(available.cy) + resumeOffset);
    return true;
}

// The entries of workingObjects point into the section info's own list and are not owned here, so
// clearing or erasing them frees nothing. Each call replaces the formats left in those items by
// the previous record.
uint32_t PFSectionFormatter::prepareObjects(PFSectionInfo& sectionInfo)
{
    workingObjects.clear();
    const PFReportObjectAndFormatList& list = sectionInfo.getObjects(countMode != 0);
    try {
        // Reserving the full count up front means that the push_back calls below need no new
        // memory, so this is the one place where bad_alloc has to be caught.
        workingObjects.reserve(static_cast<size_t>(list.getSize()));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    FormulaDataSource* context = formulaContext();
    for (int32_t i = 0; i < list.getSize(); ++i) {
        PFReportObjectAndFormat* item = list.getAt(i);
        workingObjects.push_back(item);
        RDReportObjectFormat* design = item->info->designFormat;
        // Without condition formulas the design format holds for every
        // record.
        if (!item->info->hasConditionFormulas || !design) {
            // The design may be null, which leaves the item without a format; code that reads it
            // has to allow for that.
            item->setFormat(design);
            continue;
        }
        RDReportObjectFormatInstance* effective = nullptr;
        if (const uint32_t status = computeObjectFormat(*item, *design, context, effective))
            return status;
        item->setFormat(effective);
    }
    return 0;
}

// Works out the format that the condition formulas give for the current record. The formulas see
// the field's own value only if they run at print time and the object shows a field; in the other
// cases the plain formula context will do.
uint32_t PFSectionFormatter::computeObjectFormat(const PFReportObjectAndFormat& item, RDReportObjectFormat& design,
    FormulaDataSource* context, RDReportObjectFormatInstance*& effective)
{
    RDReportObject* object = item.info->object;
    RDFieldDefinitionInterface* field = object && object->isFieldObject() ? object->getFieldDefinition() : nullptr;
    if (!item.info->printTimeFormulas || !field || !dataContext)
        return design.computeEffectiveFormat(context, effective, 0, 0);
    // The formulas may read the value the field object shows, read as the
    // object reads it (summaries and special fields included).
    PFFormattingContext& formatting = dataContext->getFormattingContext();
    PFFieldValueSource* source = nullptr;
    if (const uint32_t status = formatting.getValueSource(field, formatting.getValueSourceSetting(), nullptr, source))
        return status;
    if (!source)
        return design.computeEffectiveFormat(context, effective, 0, 0);
    // A failed lock returns at once, with nothing to undo. After a successful lock both the read
    // and the computation end at the one unlock below, whether they fail or not.
    if (const uint32_t status = source->lock())
        return status;
    const void* bytes = nullptr;
    uint32_t status = source->read(field->getValueType(), bytes);
    if (status == 0) {
        // Wraps the formula context and adds the value just read. It uses the bytes of the locked
        // source, so the format must be computed before the unlock.
        FormulaShownValueSource shown(context, field->getValueType(), bytes);
        status = design.computeEffectiveFormat(&shown, effective, 0, 0);
    }
    source->unlock();
    return status;
}

// Hands each remaining subreport's shared variable state to the section, filed under the
// subreport's id. A subreport without a state is skipped.
uint32_t PFSectionFormatter::takeSubreportSharedStates(PFFormattedSection& formattedSection)
{
    if (!dataContext)
        return ReportError(Status::NotSupported);
    for (const PFReportObjectAndFormat* item : workingObjects) {
        if (!item->object || !item->object->isSubreportObject())
            continue;
        FLFormulaState* state = nullptr;
        if (const uint32_t status = dataContext->getSubreportSharedState(*item->object, state))
            return status;
        if (!state)
            continue;
        if (const uint32_t status = formattedSection.setSharedVariable(item->object->getSubreportId(), state))
            return status;
    }
    return 0;
}

// Reduces workingObjects to what starts or goes on in this page's part of the section, and marks
// the items that will be split. It can lower available.cy, and the later steps then work with that
// smaller space.
uint32_t PFSectionFormatter::sortOutObjects(PFPageStartInfo* resumeState, PFPageStartInfo* nextState,
    SIZE& available, PFFormattedSection& formattedSection)
{
    // An object that keeps together and starts near the top of a fresh
    // page would move to every next page alike: such objects widen the
    // band within which one is split instead, never past half the page.
    const int32_t half = available.cy / 2;
    for (const PFReportObjectAndFormat* item : workingObjects) {
        // Half the page is the upper limit, so once it is reached further items cannot change the
        // band.
        if (splitTolerance >= half)
            break;
        const int64_t top = item->info->spanTop;
        const int64_t height = item->info->outerHeight;
        if (atTop && top >= resumeOffset && top <= static_cast<int64_t>(resumeOffset) + splitTolerance
            && top + height > static_cast<int64_t>(available.cy) + resumeOffset
            && formatKeepsTogether(item->getFormat()))
            splitTolerance = std::max<int32_t>(splitTolerance,
                clampSectionTwips(std::min<int64_t>(top - resumeOffset + height, half)));
    }

    // A cut above one object can make others cross the new bottom: walk
    // again until a whole walk removes nothing. Each repeat removes an
    // item, so the walks end.
    bool removed = true;
    // Example with 10000 free: an object from 9000 to 9500 passes, then one from 8000 to 11000
    // that keeps together raises the cut to 8000. The first object now lies below the cut, and
    // only another walk finds it.
    while (removed) {
        removed = false;
        // Walks from the back, so erasing an item does not shift those still to be looked at.
        for (size_t i = workingObjects.size(); i-- > 0;) {
            PFReportObjectAndFormat* item = workingObjects[i];
            uint16_t splitMark = 0;
            uint16_t continues = 0;
            const bool fits
                = fitsObject(*item->info, item->getFormat(), resumeState, nextState, available, splitMark, continues);
            if (continues)
                formattedSection.continuesOnNextPage = 1;
            if (!fits) {
                workingObjects.erase(workingObjects.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                continue;
            }
            // Kept on the item because formatObject needs it later: a marked object may not take
            // the design-size shortcut when counting.
            item->splitMark = splitMark;
        }
    }
    return 0;
}

// A false return with continues set means that the object belongs to the next page; without
// continues it is finished or lies outside the section. A true return with splitMark set means
// that it starts here and runs over the bottom.
bool PFSectionFormatter::fitsObject(const PFReportObjectInfo& objectInfo, const RDReportObjectFormatInstance* format,
    PFPageStartInfo* resumeState, PFPageStartInfo* nextState, SIZE& available, uint16_t& splitMark,
    uint16_t& continues) const
{
    splitMark = 0;
    continues = 0;
    const int64_t top = objectInfo.spanTop;
    const int64_t height = objectInfo.outerHeight;
    const bool resumed = resumeState && resumeState->findObjectState(objectInfo.object);
    // With no space left everything is put off to the next page.
    if (available.cy == 0) {
        continues = 1;
        return false;
    }
    if (top < resumeOffset) {
        // Began on an earlier page: done unless its rest continues here.
        if (resumeState && !resumed && resumeOffset != 0)
            return false;
        // The object lies wholly above the section's top edge, so it never shows.
        if (resumeOffset == 0 && top + height <= 0)
            return false;
    }
    // Position on this page, negative for an object resumed from before: a top of 2000 with a
    // resume offset of 9000 gives -7000, so a height of 12000 leaves 5000 to show.
    const int64_t relTop = top - resumeOffset;
    if (relTop > available.cy) {
        continues = 1;
        return false;
    }
    if (relTop + height <= available.cy)
        return true;
    continues = 1;
    // A grid cut too close to the bottom would show its headings alone.
    const RDReportObject* object = objectInfo.object;
    // With 10000 free, a grid that starts at 9500 and needs at least 600 for a split would reach
    // 10100, so it moves to the next page.
    const bool gridTooLow = object && object->isGridObject()
        && static_cast<int64_t>(object->getMinimumSplitHeight()) - resumeOffset + top > available.cy;
    const bool maySplit = !formatKeepsTogether(format) && !gridTooLow;
    // At the top of a page an object within the band, or one already resumed, is split even
    // against its settings, since moving it would only repeat the problem on the next page.
    // Without a next state there is nowhere to move it, so it is split as well.
    if (!maySplit && !(atTop && (relTop <= splitTolerance || resumed)) && nextState) {
        // The section is cut just above the object, which starts the next
        // page.
        available.cy = clampSectionTwips(relTop);
        // An object starting below the current cut has already returned above, so a later cut is
        // never lower than an earlier one and the last offset recorded is the right one.
        nextState->resumeSection = section;
        nextState->resumeOffset = clampSectionTwips(top);
        return false;
    }
    splitMark = 1;
    return true;
}

// A return of 0 with a null object means that there is nothing to show for the item. Until it is
// placed, the new object belongs to the caller.
uint32_t PFSectionFormatter::createObject(const PFReportObjectAndFormat& item, PFFormattedSection& formattedSection,
    PFFormattedReportObjectBase*& formattedObject)
{
    formattedObject = nullptr;
    if (!dataContext || !item.object)
        return ReportError(Status::NotSupported);
    PFFormattedReportObject* made = nullptr;
    if (const uint32_t status = item.object->createFormattedObject(made, dataContext->getFormattingContext())) {
        delete made;
        return status;
    }
    if (!made)
        return 0;
    auto* object = dynamic_cast<PFFormattedReportObjectBase*>(made);
    if (!object) {
        delete made;
        return ReportError(Status::NotSupported);
    }
    object->formattedSection = &formattedSection;
    object->setObjectFormat(item.getFormat());
    formattedObject = object;
    return 0;
}

// Takes an object off the page, whether or not it has been added to the section yet, and makes
// sure that nothing refers to it afterwards.
void PFSectionFormatter::removeObject(PFFormattedSection& formattedSection, PFFormattedReportObjectBase* object,
    PFPageStartInfo* nextState)
{
    if (!object)
        return;
    if (object == lastGridPiece)
        lastGridPiece = nullptr;
    const PFFormattedReportObjectList& objects = formattedSection.getObjects();
    // The pieces of a grid share one state: it goes with the last of them.
    bool otherPiece = false;
    for (int32_t i = 0; object->isGridObject() && !otherPiece && i < objects.getSize(); ++i)
        otherPiece = objects.object(i) != object && objects.object(i)->reportObject == object->reportObject;
    // A state left behind would make the next page take the object for a continued one and skip
    // the height it holds as shown.
    if (nextState && object->reportObject && !otherPiece)
        nextState->removeObjectState(object->reportObject);
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        if (objects.object(i) == object) {
            formattedSection.removeObject(object);
            return;
        }
    }
    // Not in the section's list, so the section does not own it and it is deleted here.
    delete object;
}

// Formats the object, adds it to the section and records a continuation if it ran over the bottom.
// The caller's pointer becomes null if the object was dropped or could not be added.
uint32_t PFSectionFormatter::placeObject(PFFormattedReportObjectBase*& formattedObject,
    const PFReportObjectAndFormat& item, PFFormattedSection& formattedSection, PFPageStartInfo* resumeState,
    PFPageStartInfo* nextState, const SIZE& available, const RDSectionOptionsInstance* options)
{
    PFFormattedReportObjectBase* object = formattedObject;
    if (!object)
        return 0;
    object->formattedSection = &formattedSection;
    const bool suppressIfBlank = options && options->suppressBlankSection != 0;
    if (const uint32_t status = formatObject(object, formattedSection, resumeState, nextState, available,
            item.splitMark, suppressIfBlank, item.info)) {
        formattedObject = nullptr;
        return ReportError(SectionNotFormatted, status);
    }
    formattedObject = object;
    // Formatting may drop the object without an error; there is then nothing to add.
    if (!object)
        return 0;
    // The object laid itself out in the section's own frame; a continued
    // section starts where it resumes.
    if (formattedSection.continuedFromPreviousPage && !object->continuedFromPreviousPage && !object->isGridObject())
        object->y -= resumeOffset;
    if (const uint32_t status = formattedSection.addObject(object)) {
        delete object;
        formattedObject = nullptr;
        return ReportError(SectionNotFormatted, status);
    }
    PFFormattedReportObjectBase* lastPiece = nullptr;
    if (object->isGridObject())
        if (const uint32_t status = placeGridPieces(*object, formattedSection, lastPiece))
            return status;
    if (object->continuesOnNextPage && nextState) {
        nextState->resumeSection = section;
        nextState->resumeOffset = clampSectionTwips(static_cast<int64_t>(available.cy) + resumeOffset);
        // The height is left at 0 for now; formatSection sets it from the final cut once all
        // objects have been placed.
        formattedSection.height = 0;
        formattedSection.continuesOnNextPage = 1;
    }
    if (!countMode) {
        const RDReportObject* reportObject = object->reportObject;
        if (reportObject
            && (reportObject->isFieldObject() || reportObject->isTextObject() || reportObject->isSubreportObject()))
            object->setPort(port);
        object->computeContentRect();
    }
    if (lastPiece) {
        const PFFormattedReportObjectList& objects = formattedSection.getObjects();
        bool after = false;
        // The grid's further pieces were added behind the grid itself, so the content rectangles
        // of everything after it are computed here.
        for (int32_t i = 0; i < objects.getSize(); ++i) {
            if (objects.object(i) == object)
                after = true;
            else if (after)
                objects.object(i)->computeContentRect();
        }
        // Remembered so that objects formatted later can be moved to the right of the grid.
        lastGridPiece = lastPiece;
    }
    return 0;
}

// Adds the pieces a grid has chained to itself. For a grid of one piece, lastPiece stays the grid.
// If adding fails, only the current piece is deleted here, as the earlier ones already belong to
// the section.
uint32_t PFSectionFormatter::placeGridPieces(PFFormattedReportObjectBase& grid,
    PFFormattedSection& formattedSection, PFFormattedReportObjectBase*& lastPiece)
{
    lastPiece = &grid;
    PFFormattedReportObjectBase* piece = grid.nextPiece();
    for (int32_t count = 0; piece && count < MaxGridPiecesPlaced; ++count) {
        piece->formattedSection = &formattedSection;
        if (const uint32_t status = formattedSection.addObject(piece)) {
            delete piece;
            return ReportError(SectionNotFormatted, status);
        }
        lastPiece = piece;
        piece = piece->nextPiece();
    }
    return 0;
}

// Runs the object's own formatting, either for the first time or again before a split. If the
// object asks to be discarded or fails, it is removed and the caller's pointer set to null, so
// callers must not go on using an older copy of that pointer.
uint32_t PFSectionFormatter::formatObject(PFFormattedReportObjectBase*& formattedObject,
    PFFormattedSection& formattedSection, PFPageStartInfo* resumeState, PFPageStartInfo* nextState,
    const SIZE& available, uint16_t splitMark, bool suppressIfBlank, const PFReportObjectInfo* objectInfo)
{
    PFFormattedReportObjectBase* object = formattedObject;
    if (!object)
        return 0;
    if (resumeState)
        if (const PFFormattedReportObjectState* state = resumeState->findObjectState(object->reportObject)) {
            // A state from the previous page marks the object as resumed and tells how much of it
            // has been shown already.
            object->continuedFromPreviousPage = 1;
            object->heightShownBefore = state->heightShown;
        }

    if (countMode) {
        const RDReportObjectFormatInstance* format = object->getObjectFormat();
        const bool grows = format && format->getCanGrow() != 0;
        const bool variableSize = object->reportObject && object->reportObject->hasVariableSize();
        if (!grows && splitMark == 0 && !object->continuedFromPreviousPage && !variableSize
            && !(objectInfo && objectInfo->sizeCanVary())) {
            // Counting only: its design size is all that counts.
            if (const uint32_t status = object->initializeGeometry(formulaContext())) {
                removeObject(formattedSection, object, nextState);
                formattedObject = nullptr;
                return ReportError(ObjectNotFormatted, status);
            }
            return 0;
        }
        if (!suppressIfBlank)
            object->countedOnly = 1;
    }

    uint16_t discard = 0;
    const uint16_t deferRefresh = keepRefreshPages && !suppressIfBlank && !countMode ? 1 : 0;
    // The object measures in the section's design frame, where a continued
    // section's space begins at its resume offset; a resumed object starts
    // at the top of the space.
    int32_t heightLimit = available.cy;
    // With 9000 free and a resume offset of 4000, a new object may reach down to 13000 in the
    // design frame; placeObject takes the 4000 off again. A negative limit means unlimited height,
    // as testBlank passes it, and must stay negative.
    if (heightLimit >= 0 && !object->continuedFromPreviousPage)
        heightLimit = clampSectionTwips(static_cast<int64_t>(heightLimit) + resumeOffset);
    const uint32_t status = object->format(discard, available.cx, heightLimit, resumeState, nextState,
        formulaContext(), port, formatFlag, contextKey, atTop, deferRefresh);

    const RDSectionOptionsInstance* options = formattedSection.getSectionOptions();
    if (status == 0 && !object->isGridObject() && lastGridPiece && options && options->relativePositions
        && object->reportObject && lastGridPiece->reportObject) {
        // Beside a grid that grew sideways: keep the design gap to it.
        const int32_t gap = object->reportObject->getBounds().left - lastGridPiece->reportObject->getBounds().right;
        object->x = lastGridPiece->x + lastGridPiece->width + gap;
        // The content rectangle depends on the position, so it is computed again after the move.
        object->computeContentRect();
    }
    if (status == 0 && object->needsRefresh() && !object->isPlainObject())
        stop = 1;
    if (discard || status) {
        removeObject(formattedSection, object, nextState);
        formattedObject = nullptr;
    }
    if (dataContext && dataContext->checkCancel())
        cancelled = 1;
    return status ? ReportError(ObjectNotFormatted, status) : 0;
}

// Brings the placed objects to one common cut. An object that reaches below the cut is split, or
// removed with the cut raised to its top. As a higher cut can run through objects already passed,
// the walk is repeated until it stays the same. Positions here are relative to this page, because
// the objects were already shifted on placing.
uint32_t PFSectionFormatter::splitContinuingObjects(PFFormattedSection& formattedSection, SIZE& available,
    PFPageStartInfo* resumeState, PFPageStartInfo* nextState)
{
    bool cut = false;
    bool again = true;
    for (int32_t pass = 0; again && pass < MaxSectionSplitPasses; ++pass) {
        // No room is left, so all objects go, and the cut is set to 0 so that the limits used for
        // clamping below stay in order.
        if (available.cy <= 0) {
            available.cy = 0;
            while (formattedSection.getObjectCount() > 0) {
                removeObject(formattedSection,
                    formattedSection.getObjects().object(formattedSection.getObjectCount() - 1), nextState);
                cut = true;
            }
        }
        again = false;
        for (int32_t i = formattedSection.getObjectCount() - 1; i >= 0; --i) {
            // Removing or formatting an object can shorten the list by more than one entry, so the
            // index is checked again.
            if (i >= formattedSection.getObjectCount())
                continue;
            PFFormattedReportObjectBase* object = formattedSection.getObjects().object(i);
            if (object->needsRefresh() && !object->isPlainObject())
                continue;
            const RECT outer = object->getContentRect();
            const RECT rect = object->getBounds();
            // A border left open at the page break takes no space at that edge, so the bounds
            // count there instead of the content rectangle.
            const bool openTop = object->continuedFromPreviousPage && object->isBorderOpenAtPageBreak();
            const bool openBottom = object->continuesOnNextPage && object->isBorderOpenAtPageBreak();
            const int32_t top = openTop ? rect.top : outer.top;
            const int32_t bottom = openBottom ? rect.bottom : outer.bottom;
            const int64_t fullHeight = static_cast<int64_t>(bottom) - outer.top;
            if (top >= available.cy) {
                removeObject(formattedSection, object, nextState);
                cut = true;
                continue;
            }
            // With closed borders this sum is simply the object's bottom edge.
            if (top + fullHeight <= available.cy)
                continue;
            uint16_t placed = 0;
            // At the top of a page even an object that should not be split is cut, as it would
            // have no more room on the next page.
            if ((object->canSplit() || atTop) && available.cy > 0) {
                if (!object->isFullyFormatted()) {
                    object->countedOnly = 0;
                    // A grid formatted again replaces the pieces it placed.
                    if (object->isGridObject() && lastGridPiece && lastGridPiece->reportObject == object->reportObject)
                        lastGridPiece = nullptr;
                    PFFormattedReportObjectBase* reformatted = object;
                    // The split mark of 1 keeps formatObject from stopping at the design size,
                    // since a split needs the object laid out.
                    if (const uint32_t status = formatObject(reformatted, formattedSection, resumeState, nextState,
                            available, 1, false, nullptr))
                        return status;
                    if (!reformatted) {
                        // It asked to be dropped: what stood below it may
                        // now fit.
                        cut = true;
                        again = true;
                        continue;
                    }
                    if (formattedSection.continuedFromPreviousPage && !object->continuedFromPreviousPage
                        && !object->isGridObject())
                        object->y -= resumeOffset;
                    if (object->isGridObject()) {
                        PFFormattedReportObjectBase* lastPiece = nullptr;
                        if (const uint32_t status = placeGridPieces(*object, formattedSection, lastPiece))
                            return status;
                        if (lastPiece != object) {
                            // The new pieces stand after the ones already cut.
                            lastGridPiece = lastPiece;
                            // The new pieces were added at the end of the list, which this
                            // backward walk has already left behind, so another pass has to look
                            // at them.
                            again = true;
                        }
                    }
                }
                const int32_t before = available.cy;
                if (const uint32_t status = object->split(placed, available, resumeState, nextState, atTop, port))
                    return status;
                // A split may only raise the cut.
                available.cy = std::clamp(available.cy, 0, before);
                if (placed) {
                    cut = true;
                    if (available.cy != before)
                        again = true;
                }
            }
            if (!placed) {
                again = true;
                // With the cut at 10000, an unsplittable object from 8000 to 11000 moves it to
                // 8000. An object ending at 9000 now crosses it and is handled in the next pass.
                available.cy = std::clamp(top, 0, available.cy);
                removeObject(formattedSection, object, nextState);
                cut = true;
            }
        }
    }
    // Without a cut here the resume offset recorded earlier still holds. Otherwise it follows the
    // final cut, and formatSection takes the height from it.
    if (cut && nextState) {
        nextState->resumeSection = section;
        nextState->resumeOffset = clampSectionTwips(static_cast<int64_t>(available.cy) + resumeOffset);
        formattedSection.continuesOnNextPage = 1;
    }
    return 0;
}

// Fits the section's width and height around what was placed. If no height results and the section
// does not continue an earlier page, it deletes the section, nulls the pointer and returns false.
bool PFSectionFormatter::settleGeometry(PFFormattedSection*& formattedSection, const SIZE& available) const
{
    PFFormattedSection& result = *formattedSection;
    const RDSectionOptionsInstance* options = result.getSectionOptions();
    const bool relativeToGrids = options && options->relativePositions != 0;
    int32_t maxRight = 0;
    int32_t maxBottom = 0;
    int32_t lowestGridBottom = 0;
    const PFFormattedReportObjectList& objects = result.getObjects();
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        const PFFormattedReportObjectBase& object = *objects.object(i);
        const RECT outer = object.getContentRect();
        const RECT rect = object.getBounds();
        const int32_t rightBorder = outer.right - rect.right;
        const int32_t bottomBorder = outer.bottom - rect.bottom;
        bool widens = object.isGridObject();
        if (const RDReportObject* reportObject = object.reportObject) {
            const RECT design = reportObject->getBounds();
            // Only an object designed to lie within the section may widen it. In a section 10000
            // wide, an object with its design right at 9800 and a border of 100 qualifies, and if
            // it has grown to 12000 the section becomes that wide.
            if (static_cast<int64_t>(design.right) + rightBorder <= sectionWidth)
                widens = true;
            if (relativeToGrids && reportObject->getOuterBounds().left < sectionWidth)
                widens = true;
        }
        if (widens)
            maxRight = std::max<int32_t>(maxRight, outer.right);
        int32_t bottom = rect.bottom;
        if (!(object.continuesOnNextPage && object.isBorderOpenAtPageBreak()))
            bottom += bottomBorder;
        maxBottom = std::max(maxBottom, bottom);
        if (object.isGridObject() && object.continuesOnNextPage)
            lowestGridBottom = std::max(lowestGridBottom, bottom);
    }
    // A grid that goes on to the next page ends where its last row fits, often above the cut. The
    // height is therefore taken from the grid, and the line for maxBottom raises it again if
    // another object reaches lower.
    if (lowestGridBottom > 0)
        result.height = lowestGridBottom;
    result.width = std::max(maxRight, clampSectionTwips(static_cast<int64_t>(result.width) - result.xOffset));
    result.height = std::max(result.height, maxBottom);
    // A negative space means no limit, so the height is capped only from 0 upwards.
    if (available.cy >= 0)
        result.height = std::min(result.height, available.cy);
    if (result.height == 0 && !result.continuedFromPreviousPage) {
        delete formattedSection;
        formattedSection = nullptr;
        return false;
    }
    return true;
}

// Finds out whether a section that is about to move would show anything. Objects other than maps
// are created, asked and deleted again without being placed. The workingObjects it fills are left
// for the caller to clear.
uint32_t PFSectionFormatter::testBlank(PFFormattedSection& formattedSection, const RDSectionOptionsInstance* options,
    bool& blank)
{
    blank = true;
    if (!section || !dataContext)
        return ReportError(Status::NotSupported);
    uint32_t status = 0;
    PFSectionInfo* info = formatInfo ? formatInfo->getReportFormatInfo().findOrCreateSectionInfo(*section, status)
                                     : nullptr;
    if (status)
        return status;
    if (!info)
        return ReportError(Status::NotSupported);
    if ((status = prepareObjects(*info)) != 0)
        return status;
    const bool anyVisible = std::any_of(workingObjects.begin(), workingObjects.end(),
        [](const PFReportObjectAndFormat* item) { return item->getFormat() && item->getFormat()->getVisible(); });
    // If no object is visible the section is blank, and none has to be created.
    if (!anyVisible)
        return 0;
    for (const PFReportObjectAndFormat* item : workingObjects) {
        if (!blank)
            break;
        PFFormattedReportObjectBase* object = nullptr;
        if ((status = createObject(*item, formattedSection, object)) != 0)
            return status;
        if (!object)
            continue;
        if (isFormattedMap(*object)) {
            // A map shows nothing until it is laid out: place it with room
            // to spare and ask again.
            SIZE unlimited{-1, -1};
            if ((status = placeObject(object, *item, formattedSection, nullptr, nullptr, unlimited, options)) != 0)
                return status;
            // The placed map now belongs to the section, so unlike the other objects it is not
            // deleted here.
            if (object && !object->isBlank())
                blank = false;
            continue;
        }
        if (!object->isBlank())
            blank = false;
        delete object;
    }
    return 0;
}

// A section designed without objects does not count as blank, nor does one that goes on to the
// next page. If it had objects but all of them were dropped, the loop finds nothing and the
// section stays blank.
void PFSectionFormatter::markBlank(PFFormattedSection& formattedSection, const PFSectionInfo& sectionInfo) const
{
    bool blank = sectionInfo.getObjectInfoCount() > 0 && !formattedSection.continuesOnNextPage;
    const PFFormattedReportObjectList& objects = formattedSection.getObjects();
    for (int32_t i = 0; blank && i < objects.getSize(); ++i)
        blank = objects.object(i)->isBlank();
    formattedSection.isBlank = blank ? 1 : 0;
}
