// The OLAP grid's format command against a cube whose command list logs
// what is asked of it: the OLAP command handed over when the command is
// built, undone and redone with it and forgotten with it; a change without
// one told to the cube and not kept in the history; a change that removes
// every row and column dimension dropping the grid's saved data, one that
// keeps them not; the section raised for a grown grid until undo; the
// stored state's option record, heading and conditions; the headings'
// formats given back; the composite's cell styles.
#include "analysis/grid/RDGridCell.h"
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/definition/OlapViewpointAxes.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "commands/analysis/OlapGridFormatImage.h"
#include "commands/analysis/RDChangeOlapGridMultipleCommand.h"
#include "commands/analysis/RDChangeOlapGridObjectCommand.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/ComObject.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "tests/analysis/olapview/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using OlapChangeLog = std::vector<std::string>;

// Every call that would change the cube's command list is written down as a word, followed by its
// flag if it has one. A test can therefore compare the whole traffic with one expected list, such
// as "add 1", "undo", "redo". getCount answers 0 and leaves no entry.
class OlapChangeLoggedCube final : public ComObject<ComInterface<IOlapCommandList, IID_IOlapCommandList>> {
public:
    // The constructor is private, so the object can only be made on the heap, where reference
    // counting ends its life. The caller gets a raw pointer and has to adopt it.
    static OlapChangeLoggedCube* create(OlapChangeLog& log) { return new OlapChangeLoggedCube(log); }
    HRESULT getCount(LONG* count) override
    {
        *count = 0;
        return S_OK;
    }
    // The flag becomes part of the entry, so "add 1" shows both that the command was handed over
    // and that it came with the value 1.
    HRESULT addCommand(IOlapCommand*, LONG executed) override { return note("add " + std::to_string(executed)); }
    HRESULT removeCommand(IOlapCommand*) override { return note("remove"); }
    HRESULT clear() override { return note("clear"); }
    HRESULT markChanged(LONG flag) override { return note("changed " + std::to_string(flag)); }
    HRESULT undoCommand(IOlapCommand*) override { return note("undo", refuseUndo); }
    HRESULT redoCommand(IOlapCommand*) override { return note("redo"); }
    // Read at each undo, so a test can let the command run normally and switch the refusal on
    // afterwards.
    bool refuseUndo = false;

private:
    explicit OlapChangeLoggedCube(OlapChangeLog& log) : m_log(log) {}
    // The entry is made before the result is chosen, so a refused call appears in the log as well.
    HRESULT note(const std::string& what, bool refuse = false)
    {
        m_log.push_back(what);
        return refuse ? E_FAIL : S_OK;
    }
    // Not owned. The fixture declares its log before its pointer to this object, so the log is
    // destroyed after that pointer.
    OlapChangeLog& m_log;
};

// A command that succeeds at everything and does nothing. The tests need only a pointer that is
// not null to give to the grid's command; what is observed is what the cube's list is asked to do
// with it.
class OlapChangeIdleCommand final : public ComObject<ComInterface<IOlapCommand, IID_IOlapCommand>> {
public:
    static OlapChangeIdleCommand* create() { return new OlapChangeIdleCommand(); }
    HRESULT setTarget(IUnknown*) override { return S_OK; }
    HRESULT execute() override { return S_OK; }
    HRESULT undo() override { return S_OK; }
    HRESULT redo() override { return S_OK; }

private:
    OlapChangeIdleCommand() = default;
};

// The data layer's instance manager as far as dropping a grid's data goes.
class OlapChangeDroppedData : public DSGridRecordsManager, public DSObjectInstanceOperations {
public:
    uint32_t store(CSRecordArchive&) override { return 0; }
    uint32_t load(CSRecordArchive&) override { return 0; }
    uint32_t passToInstances(const CSObject*, int32_t) override { return 0; }
    // The one call that is counted. Like the other stubs it returns 0, so dropping data never
    // makes a command fail here.
    uint32_t discardInstances(const CSObject*, int32_t) override
    {
        ++drops;
        return 0;
    }
    uint32_t resetInstances(const CSObject*, bool) override { return 0; }
    uint32_t storeInstances(const CSObject*, CSArchive&) override { return 0; }
    uint32_t restoreInstances(const CSObject*, CSArchive&) override { return 0; }
    uint32_t takeOlapGridValues(const CString&, const CSObject*, void*, bool) override { return 0; }
    // Runs on over all commands of a test, so a test that looks at one command has to set it back
    // to 0 first.
    int drops = 0;
};

// The maker is given nothing but the document, so the counter cannot be passed to the manager it
// makes. The manager finds it through this pointer, which is null whenever no fixture exists.
OlapChangeDroppedData* olapChangeDropped = nullptr;

class OlapChangeManager : public DSDataSourceManager {
public:
    explicit OlapChangeManager(RDReportDocument* document) : DSDataSourceManager(document) {}
    // Looks the pointer up at each call instead of keeping it, so the manager follows whatever the
    // current fixture has installed.
    DSGridRecordsManager* getObjectInstanceManager() override { return olapChangeDropped; }
};

// Installed before the fixture's report, whose document makes its manager.
class OlapChangeManagerInstalled {
public:
    // setMaker hands back the maker it replaces, and that one is kept for the destructor.
    OlapChangeManagerInstalled()
        : m_previous(DSDataSourceManager::setMaker([](RDReportDocument* document) -> std::unique_ptr<DSDataSourceManager> {
              return std::make_unique<OlapChangeManager>(document);
          }))
    {
        olapChangeDropped = &m_dropped;
    }
    // Other tests in the same program get the earlier maker back, and the pointer does not go on
    // naming a counter that is about to be destroyed.
    ~OlapChangeManagerInstalled()
    {
        DSDataSourceManager::setMaker(m_previous);
        olapChangeDropped = nullptr;
    }
    // A copy would put the earlier maker back a second time when it is destroyed, so copying is
    // ruled out.
    OlapChangeManagerInstalled(const OlapChangeManagerInstalled&) = delete;
    OlapChangeManagerInstalled& operator=(const OlapChangeManagerInstalled&) = delete;

protected:
    // Declared ahead of m_previous, so the counter is already constructed when the initializer of
    // m_previous installs the maker.
    OlapChangeDroppedData m_dropped;

private:
    DSDataSourceManager::Maker m_previous;
};

// The order of the base classes matters. Bases are constructed from left to right and destroyed in
// reverse, so the maker is in place before the fixture's report exists and is taken back only
// after the fixture has gone. With the bases swapped, the report would be made with the ordinary
// manager and no drops would be counted.
class OlapGridChangeTest : public OlapChangeManagerInstalled, public olapviewtest::OlapGridFixture {
protected:
    void SetUp() override
    {
        OlapGridFixture::SetUp();
        object = grid({{u"Time", selection(u"Time", 0)}}, {{u"Geography", selection(u"Geography", 0)}});
        // The section holds the grid, as the report's commands find it.
        made.back().release();
        // The release has to come before this: removing an entry that still owned the grid would
        // delete the object the section is about to receive.
        made.pop_back();
        section->addObject(object);
        // The view bound to the sales cube before the cube's list is the log's.
        ASSERT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
        // create's reference is adopted, not added to. The object is stored by way of its
        // IOlapCommandList base, and the test that sets refuseUndo casts back down along the same
        // path.
        logged = ComPtr<IUnknown>::adopt(static_cast<IOlapCommandList*>(OlapChangeLoggedCube::create(log)));
        // From here on the grid's cube is the logging one, while its view still comes from the
        // sales cube.
        object->getOlapGridDefinition()->getCubeInfo()->setCube(logged.get());
        olapCommand = ComPtr<IOlapCommand>::adopt(OlapChangeIdleCommand::create());
    }
    // The grid with one row parameter per name.
    RDOlapGridRowColumnParameterList& withParameters(RDOlapGridRowColumnParameterList& list,
        std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* name : names)
            EXPECT_TRUE(list.add(new RDOlapGridRowColumnParameter(1, CString(name), nullptr)));
        // Returning the list lets the call stand inside another call's arguments. The parameters
        // were made with new, and the tests free them with deleteAll.
        return list;
    }
    // Builds the command without running it. The condition list is always empty, and the view and
    // layout are the grid's own, so a test varies only the parameters, the OLAP command and the
    // option record. The tests pass the result to executeCommand and never delete it themselves.
    RDChangeOlapGridObjectCommand* change(const RDOlapGridRowColumnParameterList& parameters, IOlapCommand* command,
        const OlapGridOptionRecord* options = nullptr)
    {
        IUnknown* viewpoint = nullptr;
        object->getOlapGridDefinition()->getViewpoint(viewpoint);
        // getViewpoint hands out a reference that belongs to the caller. Adopting it keeps the
        // view alive until the command has been constructed and then gives the reference back.
        const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
        // The grid's own layout: the change leaves its looks alone.
        VGridObjectLayoutDesc layout;
        EXPECT_EQ(object->getOlapGridDefinition()->fillLayoutFromDefinition(layout), Status::Ok);
        return new RDChangeOlapGridObjectCommand(report.document, object, held.get(), parameters,
            RDOlapGridQualifyDimConditionList(), layout, command, options, 1);
    }

    // Not owned here: SetUp passes the grid from the fixture's list to the section.
    RDOlapGridObject* object = nullptr;
    OlapChangeLog log;
    ComPtr<IUnknown> logged;
    ComPtr<IOlapCommand> olapCommand;
};

TEST_F(OlapGridChangeTest, TheOlapCommandIsUndoneAndRedoneThroughTheCube)
{
    RDOlapGridRowColumnParameterList none;
    ASSERT_EQ(report.document->executeCommand(change(none, olapCommand.get())), Status::Ok);
    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    ASSERT_EQ(report.document->redoCommand(), Status::Ok);
    // One entry for each step, in order. If the grid's command undid only its own state and left
    // the cube out, "undo" and "redo" would be missing.
    EXPECT_EQ(log, (OlapChangeLog{"add 1", "undo", "redo"}));
    report.document->clearCommandHistory();
    // The three entries above plus one: clearing the history makes exactly one more call to the
    // cube.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "remove") << "the cube forgets the command with the designer's";
}

TEST_F(OlapGridChangeTest, AChangeWithoutAnOlapCommandIsToldToTheCubeAndNotKept)
{
    RDOlapGridRowColumnParameterList none;
    ASSERT_EQ(report.document->executeCommand(change(none, nullptr)), Status::Ok);
    // With a null OLAP command there is nothing to add, so the only entry is the mark, with the
    // flag 0.
    EXPECT_EQ(log, (OlapChangeLog{"changed 0"}));
    CString name;
    // No name to undo means that the history is empty although the change itself succeeded.
    EXPECT_FALSE(report.document->getUndoCommandName(name));
}

TEST_F(OlapGridChangeTest, ACubeRefusingTheUndoFailsWith31781)
{
    RDOlapGridRowColumnParameterList none;
    ASSERT_EQ(report.document->executeCommand(change(none, olapCommand.get())), Status::Ok);
    // Set only after the change has run, so the command is in the history and the failure can come
    // only from the undo.
    static_cast<OlapChangeLoggedCube*>(static_cast<IOlapCommandList*>(logged.get()))->refuseUndo = true;
    // The cube answers E_FAIL, and the command reports its own status in place of that result.
    EXPECT_EQ(report.document->undoCommand(), RDChangeOlapGridObjectCommand::UndoRedoFailedStatus);
}

TEST_F(OlapGridChangeTest, RemovingEveryDimensionDropsTheSavedDataKeepingOneDoesNot)
{
    struct Case {
        std::initializer_list<const char16_t*> before;
        std::initializer_list<const char16_t*> after;
        int drops;
    };
    // The grid made again from its view drops what it fetched once in every
    // case; a change of whether it has dimensions drops its saved data too.
    const Case cases[] = {{{u"Time"}, {}, 2}, {{u"Time"}, {u"Geography"}, 1}, {{}, {u"Time"}, 2}, {{}, {}, 1}};
    // The counts add up as one drop for the remade grid and one more if "has dimensions" changes.
    // Time to nothing is 1 + 1 = 2 and nothing to Time is 2 as well. Time to Geography stays at 1
    // because both sides have a dimension, and nothing to nothing stays at 1 because neither has.
    for (const Case& c : cases) {
        RDOlapGridRowColumnParameterList current;
        ASSERT_TRUE(object->getOlapGridDefinition()->setRowColumnParameters(withParameters(current, c.before)));
        // Freed at once, although the definition goes on using its parameters: it has to hold
        // copies of its own, not the pointers of this list.
        current.deleteAll();
        RDOlapGridRowColumnParameterList wanted;
        withParameters(wanted, c.after);
        // Set back after the starting parameters are in place, so only drops made by the command
        // are counted.
        m_dropped.drops = 0;
        ASSERT_EQ(report.document->executeCommand(change(wanted, olapCommand.get())), Status::Ok);
        // Freed before the undo and before the definition is read, so neither the command nor the
        // definition may still depend on the caller's parameters.
        wanted.deleteAll();
        EXPECT_EQ(m_dropped.drops, c.drops) << c.before.size() << " to " << c.after.size();
        EXPECT_EQ(object->getOlapGridDefinition()->getRowColumnParameters().getSize(),
            static_cast<int32_t>(c.after.size()));
        // After this the number of parameters has to be that of the starting list again, for
        // instance 1 after Time to nothing and 0 after nothing to Time.
        ASSERT_EQ(report.document->undoCommand(), Status::Ok);
        EXPECT_EQ(object->getOlapGridDefinition()->getRowColumnParameters().getSize(),
            static_cast<int32_t>(c.before.size()))
            << "undo reads the stored parameters";
        report.document->clearCommandHistory();
    }
}

TEST_F(OlapGridChangeTest, AGridGrownBelowItsSectionRaisesItAndUndoLowersItBack)
{
    // The section ends above the grid: the change raises it to the grid's
    // bottom, undo gives it back the height it had.
    object->setTopLeft(POINT{0, 200});
    const int32_t recorded = 100;
    // The grid's top is at 200, so a section 100 high ends above the grid whatever height the grid
    // itself has.
    section->setHeight(recorded);
    RDOlapGridRowColumnParameterList none;
    ASSERT_EQ(report.document->executeCommand(change(none, olapCommand.get())), Status::Ok);
    // Read after the change, because the command may have given the grid another size than it had
    // before.
    const int32_t bottom = object->getOuterBounds().bottom;
    // Guards the comparison below: if the bottom were not past 100, the section would not have
    // needed raising and the test would prove nothing.
    ASSERT_GT(bottom, recorded);
    EXPECT_EQ(section->getHeight(), bottom);
    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    EXPECT_EQ(section->getHeight(), recorded);
    ASSERT_EQ(report.document->redoCommand(), Status::Ok);
    // Redo has to reach the same height as the first run, not merely some height that is large
    // enough.
    EXPECT_EQ(section->getHeight(), bottom);
    report.document->clearCommandHistory();
}

TEST_F(OlapGridChangeTest, AnOptionRecordNamingAConditionTheListLacksIsRefused)
{
    OlapGridOptionRecord options;
    // The condition list given to the command is empty, so even the reference 0 names nothing in
    // it.
    options.conditionReferences = {0};
    RDOlapGridRowColumnParameterList none;
    // The OLAP command is a valid one here, so the refusal comes from the option record alone.
    EXPECT_EQ(report.document->executeCommand(change(none, olapCommand.get(), &options)), Status::NotSupported);
    CString name;
    EXPECT_FALSE(report.document->getUndoCommandName(name)) << "the refused change is not kept";
}

TEST_F(OlapGridChangeTest, TheGridsImageGivesItsHeadingOnlyToAReaderThatTakesIt)
{
    RDOlapGridRowColumnParameterList parameters;
    withParameters(parameters, {u"Time"});
    const RDFieldManagerInterface* fields = report.definition->getFieldManager();
    struct Case {
        bool written;
        bool given;
        uint32_t status;
        int32_t parameters;
    };
    // A heading nobody takes cannot be passed over: the reading ends before
    // the parameters. An image without one keeps its parameters readable.
    const Case cases[] = {{false, true, Status::NotSupported, 0}, {true, false, 0, 0}, {true, true, 0, 1},
        {false, false, 0, 1}};
    // Both mismatches lose the parameter, but only one of them fails. Offering a reader to an
    // image without a heading gives NotSupported. A written heading without a reader gives status
    // 0 and an empty parameter list, so a caller cannot tell from the status that the parameters
    // were not reached. When both sides agree, the one parameter is read.
    for (const Case& c : cases) {
        std::unique_ptr<RDOlapGridSectionHeadingObject> written;
        // Made in every round, also when the image is to have no heading; the write then gets null
        // in its place.
        ASSERT_EQ(RDOlapGridSectionHeadingObject::createForGrid(object, written), Status::Ok);
        OlapGridStateImage image;
        ASSERT_EQ(image.writeFromGrid(nullptr, RDOlapGridQualifyDimConditionList(), parameters,
                      c.written ? written.get() : nullptr, fields),
            Status::Ok);
        RDOlapGridSectionHeadingObject reader(section, object);
        RDOlapGridQualifyDimConditionList conditions;
        RDOlapGridRowColumnParameterList read;
        EXPECT_EQ(image.read(conditions, read, fields, nullptr, c.given ? &reader : nullptr), c.status)
            << c.written << c.given;
        // The case that is refused may leave an error behind, which must not carry over into the
        // next round.
        ClearCurrentError();
        EXPECT_EQ(read.getSize(), c.parameters) << c.written << c.given;
        // Each round reads into a list of its own and frees what it received; the written
        // parameters serve all four rounds and are freed after the loop.
        read.deleteAll();
    }
    parameters.deleteAll();
}

TEST_F(OlapGridChangeTest, TheFormatImageGivesTheHeadingsBackTheirFormats)
{
    RDOlapGridRowColumnParameterList none;
    // A first change gives the grid its headings.
    ASSERT_EQ(report.document->executeCommand(change(none, olapCommand.get())), Status::Ok);
    report.document->clearCommandHistory();
    std::vector<RDFieldObject*> headings;
    // Rows and columns may have no heading, or one that is not a field object. The cast gives null
    // for both, so only headings with a format to compare are collected.
    for (int32_t r = 0; r < object->getRowCount(); ++r)
        if (auto* heading = dynamic_cast<RDFieldObject*>(object->getRow(r)->getHeading()))
            headings.push_back(heading);
    for (int32_t c = 0; c < object->getColumnCount(); ++c)
        if (auto* heading = dynamic_cast<RDFieldObject*>(object->getColumn(c)->getHeading()))
            headings.push_back(heading);
    ASSERT_FALSE(headings.empty());
    std::vector<int32_t> kept;
    for (RDFieldObject* heading : headings)
        kept.push_back(heading->getObjectFormat()->getHorizontalAlignment());
    // Written while the headings still have their first formats, so the changes made below cannot
    // get into the image.
    OlapGridFormatImage image;
    ASSERT_EQ(image.write(*object), Status::Ok);
    for (RDFieldObject* heading : headings) {
        std::unique_ptr<RDReportObjectFormatInterface> other(heading->getObjectFormat()->clone());
        // Picks a value the heading does not have: 3 becomes 2 and anything else becomes 3.
        // Without a real change for every heading, the comparison at the end could pass even if
        // nothing were restored.
        other->setHorizontalAlignment(other->getHorizontalAlignment() == 3 ? 2 : 3);
        ASSERT_EQ(heading->setObjectFormat(*other), Status::Ok);
    }
    // The headings are read again through the same pointers afterwards, so this has to format the
    // existing objects and not put new ones in their place.
    ASSERT_EQ(image.read(*object, dynamic_cast<RDFieldManager*>(report.definition->getFieldManager())), Status::Ok);
    std::vector<int32_t> restored;
    for (RDFieldObject* heading : headings)
        restored.push_back(heading->getObjectFormat()->getHorizontalAlignment());
    EXPECT_EQ(restored, kept);
}

TEST_F(OlapGridChangeTest, ReadingAnImageBindsItsConditionsOnTheViewsSlicerAxis)
{
    const auto slice = sales->names(3);
    // Checks the ground first: if Product were not among these names, the bound case would fail
    // for a reason that has nothing to do with reading images.
    ASSERT_NE(std::find(slice.begin(), slice.end(), CString(u"Product")), slice.end());
    IUnknown* viewpoint = nullptr;
    object->getOlapGridDefinition()->getViewpoint(viewpoint);
    const ComPtr<IUnknown> view = ComPtr<IUnknown>::adopt(viewpoint);
    RDOlapGridQualifyDimConditionList written;
    auto* product = new RDOlapGridQualifyDimCondition;
    product->setDimension(dimensionField(u"Product"));
    ASSERT_TRUE(written.add(product));
    const RDFieldManagerInterface* fields = report.definition->getFieldManager();
    struct Case {
        IUnknown* cubeObject;
        uint32_t status;
        bool bound;
    };
    // A cube object that is no view has no slicer axis to read.
    const Case cases[] = {{view.get(), 0, true}, {logged.get(), OlapStatus::MetaDataFailed, false}};
    // The same conditions are written with each of the two cube objects. The view lets the read
    // bind Product; the logging cube makes it end with MetaDataFailed.
    for (const Case& c : cases) {
        OlapGridStateImage image;
        ASSERT_EQ(image.writeFromArguments(c.cubeObject, written, RDOlapGridRowColumnParameterList(), nullptr, fields),
            Status::Ok);
        RDOlapGridQualifyDimConditionList conditions;
        RDOlapGridRowColumnParameterList parameters;
        EXPECT_EQ(image.read(conditions, parameters, fields), c.status);
        ClearCurrentError();
        // Holds for the failed read too: the condition has been taken from the image and is in the
        // list, only without a server dimension.
        ASSERT_EQ(conditions.getSize(), 1);
        // The getter hands over a reference, which is adopted so that it is released at the end of
        // the round.
        const ComPtr<IUnknown> dimension = ComPtr<IUnknown>::adopt(conditions.condition(0)->getServerDimension());
        EXPECT_EQ(dimension.get() != nullptr, c.bound);
        conditions.destroyAll();
        parameters.deleteAll();
    }
    written.destroyAll();
}

TEST_F(OlapGridChangeTest, ReadingAnImageGivesEachConditionTheMemberItNamesElseTheDimensionsFirst)
{
    IUnknown* viewpoint = nullptr;
    object->getOlapGridDefinition()->getViewpoint(viewpoint);
    const ComPtr<IUnknown> view = ComPtr<IUnknown>::adopt(viewpoint);
    ComPtr<IOlapDimensionList> slicer;
    // Reaches Product on the view's own slicer axis, so the member names expected below come from
    // the cube's data and are not written into the test.
    ASSERT_EQ(olapaxes::axisDimensions(view.get(), olapaxes::FilterAxis, slicer, OlapStatus::MetaDataFailed), 0u);
    ComPtr<IOlapDimension> product;
    ASSERT_EQ(FindOlapDimensionInList(u"Product", slicer.get(), product), 0u);
    ASSERT_TRUE(product);
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    ASSERT_TRUE(SUCCEEDED(product->getMembers(members.out())) && members);
    ASSERT_TRUE(SUCCEEDED(members->getMemberList(list.out())) && list);
    // Positions count from one: 1 is used for the dimension's first member and 2 for its second.
    const auto memberName = [&](LONG position) {
        VARIANT at;
        VariantInit(&at);
        at.vt = VT_I4;
        at.lVal = position;
        ComPtr<IOlapMember> member;
        BSTR name = nullptr;
        EXPECT_TRUE(SUCCEEDED(list->getItem(at, member.out())) && member && SUCCEEDED(member->getName(&name)));
        // The text is copied before the string is freed, and a null string gives an empty name.
        // SysFreeString accepts null, so the failing path needs no check of its own.
        const CString text(name ? name : u"");
        SysFreeString(name);
        return text;
    };
    const CString first = memberName(1);
    const CString second = memberName(2);
    // If both names were equal, finding the named member could not be told from falling back to
    // the first.
    ASSERT_NE(first, second);
    const RDFieldManagerInterface* fields = report.definition->getFieldManager();
    struct Case {
        CString named;
        CString resolved;
    };
    // A member the dimension no longer has falls back to its first, as a
    // condition naming none does.
    const Case cases[] = {{second, second}, {CString(), first}, {CString(u"No such member"), first}};
    // Naming the second member gives the second. No name and "No such member" both give the first,
    // and both reads succeed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.ToUtf8());
        RDOlapGridQualifyDimConditionList written;
        auto* condition = new RDOlapGridQualifyDimCondition;
        condition->setDimension(dimensionField(u"Product"));
        if (!c.named.IsEmpty())
            condition->setMemberNameWithoutSelection(c.named, 0);
        ASSERT_TRUE(written.add(condition));
        OlapGridStateImage image;
        ASSERT_EQ(image.writeFromArguments(view.get(), written, RDOlapGridRowColumnParameterList(), nullptr, fields),
            Status::Ok);
        RDOlapGridQualifyDimConditionList conditions;
        RDOlapGridRowColumnParameterList parameters;
        ASSERT_EQ(image.read(conditions, parameters, fields), 0u);
        ASSERT_EQ(conditions.getSize(), 1);
        EXPECT_EQ(conditions.condition(0)->getMemberName(), c.resolved);
        // The pointer is only looked at, with no reference taken, so it is not adopted and must
        // not be used once the conditions are destroyed.
        const auto* member = static_cast<IOlapMember*>(conditions.condition(0)->peekMemberObject());
        ASSERT_NE(member, nullptr);
        BSTR name = nullptr;
        // Asks the member object itself as well, so the name kept in the condition and the object
        // bound to it have to agree. The cast is needed because the interface's getter is not
        // const.
        ASSERT_TRUE(SUCCEEDED(const_cast<IOlapMember*>(member)->getName(&name)));
        EXPECT_EQ(CString(name), c.resolved);
        SysFreeString(name);
        conditions.destroyAll();
        parameters.deleteAll();
        written.destroyAll();
    }
}

TEST_F(OlapGridChangeTest, ANewStateWhoseCubeObjectGivesNoAxesIsRefusedWith31776)
{
    VGridObjectLayoutDesc layout;
    RDOlapGridRowColumnParameterList none;
    // Built by hand, because change() would pass the grid's own view. Here the logging cube takes
    // the view's place, and it has no axes to read.
    auto* command = new RDChangeOlapGridObjectCommand(report.document, object, logged.get(), none,
        RDOlapGridQualifyDimConditionList(), layout, olapCommand.get(), nullptr, 1);
    const int32_t rows = object->getRowCount();
    EXPECT_EQ(report.document->executeCommand(command), OlapStatus::OpenCubeFailed);
    EXPECT_EQ(object->getRowCount(), rows) << "the refused change leaves the grid alone";
}

TEST_F(OlapGridChangeTest, TheCompositeRunsItsFirstChildAsOneStepOfTheHistory)
{
    IUnknown* viewpoint = nullptr;
    object->getOlapGridDefinition()->getViewpoint(viewpoint);
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
    RDOlapGridRowColumnParameterList none;
    VGridObjectLayoutDesc layout;
    auto* composite = new RDChangeOlapGridMultipleCommand(report.document, object, held.get(), none,
        RDOlapGridQualifyDimConditionList(), &layout, olapCommand.get(), nullptr, 1);
    ASSERT_EQ(report.document->executeCommand(composite), Status::Ok);
    // The composite can still be asked after it has run because the history holds it until it is
    // cleared.
    EXPECT_EQ(composite->getCommandCount(), 1) << "a layout without style lists adds no follow-ups";
    CString name;
    ASSERT_TRUE(report.document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Format OLAP Grid"));
    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    ASSERT_EQ(report.document->redoCommand(), Status::Ok);
    // The same entries as for the plain command: the composite hands the OLAP command over once,
    // and one undo and one redo reach the cube once each.
    EXPECT_EQ(log, (OlapChangeLog{"add 1", "undo", "redo"}));
    report.document->clearCommandHistory();
}

// The alignment and colour of every field object of the grid's styled
// cells, cell by cell.
std::vector<std::pair<int32_t, uint32_t>> olapChangeCellLooks(RDOlapGridObject& grid)
{
    std::vector<std::pair<int32_t, uint32_t>> looks;
    // The order is fixed as column, row, then summary, so lists taken before and after a change
    // can be compared entry by entry.
    for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
        for (int32_t r = 0; r < grid.getRowCount(); ++r) {
            // Rows and columns that are not counted are passed over, so their cells do not appear
            // in the result.
            if (!grid.getColumn(c)->isCounted() || !grid.getRow(r)->isCounted())
                continue;
            RDGridCell* cell = grid.getCell(r, c);
            // A place without a cell gives null, and the loop's condition then ends it before the
            // first step.
            for (int32_t s = 0; cell && s < cell->getSummaryCount(); ++s)
                if (auto* field = dynamic_cast<RDFieldObject*>(cell->getSummaryObject(s)))
                    looks.emplace_back(field->getObjectFormat()->getHorizontalAlignment(),
                        field->getFontColour()->getColour());
        }
    }
    return looks;
}

TEST_F(OlapGridChangeTest, ACellStyleListGivesTheCellsItsFormatsAndUndoGivesThemBack)
{
    IUnknown* viewpoint = nullptr;
    object->getOlapGridDefinition()->getViewpoint(viewpoint);
    const ComPtr<IUnknown> held = ComPtr<IUnknown>::adopt(viewpoint);
    RDOlapGridRowColumnParameterList none;
    // A first change gives the grid's cells their summary objects.
    ASSERT_EQ(report.document->executeCommand(change(none, olapCommand.get())), Status::Ok);
    report.document->clearCommandHistory();
    VGridObjectLayoutDesc layout;
    ASSERT_EQ(object->getOlapGridDefinition()->fillLayoutFromDefinition(layout), Status::Ok);
    const std::vector<std::pair<int32_t, uint32_t>> before = olapChangeCellLooks(*object);
    ASSERT_FALSE(before.empty());
    // Chosen to differ from the first cell, as is the colour: alignment 3 gives 2, anything else
    // gives 3, and a first colour of 0x0000FF gives 0x00FF00. The styled look can therefore not
    // equal the one before.
    const int32_t alignment = before.front().first == 3 ? 2 : 3;
    const uint32_t colour = before.front().second == 0x0000FF ? 0x00FF00 : 0x0000FF;
    // An entry for each of the nine levels a cell can be on.
    ObjectInGridFmtOptionsArray cells;
    for (int i = 0; i < 9; ++i) {
        cells.push_back(std::make_unique<ObjectInGridFmtOptions>());
        cells.back()->horizontalAlignment = alignment;
        cells.back()->colour = colour;
    }
    layout.setCellFormats(cells);
    auto* composite = new RDChangeOlapGridMultipleCommand(report.document, object, held.get(), none,
        RDOlapGridQualifyDimConditionList(), &layout, olapCommand.get(), nullptr, 1);
    ASSERT_EQ(report.document->executeCommand(composite), Status::Ok);
    EXPECT_GT(composite->getCommandCount(), 1) << "the cells' follow-ups join the first child";
    // All nine entries carry the same format, so every field has to look alike whichever level its
    // cell is on. Taking the length from the earlier list also requires that the number of fields
    // stays the same.
    const std::vector<std::pair<int32_t, uint32_t>> styled(before.size(), {alignment, colour});
    EXPECT_EQ(olapChangeCellLooks(*object), styled);
    ASSERT_EQ(report.document->undoCommand(), Status::Ok);
    // One undo has to take back the follow-ups together with the first child, giving each field
    // its own former look.
    EXPECT_EQ(olapChangeCellLooks(*object), before);
    ASSERT_EQ(report.document->redoCommand(), Status::Ok);
    EXPECT_EQ(olapChangeCellLooks(*object), styled);
    report.document->clearCommandHistory();
}

} // namespace
