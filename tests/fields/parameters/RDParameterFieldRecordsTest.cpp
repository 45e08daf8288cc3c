/*
 * Builds parameter fields, stores them as record 122, reads them back and compares what a reader
 * then shows. The fixture's storeWithSentinel and read form the path of a round trip: a record
 * goes out with a sentinel behind it, comes back as a new parameter, has its queued field
 * reference resolved, and must leave the reader exactly at the sentinel. Older records are put
 * together by writeOlderRecord instead, from a fixed part and the leading entries of
 * optionalGroups, so the same table both writes the groups and checks them. Failing reads are
 * judged by their status and by the error chain that errorCodes flattens. That chain outlives a
 * single read, so a loop that inspects it clears it before each pass.
 */
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

using Parameter = RDPromptingVarFieldDefinition;

// A default-built Value is null, which the string case uses for its third default, so each of
// these three makers clears the flag before it fills its one member.
Parameter::Value textValue(const char16_t* text)
{
    Parameter::Value value;
    value.isNull = false;
    value.text = text;
    return value;
}

// Also serves booleans, as 0 and 1, and the day part of date-time values; timePart is left for the
// caller to set.
Parameter::Value integerValue(int32_t integer)
{
    Parameter::Value value;
    value.isNull = false;
    value.integer = integer;
    return value;
}

// For number parameters; the text and integer members keep their defaults, so comparing whole
// values against a read parameter also covers them.
Parameter::Value numberValue(double number)
{
    Parameter::Value value;
    value.isNull = false;
    value.number = number;
    return value;
}

// The current error chain as codes, the outermost error first and each cause after the error it
// led to; empty when no error is set. The reference in `chain` is held for the whole walk, since
// the loop itself uses only plain pointers.
std::vector<uint32_t> errorCodes()
{
    std::vector<uint32_t> codes;
    CSErrorInfoRef chain = GetCurrentError();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        codes.push_back(record->getCode());
    return codes;
}

// Both helpers are static and keep no state, so a test may use several reports and archive kinds
// side by side.
class ParameterFieldRecordsTest : public ReportTest {
protected:
    // Reads a parameter from `bytes` into `reading`, resolving its queued
    // reference; the sentinel must follow when the read succeeds. On a
    // failure nothing may stay queued.
    static uint32_t read(ArchiveKind kind, TestReport& reading, const Bytes& bytes, std::unique_ptr<Parameter>& out)
    {
        auto reader = readerOf(kind, &reading, bytes);
        RDFieldDefinitionReferenceList pending;
        Parameter* made = nullptr;
        uint32_t status = Parameter::createParameterFromArchive(*reader, reading.fields, made, pending);
        // Ownership is taken before the first expectation, so a parameter handed out together with
        // a failure is still deleted.
        out.reset(made);
        // Holds in both directions: a success without a parameter is as wrong as a failure that
        // hands one out.
        EXPECT_EQ(made != nullptr, status == Status::Ok);
        if (status) {
            EXPECT_EQ(pending.getSize(), 0);
            return status;
        }
        // One reference is queued even when the parameter has no browse field: the older records
        // write NoIndex in that place and still come through here.
        EXPECT_EQ(pending.getSize(), 1);
        // Fields the reference should find must be in the reading report by now, which is why the
        // cases add them before the read.
        status = RDFieldManager::resolveFieldDefinitionReferences(pending);
        // Checked whatever the resolving returned. A reader that took too few or too many bytes of
        // the record would not find the sentinel here.
        expectSentinel(*reader);
        return status;
    }

    // The sentinel is written only after a successful store, so the store's own status is the one
    // writeRecords gets to see.
    static Bytes storeWithSentinel(ArchiveKind kind, TestReport& report, Parameter& parameter)
    {
        return writeRecords(kind, &report, [&](CSRecordArchive& archive) {
            uint32_t status = parameter.store(archive);
            return status ? status : writeSentinel(archive);
        });
    }
};

// Covers the values that travel unchanged and also those a round trip changes on purpose, such as
// a query parameter's type. Each case runs with both archive kinds and with two fresh reports.
TEST_F(ParameterFieldRecordsTest, RecordsTravelThroughBothArchiveKinds)
{
    struct Case {
        const char* what;
        // Gets the reading report as well, so that a case can place there the field a stored
        // reference has to find.
        std::function<void(Parameter&, TestReport& original, TestReport& reading)> set;
        std::function<void(const Parameter&)> check;
    };
    // Eight different numbers, so limits read in another order or from a shifted position would
    // show.
    const int32_t limits[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        {"a string parameter with values and descriptions",
            [&](Parameter& p, TestReport&, TestReport&) {
                p.setPromptText(u"Which region?");
                p.addDefaultValue(textValue(u"East"), u"Eastern states");
                // The empty description and the null value that follows must keep their places:
                // three values have to come back with three descriptions, index by index.
                p.addDefaultValue(textValue(u"West"), u"");
                p.addDefaultValue(Parameter::Value(), u"none");
                // Comes back as 1 because there are three values; the case with a single value
                // sees the same flag return as 0.
                p.setDisallowEditing(1);
                p.setEnableMultipleValues(1);
                p.setPicklistSortMethod(2, 1, false);
                p.setShowDescriptionOnly(1);
                // Needed for the null value setting below: with a report parameter the flag reads
                // back as 0.
                p.setParameterType(Parameter::StoredProcedureParameter);
                p.setEnableNullValue(1);
                p.setVendorCode(1);
                p.setSecondOptionWord(2);
                p.setLinkCreated(1);
                p.setLimits(limits);
                // Enabled, then minimum, then maximum, the reverse of the record, where the
                // maximum comes first.
                p.setRangeLimit(1, 2.0, 40.0);
                p.setEditMaskText(u"CCC");
                p.setCreationName(u"Original");
                // Place in group, group number, exclusive flag. The flag is set to 0 because a
                // record without it reads as 1, so a 0 proves that it was stored.
                p.setGrouping(1, 4, 0);
            },
            [&](const Parameter& p) {
                EXPECT_EQ(p.getPromptText(), CString(u"Which region?"));
                ASSERT_EQ(p.getDefaultValues().size(), 3u);
                EXPECT_EQ(p.getDefaultValues()[0], textValue(u"East"));
                EXPECT_EQ(p.getDefaultValues()[1], textValue(u"West"));
                // Only the null flag is compared, so the other members of a null value are left
                // open.
                EXPECT_TRUE(p.getDefaultValues()[2].isNull);
                EXPECT_EQ(p.getValueDescriptions(),
                    (std::vector<CString>{u"Eastern states", u"", u"none"}));
                EXPECT_EQ(p.getDisallowEditing(), 1);
                EXPECT_EQ(p.getEnableMultipleValues(), 1);
                EXPECT_EQ(p.getPicklistSortMethod(), 2u);
                EXPECT_EQ(p.getSortBasedOnDescription(), 1);
                EXPECT_EQ(p.getShowDescriptionOnly(), 1);
                EXPECT_EQ(p.getParameterType(), Parameter::StoredProcedureParameter);
                EXPECT_EQ(p.getEnableNullValue(), 1);
                EXPECT_EQ(p.getVendorCode(), 1u);
                EXPECT_EQ(p.getSecondOptionWord(), 2u);
                EXPECT_EQ(p.getLinkCreated(), 1);
                EXPECT_EQ(std::vector<int32_t>(p.getLimits(), p.getLimits() + 8),
                    std::vector<int32_t>(limits, limits + 8));
                EXPECT_EQ(p.getEnableRangeLimit(), 1);
                EXPECT_EQ(p.getMinimumValue(), 2.0);
                EXPECT_EQ(p.getMaximumValue(), 40.0);
                EXPECT_EQ(p.getEditMask(), CString(u"CCC"));
                EXPECT_EQ(p.getCreationName(), CString(u"Original"));
                EXPECT_EQ(p.getPlaceInGroup(), 1);
                EXPECT_EQ(p.getGroupNumber(), 4);
                EXPECT_EQ(p.getEnableExclusiveGroup(), 0);
            }},
        {"a boolean without values gets false and true, without limits",
            [](Parameter& p, TestReport&, TestReport&) {
                EXPECT_EQ(p.setValueType(RDFieldDefinition::BooleanType), Status::Ok);
                // The limits are set only to be dropped: 3.0 and 9.0 must come back as 0.0 and
                // 0.0.
                p.setRangeLimit(1, 3.0, 9.0);
            },
            [](const Parameter& p) {
                // No default was added, yet the reader shows two, false before true, each with an
                // empty description so that both lists stay equally long.
                EXPECT_EQ(p.getDefaultValues(), (std::vector<Parameter::Value>{integerValue(0), integerValue(1)}));
                EXPECT_EQ(p.getValueDescriptions(), (std::vector<CString>{u"", u""}));
                EXPECT_EQ(p.getMinimumValue(), 0.0);
                EXPECT_EQ(p.getMaximumValue(), 0.0);
            }},
        {"one value with editing disallowed reads back editable",
            [](Parameter& p, TestReport&, TestReport&) {
                EXPECT_EQ(p.setValueType(RDFieldDefinition::NumberType), Status::Ok);
                p.addDefaultValue(numberValue(1250.5), u"");
                p.setDisallowEditing(1);
            },
            [](const Parameter& p) {
                EXPECT_EQ(p.getDefaultValues(), std::vector<Parameter::Value>{numberValue(1250.5)});
                // A lone default value makes the flag come back cleared. With two values the older
                // records below keep it at 1.
                EXPECT_EQ(p.getDisallowEditing(), 0);
            }},
        {"a query parameter is read as a stored-procedure one and loses its password mask",
            [](Parameter& p, TestReport&, TestReport&) {
                p.setParameterType(Parameter::QueryParameter);
                p.setEditMaskText(u"password");
            },
            [](const Parameter& p) {
                // The query type does not survive the round trip, so code that reads a parameter
                // back can't tell the two kinds apart.
                EXPECT_EQ(p.getParameterType(), Parameter::StoredProcedureParameter);
                EXPECT_TRUE(p.getEditMask().IsEmpty());
            }},
        {"a report parameter keeps its password mask and takes no null value",
            [](Parameter& p, TestReport&, TestReport&) {
                p.setEditMaskText(u"*");
                p.setEnableNullValue(1);
            },
            [](const Parameter& p) {
                // The counterpart of the case before: here the type decides that the mask stays,
                // and that the enabled null value is dropped.
                EXPECT_EQ(p.getEditMask(), CString(u"*"));
                EXPECT_EQ(p.getEnableNullValue(), 0);
            }},
        {"both discrete values and ranges",
            [](Parameter& p, TestReport&, TestReport&) { p.setDiscreteOrRangeKind(1, 0, 1); },
            [](const Parameter& p) {
                // Set with 1, 0, 1 and read back as 0, 1, 1: once both kinds are allowed, discrete
                // shows 0 and range shows 1 whatever was passed for them.
                EXPECT_EQ(p.getDiscrete(), 0);
                EXPECT_EQ(p.getRange(), 1);
                EXPECT_EQ(p.getDiscreteAndRange(), 1);
            }},
        {"date-time values",
            [](Parameter& p, TestReport&, TestReport&) {
                EXPECT_EQ(p.setValueType(RDFieldDefinition::DateTimeType), Status::Ok);
                Parameter::Value value = integerValue(730000);
                // Set apart from the day number, so the check can tell whether both halves of the
                // value travel.
                value.timePart = 3600;
                p.addDefaultValue(value, u"noon");
                // A negative day number shows that the integer keeps its sign on the way through
                // the record.
                p.addDefaultValue(integerValue(-5), u"");
            },
            [](const Parameter& p) {
                ASSERT_EQ(p.getDefaultValues().size(), 2u);
                EXPECT_EQ(p.getDefaultValues()[0].integer, 730000);
                EXPECT_EQ(p.getDefaultValues()[0].timePart, 3600);
                EXPECT_EQ(p.getDefaultValues()[1].integer, -5);
            }},
        {"a browse field in use is found again",
            [](Parameter& p, TestReport& original, TestReport& reading) {
                // The formula is added as "Regions" but referred to as "@Regions". It gets a use
                // before the store, so it counts as a field in use when the parameter names it.
                RDFormulaFieldDefinition* browsed = original.addFormula(u"Regions", u"'x'");
                browsed->addUse();
                // The reading report needs a formula of its own with this name: the reference is
                // resolved among its fields, not among the original's.
                reading.addFormula(u"Regions", u"'x'");
                p.setBrowseFieldName(u"@Regions");
            },
            [](const Parameter& p) { EXPECT_EQ(p.getBrowseFieldName(), CString(u"@Regions")); }},
        {"a browse field that names no field keeps only its name",
            [](Parameter& p, TestReport&, TestReport&) { p.setBrowseFieldName(u"{Orders.Region}"); },
            [](const Parameter& p) { EXPECT_EQ(p.getBrowseFieldName(), CString(u"{Orders.Region}")); }},
    };
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            ClearCurrentError();
            TestReport original;
            TestReport reading;
            // Goes into the original report's field list and is not deleted here, unlike the
            // parameter read back, which belongs to the unique_ptr below.
            auto* stored = new Parameter(original.fields);
            stored->setName(u"Region");
            ASSERT_TRUE(original.fields->addField(stored));
            // Runs once the parameter has its name and its place in the list, and before the
            // store, so whatever it adds to the reading report is there for the read.
            c.set(*stored, original, reading);
            std::unique_ptr<Parameter> read;
            // `this->` is required: the local `read` hides the fixture's function of that name.
            ASSERT_EQ(this->read(kind, reading, storeWithSentinel(kind, original, *stored), read), Status::Ok);
            EXPECT_EQ(read->getName(), CString(u"Region"));
            EXPECT_EQ(read->getNumber(), stored->getNumber());
            // The counter must lie past a number that was read, or a parameter made later could
            // get the same one.
            EXPECT_GT(Parameter::peekNextParameterId(), stored->getNumber());
            EXPECT_EQ(read->getValueType(), stored->getValueType());
            c.check(*read);
        }
    }
}

// Compares bytes, not getters. For a report parameter the first store has the null value enabled
// and the second has it at 0, so equal bytes mean that store itself writes the same record for
// both.
TEST_F(ParameterFieldRecordsTest, ReadingBackAndStoringAgainGivesTheSameRecord)
{
    struct Case {
        const char* what;
        uint32_t parameterType;
        int16_t nullValueEnabled;
        // What the getter shows after the read; it differs from the stored flag only for the
        // report parameter with null value enabled.
        int16_t nullValueRead;
    };
    const Case cases[] = {
        {"a report parameter with null value enabled", Parameter::ReportParameter, 1, 0},
        {"a report parameter without", Parameter::ReportParameter, 0, 0},
        {"a stored-procedure parameter with null value enabled", Parameter::StoredProcedureParameter, 1, 1},
        {"a stored-procedure parameter without", Parameter::StoredProcedureParameter, 0, 0},
    };
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            TestReport original;
            TestReport reading;
            auto* stored = new Parameter(original.fields);
            stored->setName(u"Region");
            ASSERT_TRUE(original.fields->addField(stored));
            stored->setParameterType(c.parameterType);
            stored->setEnableNullValue(c.nullValueEnabled);
            stored->addDefaultValue(textValue(u"East"), u"Eastern states");
            const Bytes first = storeWithSentinel(kind, original, *stored);
            std::unique_ptr<Parameter> read;
            ASSERT_EQ(this->read(kind, reading, first, read), Status::Ok);
            EXPECT_EQ(read->getEnableNullValue(), c.nullValueRead);
            // The second store works against the reading report and includes the sentinel, so the
            // two images must match from first byte to last.
            EXPECT_EQ(storeWithSentinel(kind, reading, *read), first);
        }
    }
}

// One optional group of record 122 as an older writer ends it: what it
// writes, and what a reader shows with it and without it.
struct OptionalGroup {
    const char* what;
    // Must write the group's members in the order and width the reader expects, since nothing in
    // the record names them.
    std::function<uint32_t(CSRecordArchive&)> write;
    // Called for groups that were written and for groups left out; `present` picks the written
    // value or the reader's default.
    std::function<void(const Parameter&, bool present)> check;
};

// The order is that of the record. Groups have no tags, so a reader knows one only by its
// position, and a record can lack a group only if it also lacks those after it. Moving an entry
// breaks both the writing and the checks. The two description groups match the two values that
// writeOlderRecord writes.
const std::vector<OptionalGroup>& optionalGroups()
{
    static const std::vector<OptionalGroup> groups = {
        {"limits",
            [](CSRecordArchive& a) {
                // Writes 11 to 18, so the last of the eight, index 7, is 11 + 7 = 18. Without the
                // group it reads as -1.
                for (int32_t limit = 11; limit < 19; ++limit) {
                    if (uint32_t status = a.writeLong(limit))
                        return status;
                }
                return 0u;
            },
            [](const Parameter& p, bool present) { EXPECT_EQ(p.getLimits()[7], present ? 18 : -1); }},
        {"type and null value",
            [](CSRecordArchive& a) {
                // The type has to be the stored-procedure one for the null value after it to show
                // as 1; a report parameter would read it as 0.
                uint32_t status = a.writePackedWord(static_cast<uint32_t>(1));
                return status ? status : a.writeShort(1);
            },
            [](const Parameter& p, bool present) {
                EXPECT_EQ(p.getParameterType(), present ? Parameter::StoredProcedureParameter : Parameter::ReportParameter);
                EXPECT_EQ(p.getEnableNullValue(), present ? 1 : 0);
            }},
        {"editing disallowed", [](CSRecordArchive& a) { return a.writeShort(1); },
            [](const Parameter& p, bool present) { EXPECT_EQ(p.getDisallowEditing(), present ? 1 : 0); }},
        {"value kinds",
            [](CSRecordArchive& a) {
                // The three shorts form one group, so an older record holds all of them or none.
                uint32_t status = a.writeShort(1);
                status = status ? status : a.writeShort(1);
                return status ? status : a.writeShort(0);
            },
            [](const Parameter& p, bool present) { EXPECT_EQ(p.getEnableMultipleValues(), present ? 1 : 0); }},
        {"grouping",
            [](CSRecordArchive& a) {
                uint32_t status = a.writeShort(1);
                return status ? status : a.writeWord(9);
            },
            [](const Parameter& p, bool present) { EXPECT_EQ(p.getGroupNumber(), present ? 9 : 0); }},
        {"exclusive group", [](CSRecordArchive& a) { return a.writeShort(0); },
            [](const Parameter& p, bool present) { EXPECT_EQ(p.getEnableExclusiveGroup(), present ? 0 : 1); }},
        {"creation name", [](CSRecordArchive& a) { return a.writeString(u"Before"); },
            [](const Parameter& p, bool present) {
                // A record without a creation name falls back to the field's own name, which
                // writeOlderRecord sets to "Region".
                EXPECT_EQ(p.getCreationName(), CString(present ? u"Before" : u"Region"));
            }},
        {"discrete and range", [](CSRecordArchive& a) { return a.writeShort(1); },
            [](const Parameter& p, bool present) {
                // Without this group the parameter shows discrete 1 and range 0, even when the
                // value kinds group is there; with it the two change places.
                EXPECT_EQ(p.getDiscreteAndRange(), present ? 1 : 0);
                EXPECT_EQ(p.getDiscrete(), present ? 0 : 1);
                EXPECT_EQ(p.getRange(), present ? 1 : 0);
            }},
        {"vendor code", [](CSRecordArchive& a) { return a.writePackedWord(static_cast<uint32_t>(1)); },
            [](const Parameter& p, bool present) { EXPECT_EQ(p.getVendorCode(), present ? 1u : 0u); }},
        {"pick list",
            [](CSRecordArchive& a) {
                // Of the three members only the middle one, the sort method 4, is checked.
                uint32_t status = a.writeShort(1);
                status = status ? status : a.writePackedWord(static_cast<uint32_t>(4));
                return status ? status : a.writeShort(1);
            },
            [](const Parameter& p, bool present) { EXPECT_EQ(p.getPicklistSortMethod(), present ? 4u : 0u); }},
        {"first description", [](CSRecordArchive& a) { return a.writeString(u"one"); },
            [](const Parameter& p, bool present) {
                EXPECT_EQ(p.getValueDescriptions()[0], CString(present ? u"one" : u""));
            }},
        {"second description", [](CSRecordArchive& a) { return a.writeString(u"two"); },
            [](const Parameter& p, bool present) {
                // A record may end between the two descriptions; the second is then empty, not
                // absent, as the test asserts two descriptions in every run.
                EXPECT_EQ(p.getValueDescriptions()[1], CString(present ? u"two" : u""));
            }},
        {"second option word", [](CSRecordArchive& a) { return a.writePackedWord(static_cast<uint32_t>(2)); },
            [](const Parameter& p, bool present) { EXPECT_EQ(p.getSecondOptionWord(), present ? 2u : 0u); }},
        {"browse field name", [](CSRecordArchive& a) { return a.writeString(u"{Orders.Region}"); },
            [](const Parameter& p, bool present) {
                // Comes from the text alone: the reference in the record's fixed part is NoIndex
                // and finds no field.
                EXPECT_EQ(p.getBrowseFieldName(), CString(present ? u"{Orders.Region}" : u""));
            }},
    };
    return groups;
}

// Record 122 of `version` with two string values "East" and "West" (their
// size words as wide as the version writes them) and the first `groups`
// optional groups.
uint32_t writeOlderRecord(CSRecordArchive& archive, uint16_t version, size_t groups)
{
    // Supplies only the base class's part of the record, so it needs no field manager; everything
    // that belongs to the parameter is written by hand below.
    Parameter base(nullptr, u"Region", 0, RDFieldDefinition::StringType);
    // From here on each step runs only while status is zero, so the first failure skips the
    // remaining writes and is what the caller gets.
    uint32_t status = archive.beginRecord(Parameter::RecordTag, version, 4);
    // The qualified call picks the base class's store; a plain store would write a whole parameter
    // record in the current form.
    status = status ? status : base.RDFieldDefinition::store(archive);
    // The parameter's number. 40000 does not fit a signed 16-bit integer, where it would turn into
    // -25536, so the check on getNumber also covers the upper half of the word.
    status = status ? status : archive.writeWord(40000);
    status = status ? status : archive.writeString(u"Region?");
    status = status ? status : archive.writeShort(0);
    // These three writes stand where the cut-short case below calls storeReference with a null
    // field.
    status = status ? status : archive.writeString(u"");
    status = status ? status : archive.writePackedWord(static_cast<uint32_t>(0));
    status = status ? status : archive.writeWord(RDFieldManager::NoIndex);
    status = status ? status : archive.writePackedWord(RDFieldDefinition::StringType);
    status = status ? status : archive.writeWord(2);
    for (const char16_t* text : {u"East", u"West"}) {
        // Version 0x700 has a 16-bit size here, 0x701 and later a 32-bit one. A reader that picks
        // the wrong width is two bytes off for everything after it.
        status = status ? status : version >= 0x701 ? archive.writeDword(5) : archive.writeWord(5);
        status = status ? status : archive.writeString(text);
    }
    // Range limit enabled, then the maximum 20.0 before the minimum 2.0; swapping the two would
    // give a range that ends below its start.
    status = status ? status : archive.writeShort(1);
    status = status ? status : archive.writeDouble(20.0);
    status = status ? status : archive.writeDouble(2.0);
    status = status ? status : archive.writeString(u"CCCC");
    // The record ends right after the last group asked for, and that early end is the only sign of
    // the missing ones.
    for (size_t i = 0; i < groups; ++i)
        status = status ? status : optionalGroups()[i].write(archive);
    return status ? status : archive.endRecord();
}

TEST_F(ParameterFieldRecordsTest, OlderRecordsLeaveTheGroupsTheyLackAtTheirDefaults)
{
    // The last version with narrow sizes, the first with wide ones, and 0x900, the highest read
    // here; 0x901 is refused in the next test.
    for (uint16_t version : {uint16_t{0x700}, uint16_t{0x701}, uint16_t{0x900}}) {
        // Runs from no group up to all of them, hence `<=`. With 14 groups that makes 15 records
        // for each version.
        for (size_t groups = 0; groups <= optionalGroups().size(); ++groups) {
            SCOPED_TRACE("version " + std::to_string(version) + ", groups " + std::to_string(groups));
            ClearCurrentError();
            TestReport reading;
            Bytes bytes = writeRecords(ArchiveKind::reportFile, &reading, [&](CSRecordArchive& archive) {
                uint32_t status = writeOlderRecord(archive, version, groups);
                return status ? status : writeSentinel(archive);
            });
            std::unique_ptr<Parameter> read;
            ASSERT_EQ(this->read(ArchiveKind::reportFile, reading, bytes, read), Status::Ok);
            EXPECT_EQ(read->getNumber(), 40000);
            // Reading a number as high as 40000 must move the counter for new parameters past it.
            EXPECT_GT(Parameter::peekNextParameterId(), 40000);
            EXPECT_EQ(read->getPromptText(), CString(u"Region?"));
            EXPECT_EQ(read->getDefaultValues(), (std::vector<Parameter::Value>{textValue(u"East"), textValue(u"West")}));
            // An ASSERT, because the description checks below index entries 0 and 1 directly.
            ASSERT_EQ(read->getValueDescriptions().size(), 2u);
            EXPECT_EQ(read->getMaximumValue(), 20.0);
            EXPECT_EQ(read->getMinimumValue(), 2.0);
            EXPECT_EQ(read->getEditMask(), CString(u"CCCC"));
            for (size_t i = 0; i < optionalGroups().size(); ++i) {
                SCOPED_TRACE(optionalGroups()[i].what);
                // Group i was written when i < groups. With groups at 2, the limits and the type
                // with its null value show their written values, and the other twelve show their
                // defaults.
                optionalGroups()[i].check(*read, i < groups);
            }
        }
    }
}

TEST_F(ParameterFieldRecordsTest, NewerOrDamagedRecordsFail)
{
    struct Case {
        const char* what;
        std::function<uint32_t(CSRecordArchive&)> write;
        // The expected start of the error chain, outermost first. The first entry is also the
        // status the read must return.
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        {"a newer version", [](CSRecordArchive& a) { return writeOlderRecord(a, 0x901, 3); }, {Status::BadVersion}},
        {"no record", [](CSRecordArchive&) { return 0u; }, {Status::EndOfFile}},
        {"values cut short",
            [](CSRecordArchive& a) {
                Parameter base(nullptr, u"Region", 0, RDFieldDefinition::NumberType);
                uint32_t status = a.beginRecord(Parameter::RecordTag, 0x701, 4);
                status = status ? status : base.RDFieldDefinition::store(a);
                status = status ? status : a.writeWord(1);
                status = status ? status : a.writeString(u"");
                status = status ? status : a.writeShort(0);
                status = status ? status : RDFieldManager::storeReference(nullptr, a);
                status = status ? status : a.writePackedWord(RDFieldDefinition::NumberType);
                // Announces three values, but only one follows before the record ends, so the
                // reader runs out of record after the first. The chain then has RecordFailed on
                // top and the read past the end as its cause.
                status = status ? status : a.writeWord(3);
                // The size is a dword because the record says 0x701; 8 is the length of the double
                // after it.
                status = status ? status : a.writeDword(8);
                status = status ? status : a.writeDouble(1.0);
                return status ? status : a.endRecord();
            },
            {Parameter::RecordFailed, Status::ReadPastEndOfTslvRecord}},
    };
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            ClearCurrentError();
            TestReport reading;
            Bytes bytes = writeRecords(kind, &reading, [&](CSRecordArchive& archive) {
                // The case without a record returns 0 and writes nothing, so the sentinel is then
                // the only thing in the image.
                uint32_t status = c.write(archive);
                return status ? status : writeSentinel(archive);
            });
            std::unique_ptr<Parameter> read;
            EXPECT_EQ(this->read(kind, reading, bytes, read), c.codes.front());
            std::vector<uint32_t> codes = errorCodes();
            // Shortens the chain to the expected length, so deeper causes are ignored. The min
            // keeps a chain that is too short from being padded with zeros; it stays short and
            // fails the comparison.
            codes.resize(std::min(codes.size(), c.codes.size()));
            EXPECT_EQ(codes, c.codes);
        }
    }
}

// Cuts one stored record at each length from 8 bytes up to one byte short of the whole, and
// expects none of the pieces to read as a parameter.
TEST_F(ParameterFieldRecordsTest, EveryCutOfARecordFailsWithTheCause)
{
    TestReport original;
    auto* stored = new Parameter(original.fields);
    stored->setName(u"Region");
    ASSERT_TRUE(original.fields->addField(stored));
    stored->addDefaultValue(textValue(u"East"), u"Eastern");
    // Written without a sentinel: with one, a cut inside the sentinel would leave the record
    // complete and the read would succeed.
    const Bytes whole = writeRecords(ArchiveKind::plain, &original, [&](CSRecordArchive& archive) {
        return stored->store(archive);
    });
    // Past the record's header every cut is a failed read of record 122.
    for (size_t size = 8; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        ClearCurrentError();
        TestReport reading;
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        std::unique_ptr<Parameter> read;
        const uint32_t status = this->read(ArchiveKind::plain, reading, prefix, read);
        EXPECT_NE(status, Status::Ok);
        std::vector<uint32_t> codes = errorCodes();
        // Other failing statuses pass as they are. RecordFailed says only which record broke, so
        // it must carry the reason below it.
        if (status == Parameter::RecordFailed) {
            // Stops the test before codes[1] is read from a chain that has no second entry.
            ASSERT_GE(codes.size(), 2u);
            EXPECT_NE(codes[1], Status::Ok);
        }
    }
}

} // namespace
