/*
 * Checks the conditions that fix an OLAP dimension to a member, and the parameters bound to row
 * and column dimensions. Conditions are built by hand or from the sales cube's view, then
 * compared, copied, or written to an archive and read back. Dimension and parameter fields belong
 * to the report, so a condition read back must point at the very same field objects. Conditions
 * and selections are plain heap objects, each with one owner at a time: a list, a unique_ptr or
 * the condition that adopted it.
 */
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "database/olap/OlapStatus.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/fields/olap/LegacyOlapImage.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <vector>

namespace {

using reporttest::ArchiveKind;
using reporttest::Bytes;

// Joins a report, cube information for its dimension fields and a live sales cube. The two lists
// are members so that tear-down empties them even when an assertion ends a test early.
class OlapConditions : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(m_cubeInfo.init(nullptr, nullptr,
            {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, nullptr, u"sales.xml", nullptr}));
    }
    void TearDown() override
    {
        // The conditions use dimension fields of the report, so they are destroyed while the
        // report and its fields still exist.
        m_conditions.destroyAll();
        m_previous.destroyAll();
        ReportTest::TearDown();
    }

    RDPromptingVarFieldDefinition* addParameter(const CString& name)
    {
        // The report's fields own the parameter from addField on; tests keep a plain pointer to
        // compare with.
        auto* parameter = new RDPromptingVarFieldDefinition(report.fields, name, 1, RDFieldDefinition::StringType);
        EXPECT_TRUE(report.fields->addField(parameter));
        return parameter;
    }
    // As the server names it: the name, and the matching name in brackets.
    RDOlapDimensionFieldDefinition* dimensionField(const CString& name)
    {
        RDOlapDimensionFieldDefinition* field = nullptr;
        // "Time" gives the matching name "[Time]", the form the cube's descriptors use.
        const CString matching = CString(u"[") + name + CString(u"]");
        EXPECT_EQ(report.fields->findOrCreateDimensionField(&m_cubeInfo, name, &matching, field), Status::Ok);
        return field;
    }
    // A condition on a dimension with a named member.
    RDOlapGridQualifyDimCondition* named(const CString& dimension, const CString& member)
    {
        // The caller takes the condition over, either by adding it to a list or by wrapping it in
        // a unique_ptr.
        auto* condition = new RDOlapGridQualifyDimCondition;
        condition->setDimension(dimensionField(dimension));
        EXPECT_TRUE(condition->setMemberName(member, 0));
        return condition;
    }
    Bytes write(const std::function<uint32_t(CSRecordArchive&)>& writer)
    {
        // The writer runs against a report-file archive, and what it wrote comes back as bytes
        // that readBack() or another reader can load.
        return reporttest::writeRecords(ArchiveKind::reportFile, &report, writer);
    }
    std::unique_ptr<RDOlapGridQualifyDimCondition> readBack(const Bytes& bytes, uint32_t expected = Status::Ok)
    {
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &report, bytes);
        // Starts as null, so a load that fails before making a condition returns an empty pointer.
        // The status is checked here, and callers check the pointer before using it.
        RDOlapGridQualifyDimCondition* read = nullptr;
        EXPECT_EQ(RDOlapGridQualifyDimCondition::loadCondition(*reader, read), expected);
        return std::unique_ptr<RDOlapGridQualifyDimCondition>(read);
    }

    // Declared before `report`, so it is destroyed after the report's dimension fields that were
    // made over it.
    RDOlapCubeInfo m_cubeInfo;
    reporttest::TestReport report;
    olaptest::SalesCube m_sales;
    RDOlapGridQualifyDimConditionList m_conditions;
    RDOlapGridQualifyDimConditionList m_previous;
};

TEST_F(OlapConditions, AServerDimensionGivesItsFieldAndCurrentMember)
{
    m_sales.place({u"Time"}, {u"Geography"}, {u"Product"});
    ComPtr<IOlapDimension> product = m_sales.dimension(u"Product");
    ComPtr<IOlapMemberCollection> members;
    ComPtr<IOlapMemberList> list;
    ComPtr<IOlapMember> current;
    ASSERT_EQ(product->getMembers(members.out()), S_OK);
    ASSERT_EQ(members->getMemberList(list.out()), S_OK);
    // The second member is made current, so a condition that simply took the first one would fail.
    // Items count from 1.
    VARIANT second;
    VariantInit(&second);
    second.vt = VT_I4;
    second.lVal = 2;
    ASSERT_EQ(list->getItem(second, current.out()), S_OK);
    ASSERT_EQ(product->setCurrentMember(current.get()), S_OK);
    BSTR expected = nullptr;
    // The expected name comes from the member itself. The BSTR is ours and is freed after its last
    // use below.
    ASSERT_EQ(current->getName(&expected), S_OK);

    RDOlapGridQualifyDimCondition* made = nullptr;
    ASSERT_EQ(RDOlapGridQualifyDimConditionList::createForServerDimension(product.get(), *report.fields, &m_cubeInfo,
                  made),
        Status::Ok);
    // Owned from here on, so the condition is deleted when the test ends, even early.
    std::unique_ptr<RDOlapGridQualifyDimCondition> condition(made);
    // The first name is the matching name in brackets, while the field's own name is plain.
    EXPECT_EQ(condition->getDimensionFirstName(), CString(u"[Product]"));
    EXPECT_EQ(condition->getDimension()->getName(), CString(u"Product"));
    EXPECT_EQ(condition->getMemberName(), CString(expected));
    SysFreeString(expected);
    EXPECT_EQ(condition->getMemberFlags(), 0u);
    IUnknown* server = condition->getServerDimension();
    EXPECT_EQ(server, static_cast<IUnknown*>(product.get()));
    // The pointer came with a reference for the caller, which is given back here; otherwise the
    // dimension would never be freed.
    server->Release();
    // The new condition is the field's one user, so making it left no extra use behind.
    EXPECT_EQ(condition->getDimension()->getUseCount(), 1);
}

TEST_F(OlapConditions, RebuildingFromTheServerSkipsNamesAndKeepsPreviousConditions)
{
    // Nothing is left on the slicer, so all three dimensions can give conditions.
    m_sales.place({u"Time", u"Product"}, {u"Geography"}, {});
    ASSERT_EQ(m_sales.names(1), (std::vector<std::u16string>{u"Time", u"Product"}));
    // A previous condition on Time keeps its member.
    RDOlapGridQualifyDimCondition* time = named(u"Time", u"2020");
    // m_previous owns the condition now; `time` is kept to compare addresses below.
    ASSERT_TRUE(m_previous.add(time));

    struct Case {
        const char16_t* skip1;
        const char16_t* skip2;
        std::vector<CString> dimensions;
    };
    // Rows come before columns, so Geography leads although Time and Product were placed on
    // orientation 1. A dimension matching either skip name is left out, and giving the same name
    // twice acts as giving it once.
    const Case cases[] = {
        {nullptr, nullptr, {u"Geography", u"Time", u"Product"}},
        {u"Product", u"Product", {u"Geography", u"Time"}},
        {u"Product", u"Geography", {u"Time"}},
    };
    for (const Case& c : cases) {
        // The strings are named locals because the call takes pointers to them; a null pointer
        // means that there is no name to skip.
        const CString skip1 = c.skip1 ? CString(c.skip1) : CString();
        const CString skip2 = c.skip2 ? CString(c.skip2) : CString();
        // The same list is rebuilt each time, so its size going from three to two to one also
        // shows that the earlier conditions are replaced and not added to.
        ASSERT_EQ(RDOlapGridQualifyDimConditionList::rebuildFromServer(m_conditions, *report.fields, &m_cubeInfo,
                      m_sales.view.get(), m_previous, c.skip1 ? &skip1 : nullptr, c.skip2 ? &skip2 : nullptr, false),
            Status::Ok);
        std::vector<CString> got;
        for (int32_t i = 0; i < m_conditions.getSize(); ++i)
            got.push_back(m_conditions.condition(i)->getDimensionPreferredName());
        EXPECT_EQ(got, c.dimensions) << (c.skip1 ? "with skip names" : "without");
        RDOlapGridQualifyDimCondition* kept = nullptr;
        ASSERT_TRUE(m_conditions.findByDimensionName(u"Time", kept));
        // Each list destroys its own conditions at tear-down, so sharing one object between them
        // would delete it twice.
        EXPECT_NE(kept, time) << "a copy of the previous condition";
        EXPECT_EQ(kept->getMemberName(), CString(u"2020"));
    }
    // A list also equals itself.
    EXPECT_TRUE(RDOlapGridQualifyDimConditionList::equalLists(m_conditions, m_conditions));
}

TEST_F(OlapConditions, RebuildingFromAViewWithoutDimensionsLeavesTheList)
{
    // All dimensions are on the slicer, so the columns and rows are both empty.
    m_sales.place({}, {}, {u"Time", u"Geography", u"Product"});
    ASSERT_TRUE(m_conditions.add(named(u"Time", u"2021")));
    // Succeeds without touching the list: a view with nothing on its axes does not wipe out the
    // conditions already there.
    ASSERT_EQ(RDOlapGridQualifyDimConditionList::rebuildFromServer(m_conditions, *report.fields, &m_cubeInfo,
                  m_sales.view.get(), m_previous, nullptr, nullptr, true),
        Status::Ok);
    ASSERT_EQ(m_conditions.getSize(), 1);
    EXPECT_EQ(m_conditions.condition(0)->getMemberName(), CString(u"2021"));
    // A missing view is an error, unlike a view with empty axes.
    EXPECT_EQ(RDOlapGridQualifyDimConditionList::rebuildFromServer(m_conditions, *report.fields, &m_cubeInfo, nullptr,
                  m_previous, nullptr, nullptr, true),
        OlapStatus::MetaDataFailed);
}

TEST_F(OlapConditions, DefaultMembersBecomeTheDimensionsCurrentMember)
{
    m_sales.place({u"Time"}, {u"Geography"}, {u"Product"});
    // With the last argument true and no previous conditions, each new condition takes its
    // dimension's current member.
    ASSERT_EQ(RDOlapGridQualifyDimConditionList::rebuildFromServer(m_conditions, *report.fields, &m_cubeInfo,
                  m_sales.view.get(), m_previous, nullptr, nullptr, true),
        Status::Ok);
    // Product stands on the slicer and gets no condition, so there are two and not three.
    ASSERT_EQ(m_conditions.getSize(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        RDOlapGridQualifyDimCondition* condition = m_conditions.condition(i);
        // The first name is bracketed, and the cube helper accepts that form as well as the plain
        // one.
        ComPtr<IOlapDimension> dimension = m_sales.dimension(std::u16string(condition->getDimensionFirstName().GetString()));
        ComPtr<IOlapMember> current;
        ASSERT_EQ(dimension->getCurrentMember(current.out()), S_OK);
        BSTR name = nullptr;
        ASSERT_EQ(current->getName(&name), S_OK);
        EXPECT_EQ(condition->getMemberName(), CString(name));
        SysFreeString(name);
    }
}

TEST_F(OlapConditions, EqualListsComparesCountDimensionsAndMembers)
{
    // Returns nothing because ASSERT_TRUE leaves a function with a bare return, which a lambda
    // giving a value could not do.
    auto fill = [&](RDOlapGridQualifyDimConditionList& list, std::vector<std::pair<CString, CString>> entries) {
        // The lists carry over from the previous case, so they are emptied before being filled.
        list.destroyAll();
        for (const auto& [dimension, member] : entries)
            ASSERT_TRUE(list.add(named(dimension, member)));
    };
    struct Case {
        std::vector<std::pair<CString, CString>> a;
        std::vector<std::pair<CString, CString>> b;
        bool equal;
    };
    // Order does not count, as the second case shows. The others differ in one thing each: the
    // member, the number of conditions, and the dimension with the same member name.
    const Case cases[] = {
        {{}, {}, true},
        {{{u"Time", u"2020"}, {u"Product", u"Tea"}}, {{u"Product", u"Tea"}, {u"Time", u"2020"}}, true},
        {{{u"Time", u"2020"}}, {{u"Time", u"2021"}}, false},
        {{{u"Time", u"2020"}}, {{u"Time", u"2020"}, {u"Product", u"Tea"}}, false},
        {{{u"Time", u"2020"}}, {{u"Product", u"2020"}}, false},
    };
    for (const Case& c : cases) {
        fill(m_conditions, c.a);
        fill(m_previous, c.b);
        EXPECT_EQ(RDOlapGridQualifyDimConditionList::equalLists(m_conditions, m_previous), c.equal);
    }
}

TEST_F(OlapConditions, Record228RoundTripsBothMemberForms)
{
    RDPromptingVarFieldDefinition* region = addParameter(u"Region");
    RDFieldDefinition* year = report.addFormula(u"Year", u"2020");

    RDOlapGridQualifyDimCondition byName;
    byName.setDimension(dimensionField(u"Geography"));
    // The flags are set to something other than 0, so a reader that dropped them would be noticed.
    ASSERT_TRUE(byName.setMemberName(u"Canada", 5));
    // The name goes before the value, because a changed parameter name clears the value.
    byName.setParameterName(u"Region");
    byName.setParameterValue(u"CA");
    byName.setParameterField(region);
    std::unique_ptr<RDOlapGridQualifyDimCondition> read = readBack(write([&](CSRecordArchive& a) { return byName.store(a); }));
    ASSERT_NE(read, nullptr);
    // The same pointer, not just an equal field: reading finds the report's own field again.
    EXPECT_EQ(read->getDimension(), byName.getDimension());
    EXPECT_EQ(read->getDimensionPreferredName(), CString(u"Geography"));
    EXPECT_EQ(read->getDimensionFirstName(), CString(u"[Geography]"));
    EXPECT_EQ(read->getMemberName(), CString(u"Canada"));
    EXPECT_EQ(read->getMemberFlags(), 5u);
    EXPECT_EQ(read->getUsesMemberFields(), 0);
    EXPECT_EQ(read->getParameterValue(), CString(u"CA"));
    EXPECT_EQ(read->getParameterField(), region);

    RDOlapGridQualifyDimCondition byFields;
    byFields.setDimension(dimensionField(u"Time"));
    RDUseFieldDefinitionList members;
    ASSERT_EQ(members.add(year), 1);
    // Switches the condition to the form with member fields. The member name then stays empty and
    // getUsesMemberFields() answers 1, as checked after reading.
    ASSERT_TRUE(byFields.setMemberFields(members));
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(u"Time");
    ASSERT_TRUE(selection->getMembers().setItem(0, u"2020", 3));
    // The condition owns the selection from here. The plain pointer stays usable for the
    // comparison below because byFields lives to the end of the test.
    byFields.adoptSelection(selection);
    // Assigning here deletes the condition read in the first half.
    read = readBack(write([&](CSRecordArchive& a) { return byFields.store(a); }));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getMemberFields().getSize(), 1);
    EXPECT_EQ(read->getMemberFields().getAt(0), year);
    EXPECT_EQ(read->getUsesMemberFields(), 1);
    EXPECT_TRUE(read->getMemberName().IsEmpty());
    ASSERT_NE(read->getSelection(), nullptr);
    // Compared by content, since the read condition has a selection object of its own.
    EXPECT_TRUE(read->getSelection()->equals(*selection));
}

TEST_F(OlapConditions, AShortRecord228TakesDefaultsAndFindsTheParameterByName)
{
    RDPromptingVarFieldDefinition* region = addParameter(u"Region");
    RDOlapDimensionFieldDefinition* geography = dimensionField(u"Geography");
    // Writes the record by hand so that it can end early. The order has to match what the reader
    // expects: dimension reference, a word, member name, flags and then the optional parameter
    // part. Each step runs only if the status is still 0, so the first failure is kept and the
    // rest is skipped.
    auto body = [&](CSRecordArchive& a, bool withParameter) {
        uint32_t status = a.beginRecord(RDOlapGridQualifyDimCondition::RecordTag, 0x700, 2);
        status = status ? status : RDFieldManagerInterface::storeReference(geography, a);
        status = status ? status : a.writeWord(0);
        status = status ? status : a.writeString(u"Canada");
        status = status ? status : a.writePackedWord(uint32_t{0});
        // Without this part the record ends after the flags, and the reader has to fill in the
        // remaining values itself.
        if (withParameter) {
            status = status ? status : a.writeShort(0);
            // A 1 is stored here, yet the condition read back answers 0 for its use of member
            // fields.
            status = status ? status : a.writePackedWord(uint32_t{1});
            status = status ? status : a.writeString(u"Region");
            status = status ? status : a.writeString(u"");
        }
        // The record is closed only if all the writes went well.
        return status ? status : a.endRecord();
    };
    std::unique_ptr<RDOlapGridQualifyDimCondition> read =
        readBack(write([&](CSRecordArchive& a) { return body(a, false); }));
    ASSERT_NE(read, nullptr);
    // What the record does not hold comes back as null, 0 or empty, and the load still succeeds.
    EXPECT_EQ(read->getSelection(), nullptr);
    EXPECT_EQ(read->getUsesMemberFields(), 0);
    EXPECT_TRUE(read->getParameterName().IsEmpty());
    EXPECT_EQ(read->getParameterField(), nullptr);

    read = readBack(write([&](CSRecordArchive& a) { return body(a, true); }));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getUsesMemberFields(), 0) << "the stored value is not trusted";
    // The record holds the parameter's name but no reference to its field, so the reader has to
    // look it up among the report's fields.
    EXPECT_EQ(read->getParameterField(), region) << "found as ?Region";
}

TEST_F(OlapConditions, CopiesKeepTheirOwnSelectionAndTheCopyFormRoundTrips)
{
    RDOlapGridQualifyDimCondition source;
    source.setDimension(dimensionField(u"Time"));
    RDUseFieldDefinitionList members;
    ASSERT_EQ(members.add(report.addFormula(u"Year", u"2020")), 1);
    ASSERT_TRUE(source.setMemberFields(members));
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(u"Time");
    ASSERT_TRUE(selection->getMembers().setItem(0, u"2020", 3));
    source.adoptSelection(selection);

    // Reused for both copies below; each result goes into its own unique_ptr before the next call
    // overwrites the pointer.
    RDOlapGridQualifyDimCondition* made = nullptr;
    ASSERT_EQ(source.copy(made), Status::Ok);
    std::unique_ptr<RDOlapGridQualifyDimCondition> copied(made);
    ASSERT_NE(copied->getSelection(), nullptr);
    // Each condition owns its selection, so the copy needs another object with equal contents.
    EXPECT_NE(copied->getSelection(), selection);
    EXPECT_TRUE(copied->getSelection()->equals(*selection));
    EXPECT_EQ(copied->getUsesMemberFields(), 1);

    std::unique_ptr<RDOlapGridQualifyDimCondition> named_(named(u"Product", u"Tea"));
    // The form with a member name is copied too, and does not turn into the one with member
    // fields.
    ASSERT_EQ(named_->copy(made), Status::Ok);
    std::unique_ptr<RDOlapGridQualifyDimCondition> namedCopy(made);
    EXPECT_EQ(namedCopy->getUsesMemberFields(), 0);
    EXPECT_EQ(namedCopy->getMemberName(), CString(u"Tea"));

    // The copy form is written to a plain archive, without records, and is given the report's
    // fields on both sides so that field links can be restored.
    reporttest::LegacyBytes flat([&](CSArchive& a) { return source.storeCopy(a, report.fields); });
    RDOlapGridQualifyDimCondition pasted;
    ASSERT_EQ(flat.read([&](CSArchive& a) { return pasted.loadCopy(a, report.fields); }), Status::Ok);
    // Pasting into the same report gives back the same dimension field.
    EXPECT_EQ(pasted.getDimension(), source.getDimension());
    ASSERT_EQ(pasted.getMemberFields().getSize(), 1);
    ASSERT_NE(pasted.getSelection(), nullptr);
    EXPECT_TRUE(pasted.getSelection()->getMembers().equals(selection->getMembers()));
}

TEST_F(OlapConditions, ParameterNamesClearValuesOnlyWhenTheyChange)
{
    RDOlapGridQualifyDimCondition condition;
    condition.setParameterName(u"Region");
    condition.setParameterValue(u"CA");
    // Setting the name it already has changes nothing, so "CA" stays.
    condition.setParameterName(u"Region");
    EXPECT_EQ(condition.getParameterValue(), CString(u"CA"));
    // A different name clears the value, which belonged to the old parameter.
    condition.setParameterName(u"Country");
    EXPECT_TRUE(condition.getParameterValue().IsEmpty());
}

TEST_F(OlapConditions, AMemberFieldThatGoesAwayIsDropped)
{
    RDOlapGridQualifyDimCondition condition;
    RDFieldDefinition* year = report.addFormula(u"Year", u"2020");
    RDUseFieldDefinitionList members;
    ASSERT_EQ(members.add(year), 1);
    ASSERT_TRUE(condition.setMemberFields(members));
    // The local list gives up its use first, so the condition is the formula's last user and the
    // count below can reach 0.
    members.removeAll();
    // The notice is sent by hand and the formula itself stays alive, so its use count can still be
    // read afterwards.
    condition.update(year, 2, nullptr);
    EXPECT_EQ(condition.getMemberFields().getSize(), 0);
    EXPECT_EQ(year->getUseCount(), 0);
}

TEST_F(OlapConditions, RowColumnParametersRoundTripAndFollowTheirDimensions)
{
    RDPromptingVarFieldDefinition* region = addParameter(u"Region");
    RDOlapGridRowColumnParameter stored(1, u"[Geography]", region);
    // The parameter object keeps a hold on its field, counted apart from the field's use count.
    EXPECT_EQ(region->getHoldCount(), 1);
    auto reader = reporttest::readerOf(ArchiveKind::reportFile, &report, write([&](CSRecordArchive& a) { return stored.store(a); }));
    RDOlapGridRowColumnParameter* read = nullptr;
    ASSERT_EQ(RDOlapGridRowColumnParameter::loadParameter(*reader, read), Status::Ok);
    // The loaded parameter belongs to the caller, so it is wrapped before the checks.
    std::unique_ptr<RDOlapGridRowColumnParameter> owned(read);
    EXPECT_EQ(read->getAxis(), 1u);
    EXPECT_EQ(read->getName(), CString(u"[Geography]"));
    // The reference in the record leads back to the same field object of the report.
    EXPECT_EQ(read->getParameterField(), region);

    reporttest::LegacyBytes flat([&](CSArchive& a) { return stored.storeCopy(a, report.fields); });
    RDOlapGridRowColumnParameter pasted;
    ASSERT_EQ(flat.read([&](CSArchive& a) { return pasted.loadCopy(a, report.fields); }), Status::Ok);
    EXPECT_EQ(pasted.getAxis(), 1u);
    EXPECT_EQ(pasted.getParameterField(), region);

    // In axis numbers Geography is now on 0, the columns, and Time on 1, the rows, while Product
    // on the slicer has none.
    m_sales.place({u"Geography"}, {u"Time"}, {u"Product"});
    RDOlapGridRowColumnParameterList list;
    // Parameters name their dimensions by the matching name.
    ASSERT_TRUE(list.add(new RDOlapGridRowColumnParameter(1, u"[Geography]", region)));
    // Geography and Product are given axes that do not agree with the view, while Time's is
    // already right, so a change, a removal and no change are all covered.
    ASSERT_TRUE(list.add(new RDOlapGridRowColumnParameter(1, u"[Time]", region)));
    ASSERT_TRUE(list.add(new RDOlapGridRowColumnParameter(0, u"[Product]", region)));
    RDOlapGridRowColumnParameterList copy;
    // Copied before the axes are fixed, so the three untouched entries checked below show that the
    // copy has parameters of its own.
    ASSERT_TRUE(RDOlapGridRowColumnParameterList::copyParameterList(copy, list));
    // Geography goes from 1 to 0, Time stays at 1, and Product is taken out of the list, which
    // moves no other entry as it stood last.
    ASSERT_EQ(RDOlapGridRowColumnParameterList::fixParameterAxes(list, m_sales.view.get()), Status::Ok);
    ASSERT_EQ(list.getSize(), 2) << "Product is on neither axis";
    EXPECT_EQ(list.parameter(0)->getAxis(), 0u) << "Geography moved to the columns";
    EXPECT_EQ(list.parameter(1)->getAxis(), 1u);
    ASSERT_EQ(copy.getSize(), 3);
    EXPECT_EQ(copy.parameter(2)->getName(), CString(u"[Product]"));
    list.deleteAll();
    copy.deleteAll();
}

TEST_F(OlapConditions, TheOldArchiveFormConditionsOnlyOnADimensionField)
{
    // The reader enters the report's dimension field (entry 1) and a
    // parameter field (entry 2) before the condition, as an older report's
    // field list would.
    RDOlapDimensionFieldDefinition* time = dimensionField(u"Time");
    RDPromptingVarFieldDefinition* parameter = addParameter(u"Year");
    // Puts together a condition in the old form: version, field reference, a zero word, the member
    // name and the flags as a 16-bit word. Version and reference vary, as they decide whether the
    // reader accepts it.
    auto image = [](uint16_t version, uint16_t dimension) {
        olaplegacy::LegacyOlapImage made;
        made.word(version).reference(dimension).word(0).optionalText(u"2021").word(0xFFFF);
        return made.bytes();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t status;
    };
    // Reference 1 is the dimension field and 2 the parameter field, in the order they are mapped
    // below. Only two objects are entered, so 7 is a bad index, which comes back as a status built
    // from the archive exception's cause.
    const Case cases[] = {
        {"the dimension field", image(0x501, 1), Status::Ok},
        {"a parameter field", image(0x501, 2), Status::NotSupported},
        {"no field", image(0x501, olaplegacy::kNullTag), Status::NotSupported},
        {"a reference past what was read", image(0x501, 7), Status::ArchiveExceptionBase + CArchiveException::badIndex},
        {"another version", image(0x502, 1), Status::BadVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSMemFile file;
        ASSERT_EQ(file.write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), Status::Ok);
        // Writing left the position at the end, so the archive would otherwise find nothing to
        // read.
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        RDOlapGridQualifyDimCondition condition;
        // The order of these two calls gives the fields their entry numbers, so swapping them
        // would make the images refer to the wrong ones.
        uint32_t status = archive.mapObjectSafe(time);
        status = status ? status : archive.mapObjectSafe(parameter);
        // Runs only if both fields were entered, so a failure there is not taken for one of the
        // condition's own.
        status = status ? status : condition.serialize(archive);
        // Closes the archive without throwing, also after a read that stopped halfway.
        archive.Abort();
        EXPECT_EQ(status, c.status);
        // A failing case may leave an error set, which must not carry over into the next one.
        ClearCurrentError();
        if (c.status != Status::Ok) {
            // A refused image leaves the condition without a dimension, so the parameter field is
            // not kept either.
            EXPECT_EQ(condition.getDimension(), nullptr);
            continue;
        }
        EXPECT_EQ(condition.getDimension(), time);
        EXPECT_EQ(condition.getMemberName(), CString(u"2021"));
        // The stored 0xFFFF is taken as the signed 16-bit value -1, which becomes 0xFFFFFFFF in 32
        // bits; widening without the sign would give 0x0000FFFF.
        EXPECT_EQ(condition.getMemberFlags(), 0xFFFFFFFFu) << "the flags widened with their sign";
    }
}

} // namespace
