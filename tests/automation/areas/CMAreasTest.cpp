// The areas of a report as a host walks them through IAreas: the count and
// layout order of a report and of a subreport, Item by position and by
// short name (case counting), the enumerator, and the failures tabled for
// bad indexes.
#include "automation/areas/CMAreas.h"

#include "fields/manager/RDFieldManager.h"
#include "platform/com/IEnumVARIANT.h"
#include "tests/automation/areas/AreasAutomationFixture.h"

namespace {

// Walks a report's areas as a host does and checks their count, order, lookup, enumeration and
// failures. Most tests build a report with `initialise` and get the collection from `areas()`; the
// subreport test and the one without a definition make a CMAreas directly. `walk` reduces a
// collection to pairs of kind and group number, so a whole layout can be compared at once. Each
// pointer handed out carries a reference that the test releases or lets a ComPtr adopt.
class CMAreasTest : public AreasAutomationFixture {
protected:
    LMAreaKind kindOf(IArea* area)
    {
        // Starts at 0, so a failed read does not return an uninitialised value.
        LMAreaKind kind{};
        EXPECT_EQ(area->get_Kind(&kind), S_OK);
        return kind;
    }
    // Each area's kind and, for group areas, its group number, in the order
    // Item gives them.
    std::vector<std::pair<int, int>> walk(IAreas* collection)
    {
        LONG count = 0;
        EXPECT_EQ(collection->get_Count(&count), S_OK);
        std::vector<std::pair<int, int>> seen;
        // Positions count from 1 and include the count itself.
        for (LONG i = 1; i <= count; ++i) {
            IArea* item = nullptr;
            EXPECT_EQ(collection->get_Item(AreasIndex(i), &item), S_OK);
            // Ends the walk on a missing item; the shorter list then fails the caller's
            // comparison.
            if (!item)
                break;
            // The result is ignored because areas outside a group are walked too; their group
            // number is expected to stay 0.
            SHORT group = 0;
            (void)item->get_GroupNumber(&group);
            seen.emplace_back(static_cast<int>(kindOf(item)), group);
            item->Release();
        }
        return seen;
    }
};

// Group headers run from the outermost group inwards and the footers back out, so two groups give
// headers 1, 2 and footers 2, 1. The report footer, kind 8, comes before the page footer, kind 7.
TEST_F(CMAreasTest, AMainReportListsItsAreasInLayoutOrder)
{
    const struct {
        int32_t groups;
        // Pairs of kind and group number, with 0 for an area outside the groups.
        std::vector<std::pair<int, int>> order;
    } cases[] = {
        {0, {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {7, 0}}},
        {2, {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {4, 0}, {5, 2}, {5, 1}, {8, 0}, {7, 0}}},
        {3, {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {3, 3}, {4, 0}, {5, 3}, {5, 2}, {5, 1}, {8, 0}, {7, 0}}},
    };
    // One report serves all the cases and groups are only ever added, so the cases must be listed
    // by rising group count.
    initialise(0);
    for (const auto& item : cases) {
        SCOPED_TRACE(item.groups);
        while (definition->getNGroups() < item.groups)
            addGroup();
        const ComPtr<IAreas> collection = areas();
        LONG count = 0;
        ASSERT_EQ(collection->get_Count(&count), S_OK);
        // Five areas are fixed and each group adds a header and a footer: three groups make 11.
        EXPECT_EQ(count, 2 * item.groups + 5);
        EXPECT_EQ(walk(collection.get()), item.order);
    }
}

TEST_F(CMAreasTest, ASubreportHasNoPageAreas)
{
    initialise(0);
    // The subreport is put together by hand, as `initialise` only sets up the fixture's main
    // document.
    auto* child = new RDReportDocument(document, 0);
    auto* subreport = new RDReportDefinition(child);
    child->setReportDefinition(subreport);
    subreport->setFieldManager(new RDFieldManager(subreport));
    ASSERT_EQ(subreport->createDefaultAreaPairs(), Status::Ok);
    for (int32_t i = 0; i < 2; ++i)
        ASSERT_TRUE(subreport->insertGroupAreaPair(new RDGroupAreaPair(static_cast<uint16_t>(i), subreport)));
    auto* made = new CMAreas(child);
    // The reference is taken before the interface is fetched; the ComPtr then adopts the pointer
    // without adding one.
    made->addRefAndLock();
    const ComPtr<IAreas> collection = ComPtr<IAreas>::adopt(made->getAreas());
    // Seven areas: the nine of a main report with two groups, less the page header and the page
    // footer.
    EXPECT_EQ(walk(collection.get()),
        (std::vector<std::pair<int, int>>{{1, 0}, {3, 1}, {3, 2}, {4, 0}, {5, 2}, {5, 1}, {8, 0}}));
    for (const char16_t* name : {u"PH", u"PF"}) {
        VARIANT index = AreasName(name);
        // Starts as a pointer that is not null, so the check below proves that Item cleared it on
        // failure. It is never followed.
        IArea* found = reinterpret_cast<IArea*>(&index);
        EXPECT_EQ(collection->get_Item(index, &found), DISP_E_BADINDEX);
        EXPECT_EQ(found, nullptr);
        VariantClear(&index);
    }
    // One past the seven areas.
    VARIANT last = AreasIndex(8);
    IArea* found = nullptr;
    EXPECT_EQ(collection->get_Item(last, &found), DISP_E_BADINDEX);
}

TEST_F(CMAreasTest, ItemTakesPositionsAndShortNamesAndFailsAsTabled)
{
    initialise(2);
    const ComPtr<IAreas> collection = areas();
    // The by-reference cases point at these two variables, and their VARIANTs own nothing.
    static LONG sixth = 6;
    static BSTR footer = SysAllocString(u"GF2");
    VARIANT shortIndex;
    VariantInit(&shortIndex);
    shortIndex.vt = VT_I2;
    shortIndex.iVal = 9;
    VARIANT byReference;
    VariantInit(&byReference);
    byReference.vt = VT_I4 | VT_BYREF;
    byReference.plVal = &sixth;
    VARIANT textByReference;
    VariantInit(&textByReference);
    textByReference.vt = VT_BSTR | VT_BYREF;
    textByReference.pbstrVal = &footer;
    VARIANT real;
    VariantInit(&real);
    real.vt = VT_R8;
    // 1 would be a valid position, so the row shows that the type is refused and not the value.
    real.dblVal = 1;
    // A position of 0 in `same` marks a row that must fail and give no area.
    const struct {
        const char* what;
        VARIANT index;
        HRESULT result;
        // The position of the area it gives, when it gives one.
        LONG same;
    } cases[] = {
        {"RH", AreasName(u"RH"), S_OK, 1},
        {"PH", AreasName(u"PH"), S_OK, 2},
        {"GH without a number", AreasName(u"GH"), S_OK, 3},
        {"GH1", AreasName(u"GH1"), S_OK, 3},
        {"GH2", AreasName(u"GH2"), S_OK, 4},
        {"D", AreasName(u"D"), S_OK, 5},
        {"GF2, the inner group's footer", AreasName(u"GF2"), S_OK, 6},
        {"GF2 by reference", textByReference, S_OK, 6},
        {"GF1", AreasName(u"GF1"), S_OK, 7},
        {"RF", AreasName(u"RF"), S_OK, 8},
        {"PF", AreasName(u"PF"), S_OK, 9},
        {"a 16-bit position", shortIndex, S_OK, 9},
        {"a position by reference", byReference, S_OK, 6},
        {"lower case", AreasName(u"gh1"), DISP_E_BADINDEX, 0},
        {"group 0", AreasName(u"GH0"), DISP_E_BADINDEX, 0},
        {"past the groups", AreasName(u"GF3"), DISP_E_BADINDEX, 0},
        {"a negative group", AreasName(u"GH-1"), DISP_E_BADINDEX, 0},
        {"no digits", AreasName(u"GHa"), DISP_E_BADINDEX, 0},
        {"another name", AreasName(u"Details"), DISP_E_BADINDEX, 0},
        {"empty", AreasName(u""), DISP_E_BADINDEX, 0},
        {"position 0", AreasIndex(0), DISP_E_BADINDEX, 0},
        {"past the count", AreasIndex(10), DISP_E_BADINDEX, 0},
        {"another type", real, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Filled with a pointer that is not null, so that a failing row shows Item setting it to
        // null.
        IArea* found = reinterpret_cast<IArea*>(&found);
        EXPECT_EQ(collection->get_Item(item.index, &found), item.result);
        if (item.same == 0) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        // Fetches the same area by plain position. Equal pointers show that a name and a position
        // lead to one and the same object.
        IArea* expected = nullptr;
        ASSERT_EQ(collection->get_Item(AreasIndex(item.same), &expected), S_OK);
        EXPECT_EQ(found, expected) << "an area keeps one automation object";
        // Both calls returned the same object, but each added a reference, so both are released.
        found->Release();
        expected->Release();
    }
    // Only strings owned by their VARIANT are freed. The by-reference row carries VT_BYREF in its
    // type, so it does not match and `footer` is left alone.
    for (const auto& item : cases) {
        if (item.index.vt == VT_BSTR)
            SysFreeString(item.index.bstrVal);
    }
}

TEST_F(CMAreasTest, ThePageFooterIsKindSevenAndNoAreaIsKindSix)
{
    initialise(1);
    const ComPtr<IAreas> collection = areas();
    EXPECT_EQ(kindOf(area(u"PF").get()), lmPageFooter);
    // A report with one group has an area of each kind, so the walk covers them all.
    for (const auto& [kind, group] : walk(collection.get()))
        EXPECT_NE(kind, 6);
}

TEST_F(CMAreasTest, TheEnumeratorYieldsTheAreasInLayoutOrder)
{
    initialise(2);
    const ComPtr<IAreas> collection = areas();
    IUnknown* made = nullptr;
    ASSERT_EQ(collection->get__NewEnum(&made), S_OK);
    // The query takes a reference of its own, which is why `made` can be released before the
    // result is checked.
    auto items = ComPtr<IEnumVARIANT>::query(made, IID_IEnumVARIANT);
    made->Release();
    ASSERT_TRUE(items);
    std::vector<int> kinds;
    VARIANT item;
    ULONG fetched = 0;
    // Asks for one item at a time; the loop ends at the first answer other than S_OK, which is how
    // an enumerator reports its end.
    while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        EXPECT_EQ(item.vt, VT_DISPATCH);
        // The typed pointer is obtained before the VARIANT is cleared, since clearing gives up the
        // VARIANT's reference to the area.
        auto area = ComPtr<IArea>::query(item.pdispVal, IID_IArea);
        VariantClear(&item);
        ASSERT_TRUE(area);
        kinds.push_back(static_cast<int>(kindOf(area.get())));
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 3, 4, 5, 5, 8, 7}));
}

TEST_F(CMAreasTest, ParentIsTheReportAndErrorInformationIsForIAreasAlone)
{
    initialise(0);
    const ComPtr<IAreas> collection = areas();
    IReport* parent = nullptr;
    ASSERT_EQ(collection->get_Parent(&parent), S_OK);
    IReport* face = nullptr;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    // The parent must be the very object the document hands out, not another one for the same
    // report.
    EXPECT_EQ(parent, face);
    parent->Release();
    face->Release();
    auto support = ComPtr<ISupportErrorInfo>::query(collection.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IAreas), S_OK);
    // S_FALSE is the regular answer for an interface without error information, not a failure.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IArea), S_FALSE);
}

// `initialise` is left out on purpose, so the document has no report definition.
TEST_F(CMAreasTest, WithoutADefinitionTheReportHandsOutNoAreas)
{
    IReport* face = nullptr;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    const ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
    // A marker value: unlike Item, which clears its out value, get_Areas is expected to leave it
    // as it was.
    IAreas* left = reinterpret_cast<IAreas*>(&face);
    EXPECT_EQ(report->get_Areas(&left), E_POINTER);
    EXPECT_EQ(left, reinterpret_cast<IAreas*>(&face)) << "the out value stays as it was";
    // Made directly, as the report hands out no collection in this state; each of its members must
    // then fail by itself.
    auto* made = new CMAreas(document);
    made->addRefAndLock();
    const ComPtr<IAreas> collection = ComPtr<IAreas>::adopt(made->getAreas());
    LONG count = 7;
    IArea* item = nullptr;
    IReport* parent = nullptr;
    EXPECT_EQ(collection->get_Count(&count), E_POINTER);
    EXPECT_EQ(collection->get_Item(AreasIndex(1), &item), E_POINTER);
    EXPECT_EQ(collection->get_Parent(&parent), E_POINTER);
}

// A script reaches the areas and their members by name alone.
TEST_F(CMAreasTest, AHostByNamesCountsTheAreasAndReadsAKind)
{
    initialise(2);
    const ComPtr<IAreas> collection = areas();
    // Passes the arguments in the order given, without reversing them, which is enough for the
    // single argument used at most.
    const auto call = [](IDispatch* object, const char16_t* name, std::vector<VARIANT> arguments, VARIANT& result) {
        std::u16string member(name);
        LPOLESTR names[] = {member.data()};
        DISPID id = 0;
        if (HRESULT found = object->GetIDsOfNames(GUID_NULL, names, 1, 0x409, &id); FAILED(found))
            return found;
        DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
        return object->Invoke(id, GUID_NULL, 0x409, DISPATCH_PROPERTYGET, &parameters, &result, nullptr, nullptr);
    };
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(call(collection.get(), u"Count", {}, result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    // Two groups: 2 * 2 + 5 areas, so position 9 below is the last one, the page footer.
    EXPECT_EQ(result.lVal, 9);
    ASSERT_EQ(call(collection.get(), u"Item", {AreasIndex(9)}, result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    // The ComPtr takes over the reference held by the VARIANT. The VARIANT is then reset with
    // VariantInit, since VariantClear would release that reference a second time.
    const ComPtr<IDispatch> pageFooter = ComPtr<IDispatch>::adopt(result.pdispVal);
    VariantInit(&result);
    ASSERT_EQ(call(pageFooter.get(), u"Kind", {}, result), S_OK);
    EXPECT_EQ(result.lVal, lmPageFooter);
}

} // namespace
