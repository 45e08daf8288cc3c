/*
 * Checks a report's custom function fields: their properties, their stored record, the argument
 * information that compiling yields, and their duplication. The services double supplies that
 * information for texts it was told about. When it arrives, the field matches its descriptions and
 * default values to the compiled arguments and keeps a map of them by position. Compiling has to
 * be allowed first, because it is suspended in a new report. Records are written and read through
 * archives, with a sentinel after them to show that the reader stopped at the right place.
 */
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

constexpr int32_t kNumber = RDFieldDefinition::NumberType;
constexpr int32_t kText = RDFieldDefinition::StringType;

// Formula services that also tell the argument list of the custom
// functions whose text they know, as the compiler does after compiling.
class CustomFunctionServices : public FormulaServicesDouble {
public:
    // Describing the same text again replaces the earlier information, which lets a test compile
    // one text with different argument lists.
    void describes(const std::u16string& text, const FLCustomFunctionInfo& info) { m_infos[text] = info; }

    // The base double decides the status; the argument information is added only when it succeeds
    // and the text is known. A text that was never described therefore compiles without
    // information, which is a different outcome from failing.
    uint32_t compileFormula(const RDFieldDefinitionInterface& formula, FormulaCompileEntry entry, int32_t expectedType,
        FormulaCompilation& compilation) override
    {
        // Counted before the base is called, so a compile that fails counts as well.
        if (formula.isCustomFunctionField())
            ++customCompiles;
        const uint32_t status = FormulaServicesDouble::compileFormula(formula, entry, expectedType, compilation);
        auto info = m_infos.find(std::u16string(static_cast<const char16_t*>(formula.getFormulaText())));
        // The compilation gets its own copy, so nothing done to it reaches the entry in the map.
        if (status == 0 && info != m_infos.end())
            compilation.customFunctionInfo = std::make_shared<FLCustomFunctionInfo>(info->second);
        return status;
    }

    int customCompiles = 0;

private:
    std::map<std::u16string, FLCustomFunctionInfo> m_infos;
};

struct Arg {
    std::u16string name;
    int32_t type;
};

// The order of the vector becomes the order of the arguments, and so their positions in the map. A
// refused argument is recorded as a failure, but the information is still returned.
FLCustomFunctionInfo infoOf(const std::vector<Arg>& arguments, int32_t returnType = kNumber)
{
    FLCustomFunctionInfo info(returnType);
    for (const Arg& argument : arguments)
        EXPECT_TRUE(info.addArgument(argument.name.c_str(), argument.type));
    return info;
}

CSStringArray stringsOf(const std::vector<std::u16string>& texts)
{
    CSStringArray strings;
    for (const std::u16string& text : texts)
        EXPECT_TRUE(strings.add(text.c_str()));
    return strings;
}

std::vector<std::u16string> textsOf(const CSStringArray& strings)
{
    std::vector<std::u16string> texts;
    for (int32_t i = 0; i < strings.getSize(); ++i)
        texts.emplace_back(strings.getAt(i).GetString());
    return texts;
}

// A plain copy of one argument's description and default values, so that whole lists can be
// compared with the standard operators.
struct Meta {
    std::u16string description;
    std::vector<std::u16string> defaults;
    bool operator==(const Meta&) const = default;
};

// A failing ASSERT leaves this helper but not the test that called it, which then goes on with
// fewer arguments.
void addArguments(CustomFunctionProperties& properties, const std::vector<Meta>& arguments)
{
    for (const Meta& meta : arguments)
        ASSERT_TRUE(properties.arguments.append(meta.description.c_str(), stringsOf(meta.defaults)));
}

std::vector<Meta> argumentsOf(const CustomFunctionProperties& properties)
{
    std::vector<Meta> result;
    for (int32_t i = 0; i < properties.arguments.getSize(); ++i) {
        const FLCustomFunctionArgMetaData* entry = properties.arguments.entry(i);
        result.push_back({entry->description.GetString(), textsOf(entry->defaultValues)});
    }
    return result;
}

// The map entry at each position: name and description.
std::vector<std::pair<std::u16string, std::u16string>> mapByPosition(const RDCustomFunctionFieldDefinition& function)
{
    const FLCustomFunctionArgMapInfoList& map = function.getArgumentMap();
    std::vector<std::pair<std::u16string, std::u16string>> result;
    // The list is searched by position instead of being read in order, so the result does not
    // depend on how its entries are arranged.
    for (uint16_t position = 0; position < map.getSize(); ++position) {
        const int32_t at = map.findPosition(position);
        // A negative index means that no entry has this position. Stopping here avoids using it as
        // an index, and the shorter result also fails the caller's comparison.
        if (at < 0) {
            ADD_FAILURE() << "no map entry at position " << position;
            break;
        }
        result.emplace_back(map.entry(at)->name.GetString(), map.entry(at)->description.GetString());
    }
    return result;
}

// The flags exposedInExperts and repositoryStateFlag are 0 here while a new set has 1, so a round
// trip that loses them is noticed. The negative index value checks that the sign survives.
CustomFunctionProperties fullProperties()
{
    CustomFunctionProperties properties;
    properties.repositoryIndex = u"repo/7";
    properties.repositoryIndexValue = -42;
    properties.exposedInExperts = 0;
    properties.fromRepository = 1;
    properties.category = u"Finance";
    properties.author = u"Ann";
    properties.synopsis = u"Adds tax";
    properties.helpText = u"Adds the tax of a region to an amount.";
    properties.repositoryStateFlag = 0;
    // Three shapes of argument: two default values, none at all, and an empty description that
    // still has a default value.
    addArguments(properties, {{u"the amount", {u"0", u"100"}}, {u"the region", {}}, {u"", {u"North"}}});
    return properties;
}

class CustomFunctionTest : public ReportTest {
protected:
    // Compiling is suspended in a new report; these tests want it on.
    void allowCompiling() { m_report.definition->setChangingStructure(false); }

    // Creates the function through the field manager, so it is one of the report's fields and the
    // test does not delete it. A function constructed directly is not entered there.
    RDCustomFunctionFieldDefinition* addFunction(const CString& name, const CString& text)
    {
        RDCustomFunctionFieldDefinition* function = nullptr;
        EXPECT_EQ(m_report.fields->createCustomFunctionField(name, function), Status::Ok);
        if (function)
            function->setFormulaText(text, 0);
        return function;
    }

    // Record 335 written field by field up to field `lastField` (12, 13 or
    // 14, or 1 for the formula part alone), then a sentinel.
    Bytes handWrittenRecord(int lastField)
    {
        // This local function serves just to write the formula part; the fields after it are
        // written by hand below.
        RDCustomFunctionFieldDefinition source(m_report.fields, u"Tax");
        source.setFormulaText(u"1", 0);
        return writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) {
            // Each later write runs only while the status is 0, so the first failure skips the
            // rest and is the one returned.
            uint32_t status = a.beginRecord(RDCustomFunctionFieldDefinition::RecordTag, 0x700, 4);
            if (!status)
                status = source.storeFormulaBaseRecord(a);
            if (lastField > 1) {
                if (!status)
                    status = a.writeString(u"idx");
                if (!status)
                    status = a.writeLong(5);
                if (!status)
                    status = a.writeShort(0);
                if (!status)
                    status = a.writeShort(1);
                for (const char16_t* text : {u"Cat", u"Me", u"reserved", u"Syn", u"Help"}) {
                    if (!status)
                        status = a.writeString(text);
                }
                // The count of argument descriptions comes before the descriptions themselves: 2,
                // then first and second.
                if (!status)
                    status = a.writeWord(2);
                for (const char16_t* text : {u"first", u"second"}) {
                    if (!status)
                        status = a.writeString(text);
                }
            }
            // Field 13 is the state flag. It is written as 0 because a record without it reads
            // back as 1.
            if (lastField >= 13 && !status)
                status = a.writeShort(0);
            // Field 14 holds a list of default values for each argument, each list led by its
            // count: one value, 7, for the first argument and none for the second.
            if (lastField >= 14) {
                if (!status)
                    status = a.writeWord(1);
                if (!status)
                    status = a.writeString(u"7");
                if (!status)
                    status = a.writeWord(0);
            }
            if (!status)
                status = a.endRecord();
            // The sentinel follows the closed record, so a reader that takes too much or too
            // little of a short record fails to find it.
            return status ? status : writeSentinel(a);
        });
    }

    TestReport m_report;
    CustomFunctionServices m_services;
};

TEST_F(CustomFunctionTest, IsAKindElevenFieldWithoutTimeProxyOrLegacyForms)
{
    RDCustomFunctionFieldDefinition function(m_report.fields, u"Tax");
    EXPECT_EQ(function.getFieldKind(), RDFieldDefinition::CustomFunctionKind);
    EXPECT_EQ(function.getUseKind(), RDFormulaFieldDefinitionBase::CustomFunction);
    EXPECT_EQ(function.getSyntax(), 0u);
    EXPECT_EQ(function.getEvaluationTime(), -1);
    EXPECT_EQ(function.createProxy(), nullptr);
    EXPECT_EQ(function.getFormulaName(), CString(u"Tax"));
    EXPECT_TRUE(function.getProperties() == CustomFunctionProperties());

    // The archive holds one word so that there is something to read; serialize must refuse it with
    // NotSupported.
    LegacyBytes bytes([](CSArchive& archive) { return archive.writeWordSafe(static_cast<uint16_t>(0x500)); });
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return function.serialize(archive); }), Status::NotSupported);
    ClearCurrentError();
    // The refusals are checked inside the writer, which then reports Ok itself because being
    // refused is the expected outcome.
    LegacyBytes written([&](CSArchive& archive) {
        EXPECT_EQ(function.writeIdentity(archive), Status::NotSupported);
        EXPECT_EQ(function.serialize(archive), Status::NotSupported);
        return Status::Ok;
    });
}

TEST_F(CustomFunctionTest, PropertySetsDifferingInOneFieldAreNotEqual)
{
    const CustomFunctionProperties base = fullProperties();
    CustomFunctionProperties copy(base);
    EXPECT_TRUE(copy == base);
    // The equality operator gives just true or false, while comparing the lists also shows that
    // the arguments were copied.
    EXPECT_EQ(argumentsOf(copy), argumentsOf(base));

    struct Case {
        const char* what;
        std::function<void(CustomFunctionProperties&)> change;
    };
    // Each case changes one thing, so an equality operator that skips a field fails in the case
    // named after it.
    const Case cases[] = {
        {"one default value", [](CustomFunctionProperties& p) { p.arguments.entry(0)->defaultValues.setAt(1, u"200"); }},
        {"one more default value", [](CustomFunctionProperties& p) { EXPECT_TRUE(p.arguments.entry(1)->defaultValues.add(u"x")); }},
        {"a description", [](CustomFunctionProperties& p) { p.arguments.entry(2)->description = u"?"; }},
        {"an argument fewer", [](CustomFunctionProperties& p) { p.arguments.deleteAt(2); }},
        {"author", [](CustomFunctionProperties& p) { p.author = u"Bob"; }},
        {"index value", [](CustomFunctionProperties& p) { p.repositoryIndexValue = 0; }},
        {"help text", [](CustomFunctionProperties& p) { p.helpText = u""; }},
        {"category", [](CustomFunctionProperties& p) { p.category = u"Dates"; }},
        {"synopsis", [](CustomFunctionProperties& p) { p.synopsis = u"x"; }},
        {"from repository", [](CustomFunctionProperties& p) { p.fromRepository = 0; }},
        {"experts", [](CustomFunctionProperties& p) { p.exposedInExperts = 1; }},
        {"index", [](CustomFunctionProperties& p) { p.repositoryIndex = u"repo/8"; }},
        {"state flag", [](CustomFunctionProperties& p) { p.repositoryStateFlag = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round changes a new copy. Were the argument entries shared with the base, changing
        // a default value would alter both sets and they would still compare equal.
        CustomFunctionProperties changed(base);
        c.change(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_FALSE(base == changed);
    }
}

TEST_F(CustomFunctionTest, RecordRoundTripKeepsPropertiesAndReferences)
{
    // One reference of each kind: a database field, a report formula and another custom function,
    // all belonging to the report so that they can be found again on reading.
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Orders", u"Region", kText);
    RDFormulaFieldDefinition* rate = m_report.addFormula(u"Rate", u"0.2");
    RDCustomFunctionFieldDefinition* other = addFunction(u"Round2", u"1");
    RDCustomFunctionFieldDefinition function(m_report.fields, u"Tax");
    function.setFormulaText(u"amount * {@Rate}", 1);
    function.setSpareValue(9);
    function.setProperties(fullProperties());
    CSObjectArray fields;
    ASSERT_TRUE(fields.add(region));
    ASSERT_TRUE(fields.add(rate));
    ASSERT_TRUE(fields.add(other));
    ASSERT_TRUE(function.setReferencedFields(fields));

    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            // The sentinel is written after the function's record so that expectSentinel can tell
            // whether the reader consumed that record exactly.
            uint32_t status = function.store(archive);
            return status ? status : writeSentinel(archive);
        });

        auto reader = readerOf(kind, &m_report, bytes);
        RDFieldDefinitionReferenceList references;
        RDCustomFunctionFieldDefinition* read = nullptr;
        ASSERT_EQ(RDCustomFunctionFieldDefinition::CreateCustomFunctionFromRecord(*reader, m_report.fields, read,
                      references),
            Status::Ok);
        // The function that was read belongs to the caller. The owner deletes it at the end of the
        // round, also when an ASSERT leaves the test early.
        std::unique_ptr<RDCustomFunctionFieldDefinition> owner(read);
        expectSentinel(*reader);
        EXPECT_EQ(read->getFieldManager(), m_report.fields);
        EXPECT_EQ(read->getName(), CString(u"Tax"));
        EXPECT_EQ(read->getFormulaText(), function.getFormulaText());
        EXPECT_EQ(read->getSyntax(), 1u);
        EXPECT_EQ(read->getSpareValue(), 9u);
        EXPECT_EQ(read->getUseKind(), RDFormulaFieldDefinitionBase::CustomFunction);
        EXPECT_TRUE(read->getProperties() == fullProperties());
        EXPECT_EQ(argumentsOf(read->getProperties()), argumentsOf(fullProperties()));
        // Reading only collects the references in the list. The function has none of its own until
        // resolveFieldDefinitionReferences turns the three entries into fields, in the order they
        // were stored.
        EXPECT_EQ(read->getNReferencedFields(), 0);
        ASSERT_EQ(references.getSize(), 3);
        ASSERT_EQ(RDFieldManager::resolveFieldDefinitionReferences(references), Status::Ok);
        ASSERT_EQ(read->getNReferencedFields(), 3);
        EXPECT_EQ(read->getReferencedField(0), region);
        EXPECT_EQ(read->getReferencedField(1), rate);
        EXPECT_EQ(read->getReferencedField(2), other);

        // The immediate form resolves at once and leaves the properties.
        auto again = readerOf(kind, &m_report, bytes);
        RDCustomFunctionFieldDefinition immediate;
        ASSERT_EQ(immediate.loadCustomFunctionRecord(*again, m_report.fields), Status::Ok);
        expectSentinel(*again);
        EXPECT_EQ(immediate.getFormulaText(), function.getFormulaText());
        ASSERT_EQ(immediate.getNReferencedFields(), 3);
        EXPECT_EQ(immediate.getReferencedField(2), other);
        // The record does contain the properties, but this way of loading it leaves the function
        // with the defaults.
        EXPECT_TRUE(immediate.getProperties() == CustomFunctionProperties());
    }
}

TEST_F(CustomFunctionTest, ShortRecordsKeepTheDefaultsOfWhatTheyLack)
{
    struct Case {
        int lastField;
        std::vector<Meta> arguments;
        int16_t stateFlag;
        CString category;
    };
    // Each row adds what the next longer record supplies. With the formula part alone there are no
    // arguments and the flag is 1; up to 12 brings the descriptions, 13 sets the flag to 0, and 14
    // gives the first argument its default value 7.
    const Case cases[] = {
        {1, {}, 1, CString()},
        {12, {{u"first", {}}, {u"second", {}}}, 1, u"Cat"},
        {13, {{u"first", {}}, {u"second", {}}}, 0, u"Cat"},
        {14, {{u"first", {u"7"}}, {u"second", {}}}, 0, u"Cat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("record up to field " + std::to_string(c.lastField));
        Bytes bytes = handWrittenRecord(c.lastField);
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDFieldDefinitionReferenceList references;
        RDCustomFunctionFieldDefinition* read = nullptr;
        ASSERT_EQ(RDCustomFunctionFieldDefinition::CreateCustomFunctionFromRecord(*reader, m_report.fields, read,
                      references),
            Status::Ok);
        std::unique_ptr<RDCustomFunctionFieldDefinition> owner(read);
        expectSentinel(*reader);
        const CustomFunctionProperties& properties = read->getProperties();
        EXPECT_EQ(read->getFormulaText(), CString(u"1"));
        EXPECT_EQ(argumentsOf(properties), c.arguments);
        EXPECT_EQ(properties.repositoryStateFlag, c.stateFlag);
        EXPECT_EQ(properties.category, c.category);
        // A record with the formula part alone keeps the default 1, while the longer ones store 0.
        EXPECT_EQ(properties.exposedInExperts, c.lastField == 1 ? 1 : 0);
        EXPECT_TRUE(properties.author.IsEmpty() == (c.lastField == 1));
    }
}

TEST_F(CustomFunctionTest, TruncatedRecordsGiveAStatus)
{
    RDCustomFunctionFieldDefinition function(m_report.fields, u"Tax");
    function.setFormulaText(u"a long enough function text", 0);
    function.setProperties(fullProperties());
    // No sentinel is written, so the size is that of the record alone and even a cut one byte
    // before the end falls inside it.
    Bytes whole = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) { return function.store(a); });
    // The cuts fall near the start, in the middle and close to the end, so that reading breaks off
    // in different parts of the record.
    for (size_t cut : {size_t(3), size_t(20), whole.size() / 2, whole.size() - 12, whole.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        auto reader = readerOf(ArchiveKind::plain, &m_report, part);
        RDFieldDefinitionReferenceList references;
        // Points to a real function beforehand, so the null check below shows that a failed read
        // clears the pointer.
        RDCustomFunctionFieldDefinition* read = &function;
        EXPECT_NE(RDCustomFunctionFieldDefinition::CreateCustomFunctionFromRecord(*reader, m_report.fields, read,
                      references),
            Status::Ok);
        EXPECT_EQ(read, nullptr);
        // A failed read must not leave references to a function that was never handed over.
        EXPECT_EQ(references.getSize(), 0);
        ClearCurrentError();
    }
}

TEST_F(CustomFunctionTest, RecompilingKeepsDescriptionsWithTheirArguments)
{
    struct Case {
        const char16_t* what;
        std::vector<Arg> before;
        std::vector<Arg> after;
        std::vector<Meta> expected;
    };
    // The arguments start as a with description A and b with description B. A new name at the same
    // place with the same type takes the description over; a changed type loses it, even under the
    // old name. An argument that moved is found by name and brings its description along, and a
    // new argument starts with none.
    const Case cases[] = {
        {u"rename", {{u"a", kNumber}, {u"b", kText}}, {{u"amount", kNumber}, {u"b", kText}},
            {{u"A", {u"1"}}, {u"B", {u"x"}}}},
        {u"type change", {{u"a", kNumber}, {u"b", kText}}, {{u"a", kText}, {u"b", kText}}, {{u"", {}}, {u"B", {u"x"}}}},
        {u"rename and type change", {{u"a", kNumber}, {u"b", kText}}, {{u"amount", kText}, {u"b", kText}},
            {{u"", {}}, {u"B", {u"x"}}}},
        {u"reorder", {{u"a", kNumber}, {u"b", kText}}, {{u"b", kText}, {u"a", kNumber}},
            {{u"B", {u"x"}}, {u"A", {u"1"}}}},
        {u"new argument", {{u"a", kNumber}, {u"b", kText}}, {{u"a", kNumber}, {u"b", kText}, {u"c", kNumber}},
            {{u"A", {u"1"}}, {u"B", {u"x"}}, {u"", {}}}},
        // The old name is still there, at another place: no rename.
        {u"shift", {{u"a", kNumber}, {u"b", kNumber}}, {{u"z", kNumber}, {u"a", kNumber}},
            {{u"", {}}, {u"A", {u"1"}}}},
    };
    allowCompiling();
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.what).ToUtf8());
        // Each case has its own pair of texts, so the information described for one case cannot
        // answer for another.
        const std::u16string first = u"before " + std::u16string(c.what);
        const std::u16string second = u"after " + std::u16string(c.what);
        m_services.describes(first, infoOf(c.before));
        m_services.describes(second, infoOf(c.after));
        RDCustomFunctionFieldDefinition* function = addFunction(CString(c.what), first.c_str());
        CustomFunctionProperties properties;
        addArguments(properties, {{u"A", {u"1"}}, {u"B", {u"x"}}});
        // The descriptions are set before the first request for information, so that compiling can
        // pair them by position: A with the first argument, B with the second.
        function->setProperties(properties);
        ASSERT_NE(function->getFunctionInfo(), nullptr);
        EXPECT_EQ(mapByPosition(*function), (std::vector<std::pair<std::u16string, std::u16string>>{
                                               {c.before[0].name, u"A"}, {c.before[1].name, u"B"}}));

        function->setFormulaText(second.c_str(), 0);
        // The information is requested first, so the new text has been compiled by the time the
        // properties and the map are compared.
        EXPECT_EQ(function->getFunctionInfo()->getNArguments(), static_cast<int32_t>(c.after.size()));
        EXPECT_EQ(argumentsOf(function->getProperties()), c.expected);
        const auto map = mapByPosition(*function);
        // The sizes must agree before the loop below uses one index for the map, the arguments and
        // the expected descriptions.
        ASSERT_EQ(map.size(), c.after.size());
        for (size_t i = 0; i < map.size(); ++i) {
            EXPECT_EQ(map[i].first, c.after[i].name);
            EXPECT_EQ(map[i].second, c.expected[i].description);
        }
    }
}

TEST_F(CustomFunctionTest, ALoadedFunctionTakesStoredDescriptionsByPositionWhenTheCountMatches)
{
    RDCustomFunctionFieldDefinition source(m_report.fields, u"Tax");
    source.setFormulaText(u"tax", 0);
    source.setProperties(fullProperties());
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) { return source.store(a); });

    struct Case {
        const char* what;
        std::vector<Arg> compiled;
        std::vector<Meta> expected;
    };
    // The record holds three descriptions but no compiled arguments to match by name. Three
    // compiled arguments take them by position; with two compiled arguments none is used, not even
    // the first two.
    const Case cases[] = {
        {"same count", {{u"x", kNumber}, {u"y", kText}, {u"z", kText}},
            {{u"the amount", {u"0", u"100"}}, {u"the region", {}}, {u"", {u"North"}}}},
        {"other count", {{u"x", kNumber}, {u"y", kText}}, {{u"", {}}, {u"", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Suspended anew in each round, because the round before ended with compiling allowed.
        m_report.definition->setChangingStructure(true);
        // Replaces what the previous round described for the same text, so the stored bytes stay
        // the same while the compiled argument list differs.
        m_services.describes(u"tax", infoOf(c.compiled));
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDFieldDefinitionReferenceList references;
        RDCustomFunctionFieldDefinition* read = nullptr;
        ASSERT_EQ(RDCustomFunctionFieldDefinition::CreateCustomFunctionFromRecord(*reader, m_report.fields, read,
                      references),
            Status::Ok);
        std::unique_ptr<RDCustomFunctionFieldDefinition> owner(read);
        // Nothing is compiled while the report is read.
        EXPECT_EQ(read->getFunctionInfo(), nullptr);
        EXPECT_EQ(read->getArgumentMap().getSize(), 0);

        allowCompiling();
        // With compiling allowed, this request compiles the function, and that is when the stored
        // descriptions are matched.
        ASSERT_NE(read->getFunctionInfo(), nullptr);
        EXPECT_EQ(argumentsOf(read->getProperties()), c.expected);
        ASSERT_EQ(read->getArgumentMap().getSize(), static_cast<int32_t>(c.compiled.size()));
    }
}

TEST_F(CustomFunctionTest, InvalidatingDropsTheInformationButKeepsTheMap)
{
    allowCompiling();
    m_services.describes(u"f", infoOf({{u"a", kNumber}}, kText));
    RDCustomFunctionFieldDefinition* function = addFunction(u"F", u"f");
    CustomFunctionProperties properties;
    addArguments(properties, {{u"A", {u"1"}}});
    function->setProperties(properties);
    const FLCustomFunctionInfo* info = function->getFunctionInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getReturnType(), kText);
    EXPECT_TRUE(function->isCompiled());
    // The count is remembered so that the second request can be shown to return the same object
    // without compiling again.
    const int compiles = m_services.customCompiles;
    EXPECT_EQ(function->getFunctionInfo(), info);
    EXPECT_EQ(m_services.customCompiles, compiles);

    // The information pointer obtained above must not be used after this call.
    function->invalidateCode();
    EXPECT_FALSE(function->isCompiled());
    // The map and the descriptions have to survive, because they are what the next compile matches
    // its arguments against. Were they dropped here, a mere text change would lose the
    // descriptions.
    EXPECT_EQ(mapByPosition(*function), (std::vector<std::pair<std::u16string, std::u16string>>{{u"a", u"A"}}));
    EXPECT_EQ(argumentsOf(function->getProperties()), (std::vector<Meta>{{u"A", {u"1"}}}));

    // The stored information stands in only while compiling gives none.
    function->setStoredFunctionInfo(new FLCustomFunctionInfo(kNumber));
    // Compiling f still gives the text return type, so it wins over the stored information, which
    // says number.
    EXPECT_EQ(function->getEffectiveFunctionInfo()->getReturnType(), kText);
    // This text compiles with status 0 but yields no information, so the stored information is
    // used.
    function->setFormulaText(u"unknown to the compiler", 0);
    EXPECT_EQ(function->getEffectiveFunctionInfo(), function->getStoredFunctionInfo());
    // Now compiling itself fails. getFunctionInfo answers null instead of falling back on the
    // stored information, and the function does not count as compiled.
    m_services.failsToCompile(u"broken", 29999);
    function->setFormulaText(u"broken", 0);
    EXPECT_EQ(function->getFunctionInfo(), nullptr);
    EXPECT_FALSE(function->isCompiled());
    ClearCurrentError();
}

TEST_F(CustomFunctionTest, WithoutAFieldManagerNothingIsCompiledOrAdopted)
{
    m_services.describes(u"f", infoOf({{u"a", kNumber}}));
    // The text is one the services do describe, so the null below comes from the absent field
    // manager and not from an unknown text.
    RDCustomFunctionFieldDefinition function(nullptr, u"F");
    function.setFormulaText(u"f", 0);
    EXPECT_EQ(function.getFunctionInfo(), nullptr);
    EXPECT_EQ(m_services.customCompiles, 0);
    const FLCustomFunctionInfo info = infoOf({{u"a", kNumber}});
    // A clone is handed over because the original is a local of the test. The function keeps the
    // information, but without a manager it builds no argument map from it.
    function.setFunctionInfo(CloneCustomFunctionInfo(&info));
    EXPECT_NE(function.getFunctionInfo(), nullptr);
    EXPECT_EQ(function.getArgumentMap().getSize(), 0);
}

TEST_F(CustomFunctionTest, ATextChangeOfACalledFunctionReachesTheCallersOfTheCaller)
{
    RDCustomFunctionFieldDefinition* called = addFunction(u"Called", u"1");
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Plain", u"2");
    struct Case {
        const char* what;
        RDFieldDefinition* sender;
        int32_t hint;
        bool suspended;
        // What the caller's dependants hear: the text change passed on, or,
        // while compiling is suspended, only that something changed.
        std::vector<int32_t> heard;
    };
    // The same hint gives different results depending on sender and state: passed on from a called
    // function, turned into DependencyChangedHint while compiling is suspended, and dropped when
    // the sender is a report formula. Another hint from the called function is dropped as well.
    const Case cases[] = {
        {"called function, hint 10", called, RDFormulaFieldDefinitionBase::TextChangedHint, false,
            {RDFormulaFieldDefinitionBase::TextChangedHint}},
        {"while compiling is suspended", called, RDFormulaFieldDefinitionBase::TextChangedHint, true,
            {RDFormulaFieldDefinitionBase::DependencyChangedHint}},
        {"another hint", called, RDFieldDefinition::DescriptionChangedHint, false, {}},
        {"a report formula", formula, RDFormulaFieldDefinitionBase::TextChangedHint, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_report.definition->setChangingStructure(c.suspended);
        RDCustomFunctionFieldDefinition caller(m_report.fields, u"Caller");
        CSObjectArray fields;
        ASSERT_TRUE(fields.add(c.sender));
        // Referring to the sender is what lets the caller hear its hints. The path under test runs
        // from the sender to the caller, and from there to the listener.
        ASSERT_TRUE(caller.setReferencedFields(fields));
        HintListener listener;
        listener.watched = &caller;
        caller.addDependent(&listener);
        c.sender->notifyDependents(c.hint, nullptr);
        // The whole list is compared, so a hint passed on twice fails as much as one not passed
        // on.
        EXPECT_EQ(listener.hints, c.heard);
        // The listener is declared after the caller and so destroyed before it; it has to be
        // removed first, or the caller would be left with a dependent that no longer exists.
        caller.removeDependent(&listener);
    }
}

TEST_F(CustomFunctionTest, DuplicatingMakesTheReportsOwnFunctionOfTheSameName)
{
    EXPECT_EQ(RDCustomFunctionFieldDefinition::DuplicateCustomFunction(nullptr), nullptr);
    // Constructed directly, so it is not among the report's fields. That is why the report counts
    // exactly one custom function after the duplication.
    RDCustomFunctionFieldDefinition temporary(m_report.fields, u"Tax");
    temporary.setFormulaText(u"amount * 2", 1);
    temporary.setProperties(fullProperties());
    FLCustomFunctionInfo stored = infoOf({{u"amount", kNumber}, {u"region", kText}});
    // The stored information is a clone, so it does not depend on the local variable it was made
    // from.
    temporary.setStoredFunctionInfo(CloneCustomFunctionInfo(&stored));

    RDCustomFunctionFieldDefinition* copy = RDCustomFunctionFieldDefinition::DuplicateCustomFunction(&temporary);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &temporary);
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::CustomFunctionKind), 1);
    EXPECT_EQ(m_report.fields->getField(RDFieldDefinition::CustomFunctionKind, 0), copy);
    EXPECT_EQ(copy->getName(), CString(u"Tax"));
    EXPECT_EQ(copy->getFormulaText(), temporary.getFormulaText());
    EXPECT_EQ(copy->getSyntax(), 1u);
    EXPECT_TRUE(copy->getProperties() == temporary.getProperties());
    ASSERT_NE(copy->getStoredFunctionInfo(), nullptr);
    // The copy must have its own information object with the same content. Sharing one would tie
    // it to the temporary function, which is gone when the test ends.
    EXPECT_NE(copy->getStoredFunctionInfo(), temporary.getStoredFunctionInfo());
    ASSERT_EQ(copy->getStoredFunctionInfo()->getNArguments(), 2);
    EXPECT_EQ(copy->getStoredFunctionInfo()->getArgumentName(1), CString(u"region"));
    EXPECT_EQ(copy->getStoredFunctionInfo()->getArgumentType(1), kText);

    // A second duplicate lands in the same field, found without case.
    RDCustomFunctionFieldDefinition again(m_report.fields, u"TAX");
    EXPECT_EQ(RDCustomFunctionFieldDefinition::DuplicateCustomFunction(&again), copy);
    // The count stays at 1, so the differently written name did not add a second function.
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::CustomFunctionKind), 1);
}

} // namespace
