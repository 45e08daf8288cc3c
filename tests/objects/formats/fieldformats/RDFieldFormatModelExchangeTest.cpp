/*
 * Checks how a field format holder's sub-formats go out to an external object model and come back
 * from it, with an in-memory model in place of a real one. While it lives, Model is the registered
 * external model, and it keeps the objects it hands out in the order they were made. A ModelObject
 * stores its properties by number and counts references without deleting itself, so a test can
 * still read both once the exchange is over. Some tests export and inspect the objects, some build
 * a source by hand and import it, and some do both through exchange. A Model has to be alive
 * before an export starts.
 */
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "report/objects/ExternalObjectModel.h"
#include "tests/objects/formats/FormatTestSupport.h"

#include <map>
#include <memory>
#include <vector>

using namespace objectstest;

namespace {

// An object of the model: its class and interface, and its properties.
class ModelObject final : public ExternalModelObject {
public:
    ModelObject(const CLSID& classId, const IID& interfaceId) : classId(classId), interfaceId(interfaceId) {}
    void addRef() override { ++references; }
    // Only counts. The object lives in a Model's list or on a test's stack, so a count of zero
    // must not delete it.
    void release() override { --references; }
    HRESULT getProperty(uint32_t number, ExternalModelValue& value) override
    {
        auto found = properties.find(number);
        // A property that was never put is a failure, not an empty value, and leaves the caller's
        // value as it was. The import test for numeric options depends on this failure reaching
        // the result.
        if (found == properties.end())
            return E_FAIL;
        value = found->second;
        // The reader gets a reference of its own and has to release it; the counts checked at the
        // end of a test show whether it did.
        if (value.object)
            value.object->addRef();
        return S_OK;
    }
    HRESULT putProperty(uint32_t number, const ExternalModelValue& value) override
    {
        properties[number] = value;
        // The stored value holds a reference beside the one of whoever made the object.
        if (value.object)
            value.object->addRef();
        return S_OK;
    }

    CLSID classId;
    IID interfaceId;
    // Looking up a missing number with [] adds an empty entry, so a check of the size has to come
    // before lookups by number.
    std::map<uint32_t, ExternalModelValue> properties;
    // Starts with the maker's reference. An exported object goes 1, 2 when put into its parent,
    // and back to 1 when the export lets go; an object on a test's stack that is put into a source
    // stays at 2.
    int references = 1;
};

// A model whose objects the test keeps.
class Model final : public ExternalObjectModel {
public:
    // Takes the place of the model registered before and remembers it. The destructor puts that
    // one back, so models that overlap must end in the reverse order of their making.
    Model() : m_previous(SetExternalObjectModel(this)) {}
    ~Model() override { SetExternalObjectModel(m_previous); }
    HRESULT createObject(const CLSID& classId, const IID& interfaceId, ExternalModelObject*& object) override
    {
        // Appended in the order of creation, which the export test uses as an index. The
        // unique_ptr keeps an object's address fixed when the vector grows, so pointers handed out
        // earlier stay valid.
        objects.push_back(std::make_unique<ModelObject>(classId, interfaceId));
        object = objects.back().get();
        return S_OK;
    }
    HRESULT toXml(ExternalModelObject&, CString&) override { return E_UNEXPECTED; }

    std::vector<std::unique_ptr<ModelObject>> objects;

private:
    ExternalObjectModel* m_previous;
};

class FieldFormatModelExchangeTest : public FormatTest {};

TEST_F(FieldFormatModelExchangeTest, ADefaultHolderExportsAllButDateTimeAndCurrency)
{
    Model model;
    // Stands for the holder on the model's side. It is made by the test and not through the model,
    // so it does not appear among the model's objects.
    ModelObject holderObject(GUID_NULL, GUID_NULL);
    RDFieldFormat holder;
    holder.getCommonFormat().setSuppressIfDuplicated(1);
    holder.getBooleanFormat().setOutputType(3);
    holder.getNumericFormat().setDecimalSymbol(CString(u","));
    EXPECT_EQ(holder.exportToFormatModel(holderObject), S_OK);
    struct Expected {
        uint32_t property;
        const char16_t* classId;
        const char16_t* interfaceId;
    };
    // Rows are in the order in which the export makes the objects, so row i must describe object
    // i. Properties 6 and 7, under which a later test hands in a date and a time object, have no
    // row.
    const Expected expected[] = {
        {3, u"{4C0E3D09-5F73-4676-A63F-0781BB4611A9}", u"{B9C313C3-543F-4D0B-B4D0-EB30417960DB}"},
        {4, u"{15F5B14A-0A53-4D84-B04B-0621B490F010}", u"{89BECBAF-128C-4437-8DDB-3C4690D02C92}"},
        {5, u"{9F7A81A5-ED42-4C33-8A6B-CBE829016316}", u"{C8E6BA3E-1A66-4AC4-8A19-93B7CA02EB9B}"},
        {8, u"{A54B7ECD-BD89-4ED0-95BA-2E00D6EA5033}", u"{C357EBE8-0D51-4458-A9AB-401B63C2FFD5}"},
        {9, u"{1289E967-75FD-4C53-8FD0-36AAC189A0FA}", u"{19809023-90AE-4702-B9CC-E4D08AEEB299}"},
    };
    // The string object brings its paragraph object, made last.
    ASSERT_EQ(model.objects.size(), std::size(expected) + 1);
    // One fewer than the objects made: the paragraph object hangs on the string object and not on
    // the holder object.
    EXPECT_EQ(holderObject.properties.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].property);
        EXPECT_EQ(GuidToString(model.objects[i]->classId), std::u16string(expected[i].classId));
        EXPECT_EQ(GuidToString(model.objects[i]->interfaceId), std::u16string(expected[i].interfaceId));
        ASSERT_EQ(holderObject.properties.count(expected[i].property), 1u);
        EXPECT_EQ(holderObject.properties[expected[i].property].object, model.objects[i].get());
        EXPECT_EQ(model.objects[i]->references, 1) << "the holder object's reference alone";
    }
    ModelObject& common = *model.objects[0];
    // An option that is on goes out as the automation true, -1, and not as the 1 the setter was
    // given.
    EXPECT_EQ(common.properties[3].boolean, -1);
    EXPECT_EQ(common.properties[4].boolean, -1);
    EXPECT_EQ(model.objects[1]->properties[3].number, 3);
    ModelObject& numeric = *model.objects[2];
    EXPECT_EQ(numeric.properties.size(), 14u);
    // Properties 3 and 4 are the decimal places and the rounding type, as the import test below
    // reads them back; 2 and 9 are what an untouched numeric sub-format holds.
    EXPECT_EQ(numeric.properties[3].number, 2);
    EXPECT_EQ(numeric.properties[4].number, 9);
    EXPECT_EQ(numeric.properties[11].text, CString(u","));
    EXPECT_EQ(numeric.properties[16].text, CString(u"<Default Format>"));
}

TEST_F(FieldFormatModelExchangeTest, ImportReplacesTheSubFormatsTheSourceAnswers)
{
    Model model;
    ModelObject source(GUID_NULL, GUID_NULL);
    ModelObject numeric(GUID_NULL, GUID_NULL);
    // Takes the value by copy, so one variable can be changed and put again under another number.
    const auto put = [](ModelObject& object, uint32_t property, ExternalModelValue value) {
        EXPECT_EQ(object.putProperty(property, value), S_OK);
    };
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Number;
    value.number = 0;
    put(numeric, 3, value);
    value.number = 6;
    put(numeric, 4, value);
    ExternalModelValue flag;
    flag.kind = ExternalModelValue::Kind::Boolean;
    // Deliberately 1 and not -1: the import takes only -1 as true, so the leading zero option has
    // to come back as 0.
    flag.boolean = 1;
    put(numeric, 5, flag);
    ExternalModelValue text;
    text.kind = ExternalModelValue::Kind::Text;
    text.text = CString(u"#");
    put(numeric, 12, text);
    ExternalModelValue object;
    object.kind = ExternalModelValue::Kind::Object;
    object.object = &numeric;
    put(source, 5, object);

    RDFieldFormat holder;
    // Set before the import to tell the two outcomes apart: the numeric sub-format is answered by
    // the source and loses this formula, while the Boolean one is not answered and keeps its
    // output type.
    holder.getNumericFormat().setConditionFormula(conditionFormula(u"1", 6, 24), 6);
    holder.getBooleanFormat().setOutputType(2);
    EXPECT_EQ(holder.importFromFormatModel(source), E_FAIL) << "the last property read was not there";
    EXPECT_EQ(holder.getNumericFormat().getDecimalPlaces(), 0);
    EXPECT_EQ(holder.getNumericFormat().getRoundingType(), 11) << "rounding 6 keeps more than no decimals";
    EXPECT_EQ(holder.getNumericFormat().getUseLeadingZero(), 0) << "true is only the automation true";
    EXPECT_EQ(holder.getNumericFormat().getCurrencySymbol(), CString(u"#"));
    EXPECT_EQ(holder.getNumericFormat().getConditionFormula(6), nullptr) << "a new sub-format";
    EXPECT_EQ(holder.getBooleanFormat().getOutputType(), 2) << "not answered by the source";
    EXPECT_EQ(numeric.references, 2) << "the source's reference alone";
}

// Moves the holder's sub-formats out through the model and into a new
// holder, through the objects the export made.
void exchange(const RDFieldFormat& from, RDFieldFormat& to)
{
    // The objects below this one belong to the caller's Model, which has to be alive here; without
    // a model the export answers S_FALSE and the next check fails.
    ModelObject holderObject(GUID_NULL, GUID_NULL);
    EXPECT_EQ(from.exportToFormatModel(holderObject), S_OK);
    // S_OK is possible although an untouched date and time sub-format are not exported: the result
    // is that of the last property read, and that one is there.
    EXPECT_EQ(to.importFromFormatModel(holderObject), S_OK);
}

ExternalModelValue numberOf(int32_t number)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Number;
    value.number = number;
    return value;
}

ExternalModelValue textOf(const char16_t* text)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Text;
    value.text = CString(text);
    return value;
}

// Takes no reference itself; putProperty does that when the value is stored. The object has to
// outlive the values that point to it.
ExternalModelValue objectOf(ModelObject& object)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Object;
    value.object = &object;
    return value;
}

TEST_F(FieldFormatModelExchangeTest, DateTimeAndStringOptionsGoOutAndComeBack)
{
    Model model;
    RDFieldFormat holder;
    holder.getDateTimeFormat().setDateTimeOrder(2);
    holder.getDateTimeFormat().setDateTimeSeparator(CString(u" @ "));
    RDStringFieldFormat& text = holder.getStringFormat();
    // The five numbers differ from one another, so two options swapped on the way would be
    // noticed.
    text.setFirstLineIndent(-50);
    text.setLeftIndent(300);
    text.setRightIndent(100);
    text.setCharacterSpacing(15);
    text.setMaxNumberOfLines(4);
    // The opposite of the 1 a new holder starts with, so reading 1 afterwards proves that the
    // option was not carried over.
    text.setWordWrap(0);
    RDFieldFormat read;
    exchange(holder, read);
    EXPECT_EQ(read.getDateTimeFormat().getDateTimeOrder(), 2);
    EXPECT_EQ(read.getDateTimeFormat().getDateTimeSeparator(), CString(u" @ "));
    EXPECT_EQ(read.getStringFormat().getFirstLineIndent(), -50);
    EXPECT_EQ(read.getStringFormat().getLeftIndent(), 300);
    EXPECT_EQ(read.getStringFormat().getRightIndent(), 100);
    EXPECT_EQ(read.getStringFormat().getCharacterSpacing(), 15);
    EXPECT_EQ(read.getStringFormat().getMaxNumberOfLines(), 4);
    EXPECT_EQ(read.getStringFormat().getWordWrap(), 1) << "word wrap is not exchanged";
}

TEST_F(FieldFormatModelExchangeTest, LineSpacingComesBackAsTheKindItWentOutAs)
{
    struct Spacing {
        uint32_t value;
        int32_t type;
    };
    // With type 0 the value is a multiple of a line in which 0x10000 is one line, so 0x18000 is
    // one and a half. The 280 goes with the other type and must not be turned into a multiple.
    for (const Spacing& spacing : {Spacing{0x10000, 0}, Spacing{0x18000, 0}, Spacing{280, 1}}) {
        SCOPED_TRACE(spacing.value);
        Model model;
        RDFieldFormat holder;
        holder.getStringFormat().setLineSpacing(spacing.value, spacing.type);
        RDFieldFormat read;
        // A start value that none of the cases uses, so an import that left the spacing alone
        // could not pass.
        read.getStringFormat().setLineSpacing(1, 1);
        exchange(holder, read);
        EXPECT_EQ(read.getStringFormat().getLineSpacing(), spacing.value);
        EXPECT_EQ(read.getStringFormat().getLineSpacingType(), spacing.type);
    }
}

TEST_F(FieldFormatModelExchangeTest, ASpacingWithoutItsKindIsTakenAsExact)
{
    Model model;
    ModelObject source(GUID_NULL, GUID_NULL);
    ModelObject string(GUID_NULL, GUID_NULL);
    ModelObject paragraph(GUID_NULL, GUID_NULL);
    // The spacing sits two levels down: property 9 of the source is the string object, whose
    // property 3 is the paragraph object, whose property 7 is the spacing. No property tells its
    // kind.
    EXPECT_EQ(paragraph.putProperty(7, numberOf(300)), S_OK);
    EXPECT_EQ(string.putProperty(3, objectOf(paragraph)), S_OK);
    EXPECT_EQ(source.putProperty(9, objectOf(string)), S_OK);
    RDFieldFormat read;
    (void)read.importFromFormatModel(source);
    EXPECT_EQ(read.getStringFormat().getLineSpacing(), 300u);
    EXPECT_EQ(read.getStringFormat().getLineSpacingType(), RDStringFieldFormat::ExactSpacing);
    EXPECT_EQ(paragraph.references, 2) << "the string object's reference alone";
}

TEST_F(FieldFormatModelExchangeTest, DateAndTimeObjectsSetTheirOptionsAndTheRestKeepTheirDefaults)
{
    Model model;
    ModelObject source(GUID_NULL, GUID_NULL);
    ModelObject date(GUID_NULL, GUID_NULL);
    ModelObject time(GUID_NULL, GUID_NULL);
    // Property number and value for the number options of the date object. The gaps at 9, 11 and
    // 12 are texts and are put separately below.
    const std::pair<uint32_t, int32_t> dateNumbers[] = {
        {3, 1}, {4, 3}, {5, 0}, {6, 2}, {7, 2}, {8, 0}, {10, 1}, {13, 1}, {14, 3}};
    for (const auto& [property, number] : dateNumbers)
        EXPECT_EQ(date.putProperty(property, numberOf(number)), S_OK);
    EXPECT_EQ(date.putProperty(9, textOf(u", ")), S_OK);
    EXPECT_EQ(date.putProperty(11, textOf(u" ")), S_OK);
    EXPECT_EQ(date.putProperty(12, textOf(u", ")), S_OK);
    for (uint32_t property = 3; property <= 7; ++property)
        EXPECT_EQ(time.putProperty(property, numberOf(1)), S_OK);
    EXPECT_EQ(time.putProperty(8, textOf(u"p")), S_OK);
    EXPECT_EQ(time.putProperty(11, textOf(u"h")), S_OK);
    EXPECT_EQ(source.putProperty(6, objectOf(date)), S_OK);
    EXPECT_EQ(source.putProperty(7, objectOf(time)), S_OK);
    RDFieldFormat read;
    // The source has no property for the enclosure. It comes back as 0 and not 2 because the
    // import puts in a new date format instead of changing this one.
    read.getDateFormat().setDayOfWeekEnclosure(2);
    (void)read.importFromFormatModel(source);
    const RDDateFieldFormat& back = read.getDateFormat();
    EXPECT_EQ(back.getYearType(), 1);
    EXPECT_EQ(back.getMonthType(), 3);
    EXPECT_EQ(back.getDayType(), 0);
    EXPECT_EQ(back.getWindowsDefaultType(), 2);
    EXPECT_EQ(back.getDateOrder(), 2);
    EXPECT_EQ(back.getDayOfWeekType(), 0);
    EXPECT_EQ(back.getDayOfWeekSeparator(), CString(u", "));
    EXPECT_EQ(back.getDayOfWeekPosition(), 1);
    EXPECT_EQ(back.getFirstSeparator(), CString(u" "));
    EXPECT_EQ(back.getSecondSeparator(), CString(u", "));
    EXPECT_EQ(back.getEraType(), 1);
    EXPECT_EQ(back.getCalendarType(), 3);
    EXPECT_EQ(back.getDayOfWeekEnclosure(), 0) << "a new date format";
    EXPECT_EQ(back.getPrefixSeparator(), CString());
    const RDTimeFieldFormat& clock = read.getTimeFormat();
    EXPECT_EQ(clock.getTimeBase(), 1);
    EXPECT_EQ(clock.getAmPmType(), 1);
    EXPECT_EQ(clock.getSecondType(), 1);
    EXPECT_EQ(clock.getPmString(), CString(u"p"));
    // The source put an afternoon text but none for the morning, so this is the default of a new
    // time format.
    EXPECT_EQ(clock.getAmString(), CString(u" AM"));
    EXPECT_EQ(clock.getHourMinuteSeparator(), CString(u"h"));
}

TEST_F(FieldFormatModelExchangeTest, WithoutAModelNothingIsExchanged)
{
    // Depends on no model being registered, which holds after the tests above because each Model
    // puts back the one it replaced.
    ModelObject target(GUID_NULL, GUID_NULL);
    RDFieldFormat holder;
    EXPECT_EQ(holder.exportToFormatModel(target), S_FALSE);
    EXPECT_TRUE(target.properties.empty());
}

} // namespace
