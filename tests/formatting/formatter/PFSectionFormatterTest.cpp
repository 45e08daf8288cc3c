// The section formatter over doubles: a section of objects with a given
// outer top and height, objects that keep together or not, growable
// objects whose layout reports a content height (and may only cut at
// whole steps of it), and a data context that hands out their formatted
// objects. Each case checks the formatted section (returned or not,
// height, continuation, blank flag, the objects and their tops) and where
// the next page's state resumes.
#include "formatting/formatter/PFSectionFormatter.h"

#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/formulas/FLFormulaState.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/formatting/formatter/OneRecordDataContext.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one object of the section is and what its layout reports.
struct SectionObjectShape {
    // The tables below fill these members by position: {0, 200, 0, 1, 0, true} is top 0, height
    // 200, no content height, keep together, no growing, blank. A member inserted between others
    // would silently shift the values of those rows.
    int32_t top;
    int32_t height;
    // The height its content takes; 0: its design height.
    int32_t content = 0;
    uint16_t keepTogether = 1;
    uint16_t canGrow = 0;
    bool blank = false;
    // It can only be cut at whole steps from its top; 0: anywhere.
    int32_t cutStep = 0;
    // Its layout fails with this status.
    uint32_t failStatus = 0;
    // A map: it shows nothing until it is laid out.
    bool map = false;
    // A subreport, its content to be refreshed later.
    bool refreshedSubreport = false;
    // Its layout asks to be dropped.
    bool discard = false;
    int32_t left = 100;
    // A grid, laid out this wide (0: its design width), with a piece this
    // wide beside it (0: none).
    bool grid = false;
    // Widths matter to the tests of grids alone. The design width is the 1440 that
    // SizedReportObject gives each object.
    int32_t laidWidth = 0;
    int32_t pieceWidth = 0;
    // The grid's least height to be split at.
    int32_t minimumSplit = 0;
    // Its piece stands this far below it.
    int32_t pieceDrop = 0;
    // Laid out, it saves a state for the next page and continues there.
    bool savesState = false;
    // A subreport of this identity (0: none), sharing variables with the
    // main report or not.
    uint32_t subreportId = 0;
    bool sharesVariables = false;
};

// The formatted object: design place, content height less what earlier
// pages showed, continuing when its content passes the space.
class ContentFormattedObject : public PFFormattedReportObjectBase {
public:
    ContentFormattedObject(RDReportObject* object, const SectionObjectShape& shape)
        : PFFormattedReportObjectBase(object, nullptr), m_shape(shape)
    {
    }

    // Layout takes its place from the design object and its height from the shape. It runs before
    // split or nextPiece matter, since both build on the x, y, width and height set here.
    uint32_t format(uint16_t& discard, int32_t, int32_t bottomLimit, PFPageStartInfo*, PFPageStartInfo* nextPage,
        FormulaDataSource*, CSPort*, uint32_t, void*, uint16_t, uint16_t) override
    {
        discard = m_shape.discard ? 1 : 0;
        // A failing layout leaves before formatted is set, and ReportError puts the status into
        // the current error so that the test can find it in the chain.
        if (m_shape.failStatus)
            return ReportError(m_shape.failStatus);
        formatted = 1;
        const POINT topLeft = reportObject->getTopLeft();
        x = topLeft.x;
        // A continued object starts at its top inset rather than its design top, because the rows
        // above it were used up on the page before.
        y = continuedFromPreviousPage ? topInset() : topLeft.y;
        width = m_shape.laidWidth ? m_shape.laidWidth : reportObject->getWidth();
        const int32_t content = m_shape.content ? m_shape.content : m_shape.height;
        // An object 1000 high of which 500 was shown earlier has 500 left, which is the height the
        // resume case expects.
        height = content - heightShownBefore;
        // A negative limit means no limit. An object at 1500 with 1000 left ends at 2500 and so
        // continues past a limit of 2000; one that ends exactly on the limit does not.
        continuesOnNextPage = bottomLimit >= 0 && y + height > bottomLimit ? 1 : 0;
        // The state is filed under the design object, so the test can look it up by that object
        // later. The flag is forced on afterwards because the content may well fit the space.
        if (m_shape.savesState && nextPage) {
            if (const uint32_t status = nextPage->addObjectState(new PFFormattedReportObjectState(reportObject, 0)))
                return status;
            continuesOnNextPage = 1;
        }
        computeContentRect();
        return 0;
    }
    // With a cut step, the cut is rounded down to a whole number of steps and written back into
    // available, so the caller learns of the higher cut. The base class then does the split at
    // that height.
    uint32_t split(uint16_t& placed, SIZE& available, PFPageStartInfo* thisPage, PFPageStartInfo* nextPage,
        uint16_t atTop, CSPort* port) override
    {
        if (m_shape.cutStep > 0) {
            const int32_t room = available.cy - y;
            // Integer division drops the part step: from y 0 with 1000 free and steps of 300, 1000
            // / 300 is 3 and the cut falls at 900.
            const int32_t cut = y + room / m_shape.cutStep * m_shape.cutStep;
            // Less than one step of room gives a cut at the object's own top. Nothing would be
            // shown, so the object reports itself as not placed and leaves available alone.
            if (cut <= y) {
                placed = 0;
                return 0;
            }
            available.cy = cut;
        }
        return PFFormattedReportObjectBase::split(placed, available, thisPage, nextPage, atTop, port);
    }
    bool needsRefresh() const override { return m_shape.refreshedSubreport; }
    bool isGridObject() const override { return m_shape.grid; }
    // It hands out one piece and then null, which ends a caller's loop over pieces. The piece
    // stands at the right edge of this object, so this object must have been laid out first.
    PFFormattedReportObjectBase* nextPiece() override
    {
        if (m_shape.pieceWidth == 0 || m_pieceGiven)
            return nullptr;
        m_pieceGiven = true;
        SectionObjectShape rest = m_shape;
        // The copy has no piece width, so the piece does not give a further piece of its own.
        rest.pieceWidth = 0;
        rest.laidWidth = m_shape.pieceWidth;
        auto* piece = new ContentFormattedObject(reportObject, rest);
        piece->x = x + width;
        piece->y = y + m_shape.pieceDrop;
        piece->width = m_shape.pieceWidth;
        piece->height = height;
        // The piece does not pass through format, so its place, size and format are set here and
        // it is marked as laid out by hand.
        piece->formatted = 1;
        piece->setObjectFormat(getObjectFormat());
        return piece;
    }
    // A map counts as blank before its layout whatever its blank member says; after it, the member
    // and the base class decide. A test for blankness made too early would therefore take a map
    // with content for an empty one.
    bool isBlank() const override
    {
        if (m_shape.map && !formatted)
            return true;
        return m_shape.blank || PFFormattedReportObjectBase::isBlank();
    }
    uint32_t draw(CSPort&, const RECT*, int32_t, int32_t, uint16_t, uint16_t) override { return 0; }
    uint32_t writeToArchive(CSRecordArchive&, int32_t, int32_t) override { return 0; }

private:
    SectionObjectShape m_shape;
    bool m_pieceGiven = false;
};

// The design object answers the formatter's questions from its shape and makes the
// ContentFormattedObject that carries the same shape through layout.
class SizedReportObject : public RDReportObject {
public:
    SizedReportObject(RDSection* section, const SectionObjectShape& shape) : RDReportObject(section), m_shape(shape)
    {
        // The width is fixed at 1440, so an object at the default left of 100 ends at 1540. The
        // grid test counts on that edge.
        setBounds(RECT{shape.left, shape.top, shape.left + 1440, shape.top + shape.height});
        // The format is offered as a const interface, while the flags are set on the concrete
        // class, hence both casts. If the object has some other format, its flags stay as they
        // were.
        if (auto* format
            = dynamic_cast<RDReportObjectFormat*>(const_cast<RDReportObjectFormatInterface*>(getObjectFormat()))) {
            format->setKeepObjectTogether(shape.keepTogether);
            format->setCanGrowFlag(shape.canGrow);
        }
    }
    bool isMapObject() const override { return m_shape.map; }
    // Either mark makes it a subreport: one to be refreshed, or one with an identity to ask shared
    // variables for.
    bool isSubreportObject() const override { return m_shape.refreshedSubreport || m_shape.subreportId != 0; }
    uint32_t getSubreportId() const override { return m_shape.subreportId; }
    bool assignsSharedVariables() const override { return m_shape.sharesVariables; }
    bool isGridObject() const override { return m_shape.grid; }
    int32_t getMinimumSplitHeight() const override { return m_shape.minimumSplit; }
    // Each call makes a new object, which passes to the caller; this class keeps no pointer to it.
    // A second formatting thus starts with its piece not yet given.
    uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext&) override
    {
        out = new ContentFormattedObject(this, m_shape);
        return 0;
    }

private:
    SectionObjectShape m_shape;
};

// The doubles lay themselves out without field values, so this context answers such requests with
// null and success, and reports no duplicates.
class SectionFormatterContext : public PFFormattingContext {
public:
    FormulaDataSource* getFormulaDataSource() override { return nullptr; }
    uint16_t getValueSourceSetting() const override { return 0; }
    uint32_t getValueSource(RDFieldDefinitionInterface*, uint16_t, const RDUseCountedFormat*,
        PFFieldValueSource*& source) override
    {
        source = nullptr;
        return 0;
    }
    bool isDuplicateTestDisabled() const override { return true; }
    uint32_t isDuplicate(RDFieldDefinitionInterface*, bool& duplicate) override
    {
        duplicate = false;
        return 0;
    }
    PFFormattedFieldObject* makeFormattedFieldObject(PFFormattedFieldObject::Kind, RDReportObject&) override
    {
        return nullptr;
    }
    uint32_t fetchFieldValue(RDFieldDefinitionInterface*, DSFieldDataValue*& value) override
    {
        value = nullptr;
        return 0;
    }
    bool asksForRecordLevelLinks() const override { return false; }
    bool answersSubreportTest() const override { return false; }
    PFFormattedReportObject* makeFormattedOleObject(RDReportObject&) override { return nullptr; }
    PFFormattedReportObject* makeFormattedBlobFieldObject(RDReportObject&, DSFieldDataValue*) override
    {
        return nullptr;
    }
    PFFormattedSubreportObject* makeFormattedSubreportObject(RDReportObject&) override { return nullptr; }
};

class SectionFormatterDataContext : public OneRecordDataContext {
public:
    PFFormattingContext& getFormattingContext() override { return m_context; }
    // Cancelled from the given check on (0: never).
    bool checkCancel() override
    {
        // Checks are counted even when no cancel is set, since a test compares the count. The
        // comparison is "at or after", so once cancelled the context stays cancelled.
        ++checks;
        return cancelAtCheck != 0 && checks >= cancelAtCheck;
    }

    // The request is noted before the failure is returned, so a failed request shows in the list
    // as well. A subreport missing from the map gets null with success, which means that nothing
    // is shared.
    uint32_t getSubreportSharedState(const RDReportObject& subreport, FLFormulaState*& state) override
    {
        state = nullptr;
        asked.push_back(subreport.getSubreportId());
        if (sharedFailure)
            return ReportError(sharedFailure);
        const auto found = shared.find(subreport.getSubreportId());
        if (found != shared.end())
            state = found->second;
        return 0;
    }

    int32_t cancelAtCheck = 0;
    int32_t checks = 0;
    // The shared variables handed for each subreport, the subreports asked
    // for in turn, and a failure to answer with instead.
    std::map<uint32_t, FLFormulaState*> shared;
    std::vector<uint32_t> asked;
    uint32_t sharedFailure = 0;

private:
    SectionFormatterContext m_context;
};

// A report area pair whose header section is formatted; its footer
// section serves the section formatted before it in the same request.
struct SectionHarness {
    SectionHarness() : pair(nullptr), formatInfo(nullptr, 0, nullptr, 0)
    {
        // The format makers are installed before fill creates report objects, whose constructor
        // asks for their format.
        installObjectFormatMakers();
        // Both sections belong to the pair and live as long as the harness. Formatted sections
        // point back to objects in them, so the tests delete their result before the harness goes
        // out of scope.
        section = pair.getHeaderArea()->getSection(0);
        earlier = pair.getFooterArea()->getSection(0);
    }

    // The section gets its height and then one design object for each shape, in order. The
    // optional list receives them in that same order, so the index of a shape in a case is also
    // the index of its object.
    static void fill(RDSection& target, int32_t height, const std::vector<SectionObjectShape>& shapes,
        std::vector<RDReportObject*>* objects)
    {
        target.setHeight(height);
        for (const SectionObjectShape& shape : shapes) {
            auto* object = new SizedReportObject(&target, shape);
            EXPECT_GE(target.addObject(object), 0);
            if (objects)
                objects->push_back(object);
        }
    }

    RDReportAreaPair pair;
    PFReportInstanceFormatInfo formatInfo;
    SectionFormatterDataContext dataContext;
    RDSection* section = nullptr;
    RDSection* earlier = nullptr;
};

// Options held by the test for as long as a section may hold them too.
class HeldSectionOptions {
public:
    // The count is raised at once and given back in the destructor, so the options outlast a
    // section that takes and drops a use of its own. Copying is ruled out because two holders
    // would give back the same use twice.
    HeldSectionOptions(bool keepTogether, bool suppressIfBlank)
        : m_options(new RDSectionOptionsInstance(RDSectionOptionsInstance::ReportKind, 1, 1))
    {
        m_options->addUse();
        m_options->setKeepTogether(keepTogether ? 1 : 0);
        m_options->setSuppressBlankSection(suppressIfBlank ? 1 : 0);
        m_options->setUnderlaySection(0);
    }
    ~HeldSectionOptions() { m_options->releaseUse(); }
    HeldSectionOptions(const HeldSectionOptions&) = delete;
    HeldSectionOptions& operator=(const HeldSectionOptions&) = delete;
    RDSectionOptionsInstance* get() const { return m_options; }

private:
    RDSectionOptionsInstance* m_options;
};

// The index refers to the objects of the case, and the top is measured within the part on this
// page: an object designed at 1500 has top 0 when the page resumes it.
struct PlacedSectionObject {
    int32_t index;
    int32_t top;
    int32_t height;
};

// A section formatted with the same formatter before the one checked, at
// the top of a page with the same space.
struct EarlierFormattedSection {
    int32_t height;
    std::vector<SectionObjectShape> objects;
};

// The members up to the earlier section set up the call; those from returned on are what it must
// give. For a section that is not returned, height, flags and placed objects are not compared.
struct SectionFitCase {
    const char* name;
    int32_t sectionHeight;
    std::vector<SectionObjectShape> objects;
    bool keepTogether;
    bool suppressIfBlank;
    bool atTop;
    // In count mode the formatter lays out an object that can grow and places no others. The
    // section still gets its full height: an object at 200 whose content takes 800 stretches a
    // section of 500 to 1000.
    bool countMode;
    int32_t available;
    // The page resumes the section at this offset; -1: a fresh section.
    int32_t resumeOffset;
    // Objects continued from the previous page, with the height shown.
    std::vector<std::pair<int32_t, int32_t>> resumedObjects;
    std::optional<EarlierFormattedSection> earlier;

    bool returned;
    int32_t height;
    bool continues;
    bool blank;
    std::vector<PlacedSectionObject> placed;
    // Where the next page resumes this section; -1: it does not.
    int32_t nextResumeOffset;
    // The space the call leaves behind. Where the section is cut, it is lowered to the cut, as
    // from 1000 to 200 for the grid that moves; a section that fits or moves whole leaves it
    // unchanged.
    int32_t availableAfter;
    // The depth below the top within which a keep-together object may still be split. It starts at
    // 360 and, after such a split, is half of the space: 1000 for 2000, 500 for 1000.
    int32_t toleranceAfter;
};

// Each case formats one section with a new formatter and compares the space, the tolerance and the
// next page's state first, because these must be right even for a section that moves whole and is
// not returned.
TEST(SectionFormatterTest, SectionsFitSplitMoveAndStayBlankAsTheSpaceAllows)
{
    const SectionObjectShape field{0, 200};
    const SectionObjectShape emptyField{0, 200, 0, 1, 0, true};
    // The two maps differ in the blank member alone. Both seem empty before layout, so the pair
    // shows whether the formatter lays a map out before it calls a section blank.
    const SectionObjectShape blankMap{500, 800, 0, 1, 0, true, 0, 0, true};
    const SectionObjectShape shownMap{500, 800, 0, 1, 0, false, 0, 0, true};
    // A grid 200 below the top that may split, needing 900 or 700 twips.
    SectionObjectShape tallGrid{200, 2000, 0, 0};
    // At top 200 with 1000 available, a grid has 800 of room. A minimum of 900 does not fit, so
    // the grid moves and the section is cut at 200; a minimum of 700 fits and 800 of it is placed.
    tallGrid.grid = true;
    tallGrid.minimumSplit = 900;
    SectionObjectShape shortGrid = tallGrid;
    shortGrid.minimumSplit = 700;
    // The tolerance cases go together. A keep-together object at 200 lies within the first
    // tolerance of 360 and splits; one at 400 lies beyond it and moves, cutting the section at
    // 400. When an earlier section has split an object at 300, the tolerance has grown to 1000 and
    // the object at 400 splits as well. With 1000 available it grows to 500, so an object at 600
    // still moves.
    const SectionFitCase cases[] = {
        {"keepTogetherSectionTallerThanTheSpaceMovesWhole", 3000, {field, {1500, 1000, 0, 0}}, true, false, false,
            false, 2000, -1, {}, std::nullopt, false, 0, false, false, {}, 0, 2000, 360},
        {"keepTogetherSectionAtTheTopSplitsAtTheBottom", 3000, {field, {1500, 1000, 0, 0}}, true, false, true,
            false, 2000, -1, {}, std::nullopt, true, 2000, true, true, {{0, 0, 200}, {1, 1500, 500}}, 2000, 2000,
            360},
        {"theNextPageResumesAtTheOffset", 3000, {field, {1500, 1000, 0, 0}}, true, false, true, false, 2000, 2000,
            {{1, 500}}, std::nullopt, true, 1000, false, true, {{1, 0, 500}}, -1, 2000, 360},
        {"suppressIfBlankWithEmptyFieldsIsBlank", 400, {{0, 200, 0, 1, 0, true}, {200, 200, 0, 1, 0, true}}, false,
            true, false, false, 2000, -1, {}, std::nullopt, true, 400, false, true, {{0, 0, 200}, {1, 200, 200}},
            -1, 2000, 360},
        {"suppressIfBlankWithAValueIsNotBlank", 400, {{0, 200, 0, 1, 0, true}, {200, 200}}, false, true, false,
            false, 2000, -1, {}, std::nullopt, true, 400, false, false, {{0, 0, 200}, {1, 200, 200}}, -1, 2000, 360},
        {"suppressIfBlankTooTallButBlankIsReturnedBlank", 3000, {{0, 200, 0, 1, 0, true}, {2500, 200, 0, 1, 0, true}},
            true, true, false, false, 1000, -1, {}, std::nullopt, true, 3000, false, true, {}, 0, 1000, 360},
        {"suppressIfBlankTooTallWithAValueMoves", 3000, {{0, 200, 0, 1, 0, true}, {2500, 200}}, true, true, false,
            false, 1000, -1, {}, std::nullopt, false, 0, false, false, {}, 0, 1000, 360},
        {"keepTogetherObject200BelowTheTopSplits", 3000, {{200, 2000}}, false, false, true, false, 2000, -1, {},
            std::nullopt, true, 2000, true, true, {{0, 200, 1800}}, 2000, 2000, 1000},
        {"keepTogetherObject400BelowTheTopMovesAndCutsTheSection", 3000, {field, {400, 2000}}, false, false, true,
            false, 2000, -1, {}, std::nullopt, true, 400, true, true, {{0, 0, 200}}, 400, 400, 360},
        {"keepTogetherObject400BelowTheTopSplitsOnceTheToleranceGrew", 3000, {field, {400, 2000}}, false, false,
            true, false, 2000, -1, {}, EarlierFormattedSection{3000, {{300, 2000}}}, true, 2000, true, true,
            {{0, 0, 200}, {1, 400, 1600}}, 2000, 2000, 1000},
        {"theToleranceStopsAtHalfTheSpace", 3000, {field, {300, 2000}}, false, false, true, false, 1000, -1, {},
            std::nullopt, true, 1000, true, true, {{0, 0, 200}, {1, 300, 700}}, 1000, 1000, 500},
        {"belowHalfTheSpaceAnObjectMovesThoughTheToleranceGrew", 3000, {field, {600, 900}}, false, false, true,
            false, 1000, -1, {}, EarlierFormattedSection{3000, {{300, 2000}}}, true, 600, true, true, {{0, 0, 200}},
            600, 600, 500},
        {"aSplitThatRaisesTheCutMovesTheObjectBesideIt", 3000, {{0, 200, 3000, 0, 1, false, 300}, {950, 40}}, false,
            false, true, false, 1000, -1, {}, std::nullopt, true, 900, true, true, {{0, 0, 900}}, 900, 900, 360},
        {"aBlankMapLeavesTheTooTallSectionBlank", 3000, {emptyField, blankMap},
            true, true, false, false, 1000, -1, {}, std::nullopt, true, 3000, false, true, {{1, 500, 800}}, 0, 1000,
            360},
        {"aMapThatShowsSomethingMovesTheTooTallSection", 3000, {emptyField, shownMap},
            true, true, false, false, 1000, -1, {}, std::nullopt, false, 0, false, false, {}, 0, 1000, 360},
        {"aFittingSectionWithAMapThatShowsSomethingIsNotBlank", 1500,
            {emptyField, shownMap}, false, true, false, false, 2000, -1, {},
            std::nullopt, true, 1500, false, false, {{0, 0, 200}, {1, 500, 800}}, -1, 2000, 360},
        {"aGridWithoutRoomForItsMinimumMovesAndCutsTheSection", 3000, {field, tallGrid}, false, false, false,
            false, 1000, -1, {}, std::nullopt, true, 200, true, true, {{0, 0, 200}}, 200, 200, 360},
        {"aGridWithRoomForItsMinimumSplits", 3000, {field, shortGrid}, false, false, false, false, 1000, -1, {},
            std::nullopt, true, 1000, true, true, {{0, 0, 200}, {1, 200, 800}}, 1000, 1000, 360},
        {"aGridAtTheTopSplitsThoughItsMinimumHasNoRoom", 3000, {field, tallGrid}, false, false, true, false, 1000, -1,
            {}, std::nullopt, true, 1000, true, true, {{0, 0, 200}, {1, 200, 800}}, 1000, 1000, 360},
        {"countModeCountsABlankSuppressedSectionAsBlank", 400, {{0, 200, 0, 1, 0, true}, {200, 200, 0, 1, 0, true}},
            false, true, true, true, 2000, -1, {}, std::nullopt, true, 400, false, true, {}, -1, 2000, 360},
        {"countModeStopsAtTheFirstValueOfASuppressedSection", 400, {field, {200, 200, 0, 1, 0, true}},
            false, true, true, true, 2000, -1, {}, std::nullopt, true, 400, false, false, {}, -1, 2000, 360},
        {"countModeLaysOutOnlyWhatCanGrow", 500, {field, {200, 200, 800, 1, 1}}, false, false, true, true, 2000, -1,
            {}, std::nullopt, true, 1000, false, false, {{1, 200, 800}}, -1, 2000, 360},
        {"countModeReturnsAPlainSectionOfItsDesignHeight", 500, {field, {200, 300}}, false, false, true, true, 2000,
            -1, {}, std::nullopt, true, 500, false, false, {}, -1, 2000, 360},
    };
    for (const SectionFitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SectionHarness harness;
        std::vector<RDReportObject*> objects;
        SectionHarness::fill(*harness.section, c.sectionHeight, c.objects, &objects);
        // The design options say what the section info copies; the
        // options of the record say the same here.
        harness.section->getDesignOptions().setKeepTogether(c.keepTogether ? 1 : 0);
        harness.section->getDesignOptions().setSuppressBlankSection(c.suppressIfBlank ? 1 : 0);
        HeldSectionOptions options(c.keepTogether, c.suppressIfBlank);
        // The tolerance is kept in the formatter, so a new one for each case keeps a grown value
        // from reaching the next.
        PFSectionFormatter formatter(nullptr, nullptr, nullptr, &harness.formatInfo, nullptr, false);

        // The earlier section goes through the same formatter, and its one lasting effect on the
        // case is the tolerance it leaves.
        if (c.earlier) {
            SectionHarness::fill(*harness.earlier, c.earlier->height, c.earlier->objects, nullptr);
            HeldSectionOptions plain(false, false);
            // The earlier section gets its own next-page state and space, as the call writes to
            // both; the ones checked below must start untouched.
            PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
            SIZE space{9000, c.available};
            PFFormattedSection* first = nullptr;
            ASSERT_EQ(formatter.formatSection(harness.earlier, first, &harness.dataContext, nullptr, &next, space,
                          plain.get(), false, true, 0, 1),
                0u);
            ASSERT_NE(first, nullptr);
            delete first;
        }

        // A fresh section has no section to resume, and max turns its -1 into offset 0. The state
        // is then not even passed: the call below receives null in its place.
        PFPageStartInfo resume(2, c.resumeOffset >= 0 ? harness.section : nullptr, std::max(c.resumeOffset, 0),
            nullptr, nullptr, 2);
        // These stand for what the page before left behind: for each continued object, the height
        // already shown, which its layout subtracts from the content.
        for (const auto& [index, shown] : c.resumedObjects)
            ASSERT_EQ(resume.addObjectState(
                          new PFFormattedReportObjectState(objects[static_cast<size_t>(index)], shown)),
                0u);
        // It starts without a section to resume, so a null resumeSection after the call shows that
        // the section came to its end on this page.
        PFPageStartInfo next(3, nullptr, 0, nullptr, nullptr, 3);
        SIZE space{9000, c.available};
        PFFormattedSection* result = nullptr;
        ASSERT_EQ(formatter.formatSection(harness.section, result, &harness.dataContext,
                      c.resumeOffset >= 0 ? &resume : nullptr, &next, space, options.get(), c.countMode, c.atTop, 0,
                      1),
            0u);

        EXPECT_EQ(space.cy, c.availableAfter);
        EXPECT_EQ(formatter.getSplitTolerance(), c.toleranceAfter);
        // A section that moves whole has offset 0, not -1: the next page begins it from its top. A
        // blank section too tall for the space leaves the same state although it is returned.
        if (c.nextResumeOffset < 0) {
            EXPECT_EQ(next.resumeSection, nullptr);
        } else {
            EXPECT_EQ(next.resumeSection, harness.section);
            EXPECT_EQ(next.resumeOffset, c.nextResumeOffset);
        }
        ASSERT_EQ(result != nullptr, c.returned);
        if (!result)
            continue;
        // This is the height of the part on this page. The section of 3000 gives 2000 here, and
        // the remaining 1000 in the case that resumes it.
        EXPECT_EQ(result->height, c.height);
        EXPECT_EQ(result->continuesOnNextPage != 0, c.continues);
        EXPECT_EQ(result->continuedFromPreviousPage != 0, c.resumeOffset > 0);
        EXPECT_EQ(result->isBlank != 0, c.blank);
        // The counts must agree before the loop reads formatted objects by the index of the
        // expected ones.
        ASSERT_EQ(result->getObjectCount(), static_cast<int32_t>(c.placed.size()));
        for (size_t i = 0; i < c.placed.size(); ++i) {
            const PFFormattedReportObjectBase* object = result->getObjects().object(static_cast<int32_t>(i));
            EXPECT_EQ(object->reportObject, objects[static_cast<size_t>(c.placed[i].index)]) << i;
            EXPECT_EQ(object->y, c.placed[i].top) << i;
            EXPECT_EQ(object->height, c.placed[i].height) << i;
            EXPECT_EQ(object->formattedSection, result) << i;
        }
        delete result;
    }
}

// It follows the causes from the current error down and finds a code at any depth. The reference
// held in chain keeps the records alive during the walk.
bool sectionErrorChainHolds(uint32_t code)
{
    const CSErrorInfoRef chain = GetCurrentError();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        if (record->getCode() == code)
            return true;
    return false;
}

// The formatter wraps an object's failure in codes of its own, so the test wants the outermost one
// as the status and the rest somewhere below it. Their order in the chain is not compared.
TEST(SectionFormatterTest, FailuresComeWithTheirCausesAndLeaveNoSection)
{
    struct Case {
        const char* name;
        std::vector<SectionObjectShape> objects;
        bool suppressIfBlank;
        bool withDataContext;
        int32_t available;
        std::vector<uint32_t> chain;
    };
    // The first section fits its 2000, so the failure comes from laying out its second object. The
    // second, 1000 high with 100 available, has to be tested for blankness, and that needs a data
    // context.
    const Case cases[] = {
        {"anObjectsLayoutFails", {{0, 200}, {200, 200, 0, 1, 0, false, 0, 14594}}, false, true, 2000,
            {29784, 29785, 14594}},
        {"theBlankTestHasNoDataContext", {{0, 200}}, true, false, 100, {29784, 14596}},
    };
    // Failures keep their chains only on a thread attached to a module.
    TestModule module;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionHarness harness;
        SectionHarness::fill(*harness.section, 1000, c.objects, nullptr);
        HeldSectionOptions options(true, c.suppressIfBlank);
        PFSectionFormatter formatter(nullptr, nullptr, nullptr, &harness.formatInfo, nullptr, false);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        SIZE space{9000, c.available};
        PFFormattedSection* result = nullptr;
        // The current error is emptied first, so that a code found afterwards comes from this call
        // and not from an earlier case.
        SetCurrentError(CSErrorInfoRef());
        EXPECT_EQ(formatter.formatSection(harness.section, result, c.withDataContext ? &harness.dataContext : nullptr,
                      nullptr, &next, space, options.get(), false, false, 0, 1),
            c.chain.front());
        EXPECT_EQ(result, nullptr);
        for (uint32_t code : c.chain)
            EXPECT_TRUE(sectionErrorChainHolds(code)) << code;
        SetCurrentError(CSErrorInfoRef());
    }
}

// Cancelling or stopping is not a failure: the call still returns 0 and a section, and the caller
// has to ask the formatter for the flags.
TEST(SectionFormatterTest, CancelsAndRefreshesAreFlaggedForTheCaller)
{
    struct Case {
        const char* name;
        std::vector<SectionObjectShape> objects;
        int32_t cancelAtCheck;
        bool cancelled;
        bool stopped;
        std::vector<int32_t> placed;
        int32_t checks;
    };
    SectionObjectShape dropped{0, 200};
    dropped.discard = true;
    // Its needsRefresh answers true, which raises the stopped flag; the field after it is still
    // placed.
    SectionObjectShape subreport{200, 200};
    subreport.refreshedSubreport = true;
    const SectionObjectShape field{400, 200};
    // The counts fit one check for each object reached. With a cancel from check 1 on, the second
    // row places its field, drops the next object at check 2 and ends, so objects 2 and 3 are not
    // reached. The third row drops nothing and places both fields in spite of the cancel.
    const Case cases[] = {
        {"nothingToFlag", {dropped, field}, 0, false, false, {1}, 2},
        {"aCancelStopsAtTheNextDroppedObject", {field, dropped, field, dropped}, 1, true, false, {0}, 2},
        {"aCancelAfterPlacedObjectsLetsTheRestBePlaced", {field, field}, 1, true, false, {0, 1}, 2},
        {"aSubreportToRefreshStopsThePage", {subreport, field}, 0, false, true, {0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionHarness harness;
        std::vector<RDReportObject*> objects;
        SectionHarness::fill(*harness.section, 1000, c.objects, &objects);
        harness.dataContext.cancelAtCheck = c.cancelAtCheck;
        HeldSectionOptions options(false, false);
        PFSectionFormatter formatter(nullptr, nullptr, nullptr, &harness.formatInfo, nullptr, false);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        SIZE space{9000, 2000};
        PFFormattedSection* result = nullptr;
        ASSERT_EQ(formatter.formatSection(harness.section, result, &harness.dataContext, nullptr, &next, space,
                      options.get(), false, true, 0, 1),
            0u);
        EXPECT_EQ(formatter.isCancelled(), c.cancelled);
        EXPECT_EQ(formatter.isStopped(), c.stopped);
        EXPECT_EQ(harness.dataContext.checks, c.checks);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->getObjectCount(), static_cast<int32_t>(c.placed.size()));
        for (size_t i = 0; i < c.placed.size(); ++i)
            EXPECT_EQ(result->getObjects().object(static_cast<int32_t>(i))->reportObject,
                objects[static_cast<size_t>(c.placed[i])])
                << i;
        delete result;
    }
}

// The subreports on the page get the main report's shared variables for
// the record, each kept by the section under the subreport's identity;
// a subreport that shares nothing, or that waits for the next page, is
// not asked for.
TEST(SectionFormatterTest, SubreportsOnThePageTakeTheSharedVariablesOfTheRecord)
{
    struct Case {
        const char* name;
        std::vector<SectionObjectShape> objects;
        // Handed for the subreport of identity 21 and of 22.
        bool handsFirst;
        bool handsSecond;
        uint32_t failure;
        std::vector<uint32_t> asked;
        // The section's variables: keys in turn, each with the value handed.
        std::vector<uint32_t> kept;
    };
    SectionObjectShape sharing{0, 200};
    sharing.subreportId = 21;
    sharing.sharesVariables = true;
    SectionObjectShape secondSharing{300, 200};
    secondSharing.subreportId = 22;
    secondSharing.sharesVariables = true;
    // It keeps identity 21, and 21 has variables to hand out in its case, so an empty asked list
    // can come from assignsSharedVariables alone.
    SectionObjectShape quiet = sharing;
    quiet.sharesVariables = false;
    // Its top of 2500 lies below the 2000 available, so it belongs to the next page and should not
    // be asked for on this one.
    SectionObjectShape belowTheSpace = secondSharing;
    belowTheSpace.top = 2500;
    const SectionObjectShape field{600, 200};
    const Case cases[] = {
        {"aSharingSubreportKeepsItsVariables", {sharing, field}, true, false, 0, {21}, {21}},
        {"twoSubreportsEachKeepTheirOwn", {sharing, secondSharing, field}, true, true, 0, {21, 22}, {21, 22}},
        {"aSubreportThatSharesNothingIsNotAsked", {quiet, field}, true, false, 0, {}, {}},
        {"nothingHandedKeepsNothing", {sharing, field}, false, false, 0, {21}, {}},
        {"aSubreportOfTheNextPageIsNotAsked", {sharing, belowTheSpace}, true, true, 0, {21}, {21}},
        {"aFailureLeavesNoSection", {sharing, field}, true, false, 14594, {21}, {}},
    };
    TestModule module;
    // A new state has no reference yet, so the test takes one of its own. This keeps both alive
    // through the loop and makes 1 the count expected once the sections are gone.
    FLFormulaState* first = new FLFormulaState(3);
    FLFormulaState* second = new FLFormulaState(3);
    first->addRef();
    second->addRef();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionHarness harness;
        SectionHarness::fill(*harness.section, 3000, c.objects, nullptr);
        if (c.handsFirst)
            harness.dataContext.shared[21] = first;
        if (c.handsSecond)
            harness.dataContext.shared[22] = second;
        harness.dataContext.sharedFailure = c.failure;
        HeldSectionOptions options(false, false);
        PFSectionFormatter formatter(nullptr, nullptr, nullptr, &harness.formatInfo, nullptr, false);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        SIZE space{9000, 2000};
        PFFormattedSection* result = nullptr;
        SetCurrentError(CSErrorInfoRef());
        const uint32_t status = formatter.formatSection(harness.section, result, &harness.dataContext, nullptr,
            &next, space, options.get(), false, true, 0, 1);
        // The requests are compared before the failure branch, because the failing case must have
        // asked as well.
        EXPECT_EQ(harness.dataContext.asked, c.asked);
        if (c.failure) {
            // The status is the formatter's own code; the failure the data context gave is found
            // in the chain beneath it.
            EXPECT_EQ(status, PFSectionFormatter::SectionNotFormatted);
            EXPECT_TRUE(sectionErrorChainHolds(c.failure));
            EXPECT_EQ(result, nullptr);
            SetCurrentError(CSErrorInfoRef());
            continue;
        }
        ASSERT_EQ(status, 0u);
        ASSERT_NE(result, nullptr);
        // Equal counts rule out extra keys, and the loop then checks that each key has the very
        // state handed out, not a copy.
        ASSERT_EQ(result->getSharedVariableCount(), static_cast<int32_t>(c.kept.size()));
        for (const uint32_t key : c.kept)
            EXPECT_EQ(result->getSharedVariable(key), key == 21 ? first : second) << key;
        // Deleting the section gives back its references, which the counts after the loop depend
        // on.
        delete result;
    }
    // Every section let go of the values it kept.
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 1);
    first->release();
    second->release();
}

// The grid is designed from 100 to 1540 but laid out to 2100, and its piece reaches 3100. The
// field is designed at 1640, a gap of 100. With relative positions it keeps the gap and stands at
// 3200; without them it stays at 1640.
TEST(SectionFormatterTest, ObjectsBesideAGridKeepTheirGapToItsLastPiece)
{
    struct Case {
        const char* name;
        int16_t relativePositions;
        int32_t fieldLeft;
    };
    const Case cases[] = {
        {"relativeToTheGrid", 1, 3200},
        {"atTheirDesignPlace", 0, 1640},
    };
    SectionObjectShape grid{0, 500};
    grid.grid = true;
    grid.keepTogether = 0;
    grid.laidWidth = 2000;
    grid.pieceWidth = 1000;
    SectionObjectShape field{0, 200};
    field.left = 1640;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionHarness harness;
        std::vector<RDReportObject*> objects;
        SectionHarness::fill(*harness.section, 1000, {grid, field}, &objects);
        HeldSectionOptions options(false, false);
        options.get()->setRelativePositions(c.relativePositions);
        PFSectionFormatter formatter(nullptr, nullptr, nullptr, &harness.formatInfo, nullptr, false);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        SIZE space{9000, 2000};
        PFFormattedSection* result = nullptr;
        ASSERT_EQ(formatter.formatSection(harness.section, result, &harness.dataContext, nullptr, &next, space,
                      options.get(), false, false, 0, 1),
            0u);
        ASSERT_NE(result, nullptr);
        // The three are the grid, its piece and the field, in that order: a piece directly follows
        // the object it came from.
        ASSERT_EQ(result->getObjectCount(), 3);
        const PFFormattedReportObjectList& placed = result->getObjects();
        EXPECT_EQ(placed.object(0)->x, 100);
        EXPECT_EQ(placed.object(0)->width, 2000);
        EXPECT_EQ(placed.object(1)->x, 2100);
        EXPECT_EQ(placed.object(1)->formattedSection, result);
        EXPECT_EQ(placed.object(2)->reportObject, objects[1]);
        EXPECT_EQ(placed.object(2)->x, c.fieldLeft);
        // Only the grid's pieces reach past a section without a page width.
        EXPECT_EQ(result->width, 3100);
        EXPECT_EQ(result->height, 1000);
        delete result;
    }
}

// A grid whose piece does not fit below the cut loses that piece; the
// state the grid left for the next page is the whole grid's and stays.
TEST(SectionFormatterTest, RemovingAGridPieceKeepsTheStateTheGridShares)
{
    SectionObjectShape grid{200, 700};
    grid.grid = true;
    grid.keepTogether = 0;
    grid.pieceWidth = 1000;
    // The grid runs from 200 to 900 and its piece from 1100 to 1800. A space of 1000 holds the
    // grid but not the piece, while 2000 holds both.
    grid.pieceDrop = 900;
    grid.savesState = true;
    const struct {
        const char* name;
        int32_t available;
        // The number of formatted objects left in the section, the grid itself included.
        int32_t pieces;
    } cases[] = {
        {"the piece below the cut goes", 1000, 1},
        {"both pieces stay", 2000, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SectionHarness harness;
        std::vector<RDReportObject*> objects;
        SectionHarness::fill(*harness.section, 3000, {grid}, &objects);
        HeldSectionOptions options(false, false);
        PFSectionFormatter formatter(nullptr, nullptr, nullptr, &harness.formatInfo, nullptr, false);
        PFPageStartInfo next(2, nullptr, 0, nullptr, nullptr, 2);
        SIZE space{9000, c.available};
        PFFormattedSection* result = nullptr;
        ASSERT_EQ(formatter.formatSection(harness.section, result, &harness.dataContext, nullptr, &next, space,
                      options.get(), false, false, 0, 1),
            0u);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getObjectCount(), c.pieces);
        // The piece is made from the same design object as the grid, and states are looked up by
        // that object. Dropping the state along with the piece would lose the place where the grid
        // goes on.
        EXPECT_NE(next.findObjectState(objects[0]), nullptr);
        delete result;
    }
}

} // namespace
