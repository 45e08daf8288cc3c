// The names and flags report objects give their XML tags, and attributes
// bound to the field objects of a report.
#include "report/objects/RDXmlTag.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

using namespace reporttest;

namespace {

// Gives the tests a report whose detail section can hold objects, plus one string field and one
// blob field. Naming a tag draws on this surrounding report: the flag of the section's area, the
// definition's setting for object names and the names it has already handed out. An object with no
// section therefore fails to get a name.
class XmlTagNamingTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The detail area and its section 0 come from this call, so it must run before the lookup
        // on the next line. A failed ASSERT in SetUp makes Google Test skip the test body, so no
        // test runs with m_detail still null.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getDetailArea()->getHeaderArea()->getSection(0);
        m_name = m_report.addDatabaseField(u"Customer", u"Name", RDFieldDefinition::StringType);
        m_photo = m_report.addDatabaseField(u"Customer", u"Photo", RDFieldDefinition::BlobType);
    }

    // Puts the object in the detail section first and then gives it its field. The returned
    // pointer is the object the section holds, so a test that deletes it must first take it out
    // with removeObject.
    TestObject* fieldObject(RDFieldDefinition* field)
    {
        TestObject* object = place(m_detail, RECT{0, 0, 100, 100}, TestObject::Kind::field);
        object->setField(field);
        return object;
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
    RDFieldDefinition* m_name = nullptr;
    RDFieldDefinition* m_photo = nullptr;
};

// One row holds the state before naming and the result after it. Equal flags before and after mean
// that the kind leaves the flag alone, while 0 before and 1 after means that the kind sets it.
struct NamingCase {
    const char* what;
    TestObject::Kind kind;
    int field; // 0 none, 1 a string field, 2 a blob field
    int16_t flagBefore;
    const char16_t* name;
    int16_t flagAfter;
};

// While object names are not switched on, the name follows from the kind and, for a field object,
// from its field's type. Names are not made unique here: objects of earlier rows stay in the
// section, yet a second text object is again FormattedText with no suffix.
TEST_F(XmlTagNamingTest, TheFormattedTypeNameAndTheKindsFlag)
{
    const NamingCase cases[] = {
        {"plain object", TestObject::Kind::plain, 0, 0, u"UnknownObject", 0},
        {"text keeps its flag", TestObject::Kind::text, 0, 0, u"FormattedText", 0},
        {"text keeps a set flag", TestObject::Kind::text, 0, 1, u"FormattedText", 1},
        {"field heading is a text kind", TestObject::Kind::fieldHeading, 0, 0, u"FormattedText", 0},
        {"string field", TestObject::Kind::field, 1, 0, u"FormattedField", 0},
        {"blob field", TestObject::Kind::field, 2, 0, u"FormattedPicture", 0},
        {"field without a field", TestObject::Kind::field, 0, 0, u"UnknownObject", 0},
        {"line always flagged", TestObject::Kind::line, 0, 0, u"UnknownObject", 1},
        {"box always flagged", TestObject::Kind::box, 0, 0, u"UnknownObject", 1},
    };
    for (const NamingCase& entry : cases) {
        SCOPED_TRACE(entry.what);
        TestObject* object = place(m_detail, RECT{0, 0, 10, 10}, entry.kind);
        object->setField(entry.field == 1 ? m_name : entry.field == 2 ? m_photo : nullptr);
        // A stale name and a chosen flag go in first, so that a call which left the name alone, or
        // cleared a flag it should keep, would show.
        object->getXmlTag()->setName(u"Previous");
        object->getXmlTag()->setFlag(entry.flagBefore);
        ASSERT_EQ(object->assignXmlTagName(), Status::Ok);
        EXPECT_EQ(object->getXmlTag()->getName(), CString(entry.name));
        EXPECT_EQ(object->getXmlTag()->getFlag(), entry.flagAfter);
        // The definition must also know the name afterwards, as that record is what later names
        // are checked against.
        EXPECT_TRUE(m_report.definition->getXmlNames().contains(entry.name, true));
    }
}

// A text object does not set the flag by itself, so the 1 seen here comes from the tag of the area
// that holds its section.
TEST_F(XmlTagNamingTest, AnAreaThatAsksForItFlagsEveryObject)
{
    TestObject* text = place(m_detail, RECT{0, 0, 10, 10}, TestObject::Kind::text);
    m_detail->getArea()->getXmlTag()->setFlag(1);
    ASSERT_EQ(text->assignXmlTagName(), Status::Ok);
    EXPECT_EQ(text->getXmlTag()->getFlag(), 1);
}

TEST_F(XmlTagNamingTest, DescriptiveNamesComeFromTheFieldOrTheKindAndAreMadeUnique)
{
    // Must be set before the names are assigned, since assignXmlTagName reads it to choose between
    // the fixed type names and names taken from the field or kind.
    m_report.definition->setXmlUseObjectNames(true);
    TestObject* first = fieldObject(m_name);
    TestObject* second = fieldObject(m_name);
    TestObject* text = place(m_detail, RECT{0, 0, 10, 10}, TestObject::Kind::text);
    TestObject* heading = place(m_detail, RECT{0, 0, 10, 10}, TestObject::Kind::fieldHeading);
    CString expected;
    // Works out the expected name from the field's long name before any object is named. The call
    // does not reserve the name: the first object still receives exactly this one, and the second
    // gets the suffix _1.
    m_report.definition->makeUniqueXmlName(expected, m_name->getLongName(false), true);
    ASSERT_EQ(first->assignXmlTagName(), Status::Ok);
    ASSERT_EQ(second->assignXmlTagName(), Status::Ok);
    ASSERT_EQ(text->assignXmlTagName(), Status::Ok);
    ASSERT_EQ(heading->assignXmlTagName(), Status::Ok);
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(first->getXmlTag()->getName(), expected);
    EXPECT_EQ(second->getXmlTag()->getName(), expected + u"_1");
    EXPECT_EQ(text->getXmlTag()->getName(), CString(u"Text"));
    // A field heading is named as the text it is.
    EXPECT_EQ(heading->getXmlTag()->getName(), CString(u"Text_1"));
    bool isField = false;
    CString source;
    text->getXmlNameSource(source, isField);
    EXPECT_FALSE(isField);
    first->getXmlNameSource(source, isField);
    EXPECT_TRUE(isField);
}

// A line object inside a report ends with flag 1, but here the flag stays 0, so the call gives up
// before it touches the tag.
TEST_F(XmlTagNamingTest, AnObjectOutsideAReportCannotNameItsTag)
{
    TestObject loose(nullptr, RECT{0, 0, 10, 10}, TestObject::Kind::line);
    EXPECT_EQ(loose.assignXmlTagName(), Status::NotSupported);
    EXPECT_EQ(loose.getXmlTag()->getFlag(), 0);
}

// An attribute that is not literal holds a field's long name, and resolveAttributes looks for an
// object showing that field. Two objects show the Name field, and "who" binds to the one placed
// first. "gone" names a field with no object, so it ends with no bound object and literal 1.
TEST_F(XmlTagNamingTest, AttributesBindToTheFirstFieldObjectOrBecomeLiteral)
{
    TestObject* photo = fieldObject(m_photo);
    TestObject* name = fieldObject(m_name);
    fieldObject(m_name);
    RDXmlTag tag;
    const std::pair<const char16_t*, CString> named[] = {{u"who", m_name->getLongName(false)},
        {u"picture", m_photo->getLongName(false)}, {u"gone", CString(u"Orders.Removed")}};
    for (const auto& [attributeName, value] : named) {
        auto* attribute = new RDXmlAttribute;
        attribute->name = attributeName;
        attribute->value = value;
        attribute->literal = 0;
        ASSERT_TRUE(tag.addAttribute(attribute));
    }
    // Keeps the literal value its constructor gives it. Its text equals the long name of a field
    // that has objects, yet it must stay unbound, so matching text alone does not bind.
    auto* literal = new RDXmlAttribute;
    literal->name = u"plain";
    literal->value = m_name->getLongName(false);
    ASSERT_TRUE(tag.addAttribute(literal));

    tag.resolveAttributes(*m_report.definition);
    EXPECT_EQ(tag.getAttribute(0)->boundObject, name);
    EXPECT_EQ(tag.getAttribute(0)->literal, 0);
    EXPECT_EQ(tag.getAttribute(1)->boundObject, photo);
    EXPECT_EQ(tag.getAttribute(2)->boundObject, nullptr);
    EXPECT_EQ(tag.getAttribute(2)->literal, 1);
    EXPECT_EQ(tag.getAttribute(3)->boundObject, nullptr);

    // Once the field object is gone, its attribute turns literal too.
    m_detail->removeObject(photo);
    delete photo;
    tag.resolveAttributes(*m_report.definition);
    EXPECT_EQ(tag.getAttribute(1)->literal, 1);
}

// The record ends after the name, so the read of the next value fails. A caller then gets an error
// status and a null pointer, not a half-filled attribute.
TEST_F(ReportTest, AnAttributeRecordThatCannotBeReadGivesNoAttribute)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [](CSRecordArchive& archive) -> uint32_t {
        if (uint32_t status = archive.beginRecord(RDXmlAttribute::RecordTag, 0x700, 1))
            return status;
        if (uint32_t status = archive.writeString(u"only the name"))
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    // A non-null marker that is never dereferenced. It proves that the function itself writes null
    // on failure.
    RDXmlAttribute* attribute = reinterpret_cast<RDXmlAttribute*>(1);
    EXPECT_NE(RDXmlAttribute::createAttributeFromRecord(*reader, attribute), Status::Ok);
    EXPECT_EQ(attribute, nullptr);
}

} // namespace
