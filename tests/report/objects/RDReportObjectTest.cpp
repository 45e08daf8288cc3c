/*
 * Exercises what a report object derives from its kind, its section and its formats: type names
 * and generated names, instance values over design values, editing rights, the layout fields and
 * the corner marks. One test class answers the kind questions from a table row, so a kind can be
 * tried without its real class, and boxes serve where the kind matters little. Objects go into one
 * detail section whose instance mode and locks affect them all, so tests that change these put
 * them back. The naming convention is kept for the whole process and has to be forgotten before a
 * new setting is seen.
 */
#include "report/objects/RDReportObject.h"

#include "foundation/drawing/CSPort.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/registry/Registry.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDSection.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>

using namespace reporttest;

namespace {

// An object answering the kind tests of one row of the kind table.
struct KindAnswers {
    // The type code and the flags below are independent, and setting one does not set another. A
    // row has to give each answer its kind needs.
    uint16_t typeCode = 1;
    bool text = false;
    bool embeddedFields = false;
    bool field = false;
    bool fieldInCrossTab = false;
    bool textInCrossTab = false;
    bool fieldHeading = false;
    bool subreport = false;
    bool crossTab = false;
    bool olap = false;
    bool ole = false;
    bool chart = false;
    bool map = false;
    bool line = false;
    bool box = false;
    bool inHeading = false;
    // No override returns this value. The table test uses it to choose a field definition: 11
    // gives the string field, 14 the blob field, and everything else, -1 included, the field of
    // value type 17.
    int32_t fieldType = -1;
};

class KindObject : public RDReportObject {
public:
    // The row is copied, so a temporary may be passed. While the base constructor runs, these
    // overrides are not yet in effect, so anything the base asks there gets the base's own
    // answers.
    KindObject(RDSection* section, const KindAnswers& answers) : RDReportObject(section), m_answers(answers) {}

    uint16_t getObjectTypeCode() const override { return m_answers.typeCode; }
    bool isTextObject() const override { return m_answers.text; }
    bool hasEmbeddedFields() const override { return m_answers.embeddedFields; }
    bool isFieldObject() const override { return m_answers.field; }
    bool isFieldObjectInCrossTab() const override { return m_answers.fieldInCrossTab; }
    bool isTextObjectInCrossTab() const override { return m_answers.textInCrossTab; }
    bool isFieldHeadingObject() const override { return m_answers.fieldHeading; }
    bool isSubreportObject() const override { return m_answers.subreport; }
    bool isCrossTabObject() const override { return m_answers.crossTab; }
    bool isOlapGridObject() const override { return m_answers.olap; }
    bool isOleObject() const override { return m_answers.ole; }
    bool isChartObject() const override { return m_answers.chart; }
    bool isMapObject() const override { return m_answers.map; }
    bool isLineObject() const override { return m_answers.line; }
    bool isBoxObject() const override { return m_answers.box; }
    bool isInGridSectionHeading() const override { return m_answers.inHeading; }
    RDFieldDefinitionInterface* getFieldDefinition() const override { return m_field; }

    // The pointer is only kept, not deleted here, so the definition must outlive its use by this
    // object. Until the first call the object answers null.
    void setField(RDFieldDefinitionInterface* field) { m_field = field; }

private:
    KindAnswers m_answers;
    RDFieldDefinitionInterface* m_field = nullptr;
};

class ReportObjectTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    // Without a section the object goes into the detail section. The returned pointer is for use
    // only; a test that deletes the object has to take it out of the section first.
    KindObject* placeKind(const KindAnswers& answers, RDSection* section = nullptr)
    {
        RDSection* into = section ? section : m_detail;
        auto* object = new KindObject(into, answers);
        into->addObject(object);
        return object;
    }

    BoxDouble* placeBox(const RECT& bounds)
    {
        auto* box = new BoxDouble(m_detail);
        box->setBounds(bounds);
        m_detail->addObject(box);
        return box;
    }

    // The cast is unchecked and the pointer is dereferenced, so the object must have a design
    // format made by the doubles. An object built without a container has none and must not be
    // passed.
    static ObjectFormatDouble& formatOf(RDReportObject& object)
    {
        return *static_cast<ObjectFormatDouble*>(object.getDesignObjectFormat());
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
};

// Starts from the default row, in which every kind test answers no, and lets the optional function
// change single answers. Without a function only the type code is set.
KindAnswers kind(uint16_t typeCode, std::function<void(KindAnswers&)> more = nullptr)
{
    KindAnswers answers;
    answers.typeCode = typeCode;
    if (more)
        more(answers);
    return answers;
}

TEST_F(ReportObjectTest, TheKindTableGivesOrderBaseNameKeyAndTypeNames)
{
    struct Case {
        const char* what;
        KindAnswers answers;
        int32_t kindOrder;
        const char16_t* baseName;
        uint16_t nameKey;
        const char16_t* displayName;
        const char16_t* formattedName;
    };
    // Order, base name and key follow the type code, while the two type names follow the kind
    // tests. The blob row shows it: code 9 with all tests false still gives 41, Field and key 1,
    // but its type names are those of an unknown object. Text is refined by further answers:
    // embedded fields turn 27 into 28, and a place in a grid heading empties the base name.
    const Case cases[] = {
        {"base", kind(1), 0, u"", 0, u"ReportObject", u"UnknownObject"},
        {"subreport", kind(2, [](KindAnswers& a) { a.subreport = true; }), 42, u"Subreport", 5, u"Subreport",
            u"FormattedSubreport"},
        {"OLAP grid", kind(3, [](KindAnswers& a) { a.olap = true; }), 38, u"OlapGrid", 10, u"Olap", u"FormattedGrid"},
        {"chart", kind(4, [](KindAnswers& a) { a.chart = true; }), 40, u"Graph", 7, u"Chart", u"FormattedPicture"},
        {"map", kind(5, [](KindAnswers& a) { a.map = true; }), 78, u"Map", 9, u"Map", u"FormattedPicture"},
        {"box", kind(6, [](KindAnswers& a) { a.box = true; }), 44, u"Box", 4, u"Box", u"UnknownObject"},
        {"line", kind(7, [](KindAnswers& a) { a.line = true; }), 43, u"Line", 3, u"Line", u"UnknownObject"},
        {"string field", kind(8, [](KindAnswers& a) { a.field = true; a.fieldType = 11; }), 26, u"Field", 0,
            u"Field", u"FormattedField"},
        {"blob field", kind(9, [](KindAnswers& a) { a.field = false; }), 41, u"Field", 1, u"ReportObject",
            u"UnknownObject"},
        {"picture", kind(10, [](KindAnswers& a) { a.ole = true; }), 45, u"Picture", 6, u"OLE", u"FormattedPicture"},
        {"field in cross-tab", kind(11, [](KindAnswers& a) { a.fieldInCrossTab = true; a.fieldType = 14; }), 26, u"",
            0, u"Field", u"FormattedPicture"},
        {"text", kind(12, [](KindAnswers& a) { a.text = true; }), 27, u"Text", 2, u"Text", u"FormattedText"},
        {"text with fields", kind(12, [](KindAnswers& a) { a.text = true; a.embeddedFields = true; }), 28, u"Text",
            2, u"Text", u"FormattedText"},
        {"text in a grid heading", kind(12, [](KindAnswers& a) { a.text = true; a.inHeading = true; }), 27, u"", 2,
            u"Text", u"FormattedText"},
        {"text in cross-tab", kind(13, [](KindAnswers& a) { a.textInCrossTab = true; }), 27, u"", 2, u"Text",
            u"FormattedText"},
        {"cross-tab", kind(14, [](KindAnswers& a) { a.crossTab = true; }), 38, u"CrossTab", 8, u"Crosstab",
            u"FormattedGrid"},
        {"OLAP heading", kind(15), 84, u"", 0, u"ReportObject", u"UnknownObject"},
        {"field heading", kind(16, [](KindAnswers& a) { a.fieldHeading = true; }), 27, u"Text", 2, u"Text",
            u"FormattedText"},
        {"field of value type 17", kind(8, [](KindAnswers& a) { a.field = true; a.fieldType = 17; }), 26, u"Field",
            0, u"Field", u"UnknownObject"},
        {"another analysis kind", kind(40), 39, u"", 0, u"ReportObject", u"UnknownObject"},
    };
    RDFieldDefinition* strings = m_report.addDatabaseField(u"T", u"S", RDFieldDefinition::StringType);
    RDFieldDefinition* blobs = m_report.addDatabaseField(u"T", u"B", RDFieldDefinition::BlobType);
    RDFieldDefinition* odd = m_report.addDatabaseField(u"T", u"O", 17);
    for (const Case& c : cases) {
        KindObject* object = placeKind(c.answers);
        // The formatted type name of a field depends on its value type: the string field gives
        // FormattedField, the blob field FormattedPicture and value type 17 UnknownObject. The
        // display name stays Field for all three.
        object->setField(c.answers.fieldType == 11 ? strings : c.answers.fieldType == 14 ? blobs : odd);
        CString name;
        EXPECT_EQ(object->getKindOrder(), c.kindOrder) << c.what;
        CSString baseName;
        object->getBaseName(baseName);
        EXPECT_EQ(baseName, CString(c.baseName)) << c.what;
        EXPECT_EQ(object->getNameKind(), c.nameKey) << c.what;
        object->getTypeDisplayName(name);
        EXPECT_EQ(name, CString(c.displayName)) << c.what;
        object->getFormattedTypeName(name);
        EXPECT_EQ(name, CString(c.formattedName)) << c.what;
    }
}

TEST_F(ReportObjectTest, NamesAreGeneratedOnFirstRequestAndKeyedCountersNeverGoBack)
{
    struct Step {
        const char* what;
        uint16_t typeCode;
        int deleteIndex; // a placed object to delete first, or -1
        const char16_t* expected;
    };
    // Line keeps a counter of its own; fields (key 0) search from 1 again.
    const Step steps[] = {
        {"first line", 7, -1, u"Line1"},
        {"second line", 7, -1, u"Line2"},
        {"line after deleting Line1", 7, 0, u"Line3"},
        {"first field", 8, -1, u"Field1"},
        {"second field", 8, -1, u"Field2"},
        {"field after deleting Field1", 8, 3, u"Field1"},
        {"field in a cross-tab", 11, -1, u""},
    };
    std::vector<RDReportObject*> placed;
    for (const Step& step : steps) {
        if (step.deleteIndex >= 0) {
            // A reference into the vector, so the null set after the deletion replaces the stored
            // pointer. The slot itself stays, and the indexes of later steps keep their meaning.
            RDReportObject*& gone = placed[static_cast<size_t>(step.deleteIndex)];
            ASSERT_TRUE(m_detail->removeObject(gone));
            delete gone;
            gone = nullptr;
        }
        // The flags are set to agree with the type code, since the object does not derive one from
        // the other.
        KindObject* object = placeKind(kind(step.typeCode, [&](KindAnswers& a) {
            a.line = step.typeCode == 7;
            a.field = step.typeCode == 8;
            a.fieldInCrossTab = step.typeCode == 11;
        }));
        placed.push_back(object);
        // The name is asked for before the next object is placed, so the numbers follow the order
        // of the steps.
        EXPECT_EQ(object->getName(), CString(step.expected)) << step.what;
    }
}

TEST_F(ReportObjectTest, SetNameGoesThroughTheReportsNamespace)
{
    KindObject* text = placeKind(kind(12, [](KindAnswers& a) { a.text = true; }));
    KindObject* other = placeKind(kind(12, [](KindAnswers& a) { a.text = true; }));
    // Fixes the two numbers the cases rely on; if either name differed, the rows about the own
    // name and the other object's name would test something else.
    ASSERT_EQ(text->getName(), CString(u"Text1"));
    ASSERT_EQ(other->getName(), CString(u"Text2"));
    // Sections and objects share one set of names, so the name of the section has to be refused
    // for an object too.
    CString sectionName = m_detail->getName();
    struct Case {
        const char* what;
        CString name;
        bool accepted;
        const char16_t* after;
    };
    // The rows work on the same object one after another, and only the last changes its name. The
    // own name in another case is accepted but keeps the old spelling, and TEXT2 collides with
    // Text2 because case is ignored.
    const Case cases[] = {
        {"own name in another case", u"text1", true, u"Text1"},
        {"begins with a digit", u"1abc", false, u"Text1"},
        {"holds a hyphen", u"a-b", false, u"Text1"},
        {"another object's name", u"TEXT2", false, u"Text1"},
        {"the section's name", sectionName, false, u"Text1"},
        {"a new name", u"Title_2", true, u"Title_2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text->setName(c.name), c.accepted) << c.what;
        EXPECT_EQ(text->getName(), CString(c.after)) << c.what;
    }
    // Renaming gives up the old name, so it finds nothing any more, and the new one is found in
    // another case as well. The cast brings the object to the base type that the search returns,
    // so that the same addresses are compared.
    EXPECT_EQ(m_report.document->findObject(u"Text1"), nullptr);
    EXPECT_EQ(m_report.document->findObject(u"title_2"), static_cast<CSObjectName*>(text));
}

TEST_F(ReportObjectTest, InstanceValuesOverrideTheDesignOnlyWhileSet)
{
    BoxDouble* box = placeBox(RECT{100, 200, 400, 300});
    // From here on the setters write instance values. The design width stays 400 - 100 = 300 while
    // the effective width becomes 500.
    m_detail->enterInstanceMode();
    box->setWidth(500);
    EXPECT_EQ(box->getDesignWidth(), 300);
    EXPECT_EQ(box->getWidth(), 500);
    EXPECT_EQ(box->getSize().cx, 500);
    // Only the width was set, so the height still comes from the design: 300 - 200 = 100. The
    // corner behaves the same way below, with x overridden and y left at 200.
    EXPECT_EQ(box->getSize().cy, 100);
    box->setLeft(7);
    EXPECT_EQ(box->getTopLeft().x, 7);
    EXPECT_EQ(box->getTopLeft().y, 200);
    ObjectFormatDouble changed;
    changed.kind = 2;
    // In instance mode the format is overridden too: the effective hyperlink kind becomes 2 while
    // the design format keeps 6.
    ASSERT_EQ(box->setObjectFormat(changed), Status::Ok);
    EXPECT_EQ(box->getEffectiveHyperlinkKind(), 2u);
    EXPECT_EQ(box->getHyperlinkKind(), 6u);
    EXPECT_EQ(box->getObjectFormat()->getUseCount(), 1u);
    EXPECT_TRUE(box->hasInstanceValues());
    m_detail->leaveInstanceMode();
    // With the mode left and the values cleared, width, position and hyperlink kind all come from
    // the design again.
    box->clearInstanceValues();
    EXPECT_FALSE(box->hasInstanceValues());
    EXPECT_EQ(box->getWidth(), 300);
    EXPECT_EQ(box->getTopLeft().x, 100);
    EXPECT_EQ(box->getEffectiveHyperlinkKind(), 6u);
}

TEST_F(ReportObjectTest, AnObjectWithoutContainerKeepsDesignValuesAndTheDefaultFormat)
{
    RDReportObject loose;
    EXPECT_EQ(loose.getTopLeft().x, 0);
    EXPECT_EQ(loose.getTopLeft().y, 0);
    EXPECT_EQ(loose.getSection(), nullptr);
    EXPECT_EQ(loose.getDocument(), nullptr);
    // There is no section that could be in instance mode, so the width goes into the design and no
    // instance values arise.
    loose.setWidth(40);
    EXPECT_EQ(loose.getWidth(), 40);
    EXPECT_FALSE(loose.hasInstanceValues());
    // A never-read object answers the process-wide default format.
    EXPECT_NE(loose.getObjectFormat(), nullptr);
    // The effective getter falls back to the shared default, while the design getter tells plainly
    // that the object has no format of its own. Code that wants to change a format must not go by
    // the effective getter alone.
    EXPECT_EQ(loose.getObjectFormat(), RDReportObjectFormatInterface::getProcessDefault());
    EXPECT_EQ(loose.getDesignObjectFormat(), nullptr);
}

TEST_F(ReportObjectTest, RightsFollowTheLocks)
{
    struct Case {
        const char* what;
        // The function may lock the box it is given or the section, area or report around it,
        // which is why some rows ignore the argument.
        std::function<void(BoxDouble&)> lock;
        bool canMove;
        bool canResize;
    };
    // A lock on the box itself, through its repository link or its format, stops resizing but
    // still allows moving. A lock on the section, the area or the whole report stops both.
    const Case cases[] = {
        {"nothing locked", [](BoxDouble&) {}, true, true},
        {"linked to a repository object", [](BoxDouble& b) { b.setRepositoryLocked(true); }, true, false},
        {"resize-locked format", [](BoxDouble& b) { formatOf(b).resizeLocked = true; }, true, false},
        {"read-only section", [this](BoxDouble&) { m_detail->getDesignOptions().readOnly = 1; }, false, false},
        {"read-only area", [this](BoxDouble&) { m_detail->getDesignOptions().areaReadOnly = 1; }, false, false},
        {"locked report", [this](BoxDouble&) { m_report.definition->setReportLocked(true); }, false, false},
    };
    for (const Case& c : cases) {
        BoxDouble* box = placeBox(RECT{0, 0, 10, 10});
        c.lock(*box);
        EXPECT_EQ(box->canMove(), c.canMove) << c.what;
        EXPECT_EQ(box->canResize(), c.canResize) << c.what;
        EXPECT_EQ(box->canMoveHorizontally(), c.canMove) << c.what;
        EXPECT_EQ(box->canResizeHeight(), c.canResize) << c.what;
        // Locks on the box end with the row because each row places a new box. These three would
        // carry over to the next row and hide what its own lock does.
        m_detail->getDesignOptions().readOnly = 0;
        m_detail->getDesignOptions().areaReadOnly = 0;
        m_report.definition->setReportLocked(false);
    }
    // The growing flag of the format is not enough on its own: the same flag is refused for a box
    // and honoured for a text object, so the kind decides as well.
    BoxDouble* growing = placeBox(RECT{0, 0, 10, 10});
    formatOf(*growing).growing = true;
    EXPECT_FALSE(growing->isGrowable());
    KindObject* text = placeKind(kind(12, [](KindAnswers& a) { a.text = true; }));
    formatOf(*text).growing = true;
    EXPECT_TRUE(text->isGrowable());
}

} // namespace

namespace {

// Writes the value, or removes it when given null, and then forgets the answer kept for the
// process. Without that last step the next query would repeat the earlier setting. A failing
// assertion returns from this helper only, and the calling test goes on.
void setNamingConvention(const DWORD* value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Orvanta\\10.5\\Lumora Reports", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    if (value)
        RegSetValueExW(key, u"Use80BaseNamingConvention", 0, REG_DWORD, reinterpret_cast<const BYTE*>(value), 4);
    else
        RegDeleteValueW(key, u"Use80BaseNamingConvention");
    RegCloseKey(key);
    RDReportObject::forgetBaseNamingConvention();
}

TEST_F(ReportObjectTest, TheBaseNamingConventionIsReadOnceFromTheMachineSettings)
{
    const DWORD on = 1;
    const DWORD off = 0;
    setNamingConvention(&on);
    EXPECT_TRUE(RDReportObject::isUse80BaseNamingConvention());
    // Kept for the process: a later change is not seen.
    {
        // The value is written directly here because the helper would also forget the kept answer,
        // and this step has to show that the answer stays true although the setting is now 0.
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Orvanta\\10.5\\Lumora Reports", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
        RegSetValueExW(key, u"Use80BaseNamingConvention", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), 4);
        RegCloseKey(key);
    }
    EXPECT_TRUE(RDReportObject::isUse80BaseNamingConvention());
    setNamingConvention(&off);
    EXPECT_FALSE(RDReportObject::isUse80BaseNamingConvention());
    // An absent value counts as off. As the last change of the test it also leaves the registry
    // without the setting.
    setNamingConvention(nullptr);
    EXPECT_FALSE(RDReportObject::isUse80BaseNamingConvention());
}

TEST_F(ReportObjectTest, TheLayoutTakesANegativeTopOffTheHeight)
{
    struct Case {
        const char* what;
        RECT bounds;
        int32_t top;
        int32_t height;
    };
    // The part above the section is cut off, so the top becomes 0 and the height shrinks by the
    // same amount, but not below 0. With a top of -50 the height of 200 becomes 150; with a top of
    // -300 it would be -100 and becomes 0.
    const Case cases[] = {
        {"inside the section", RECT{10, 20, 110, 220}, 20, 200},
        {"above the section top", RECT{10, -50, 110, 150}, 0, 150},
        {"wholly above", RECT{10, -300, 110, -100}, 0, 0},
    };
    for (const Case& c : cases) {
        BoxDouble* box = placeBox(c.bounds);
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            // writeLayout writes only fields, so the test opens and closes a record around it and
            // finds that record again by its tag.
            if (uint32_t status = archive.beginRecord(kSentinelTag, 0x700, 2))
                return status;
            if (uint32_t status = box->writeLayout(archive))
                return status;
            return archive.endRecord();
        });
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        uint16_t version = 0x700;
        uint32_t length = 0;
        ASSERT_EQ(reader->findRecord(kSentinelTag, version, 0xFFFE, length), Status::Ok);
        // All eight values must be readable, but only the first four are compared: left, top,
        // width and height. Left and width (110 - 10 = 100) are the same in every row.
        int32_t values[8] = {};
        for (int32_t& value : values)
            ASSERT_EQ(reader->readPackedLong(value), Status::Ok) << c.what;
        EXPECT_EQ(values[0], 10) << c.what;
        EXPECT_EQ(values[1], c.top) << c.what;
        EXPECT_EQ(values[2], 100) << c.what;
        EXPECT_EQ(values[3], c.height) << c.what;
    }
}

} // namespace

namespace {

TEST_F(ReportObjectTest, CornerMarksShowOnlyWhereNoBorderLineMeets)
{
    using Side = RDAdornmentTypeInterface::Side;
    struct Case {
        const char* what;
        std::vector<Side> lines;
        bool marks[4]; // top-left, top-right, bottom-left, bottom-right
    };
    // A corner keeps its mark only if neither of the two sides meeting there has a line. A left
    // line therefore clears both left corners and leaves the right ones, while top and bottom
    // lines together already touch all four.
    const Case cases[] = {
        {"no border lines", {}, {true, true, true, true}},
        {"a full border", {Side::Left, Side::Right, Side::Top, Side::Bottom}, {false, false, false, false}},
        {"top and bottom lines", {Side::Top, Side::Bottom}, {false, false, false, false}},
        {"a left line only", {Side::Left}, {false, true, false, true}},
    };
    const COLORREF mark = RGB(255, 0, 0);
    for (const Case& c : cases) {
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(40, 40, 1, 32, nullptr));
        // The bitmap that came with the device context is remembered and selected again at the end
        // of each pass, because a bitmap cannot be deleted while it is still selected, and this
        // one is destroyed at the end of the pass.
        CBitmap* previous = memory.SelectObject(&bitmap);
        // A new bitmap has no defined contents here, so it is painted white first; otherwise a
        // pixel left unmarked could not be told from a mark.
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y)
                memory.SetPixel(x, y, RGB(255, 255, 255));
        BoxDouble* box = placeBox(RECT{0, 0, 300, 300});
        for (Side side : c.lines)
            static_cast<BorderDouble*>(box->getDesignAdornmentType())->lines[side] = 1;
        CSPort port(&memory);
        // The expected corners go through the port's own mapping, so the test holds whatever the
        // scale is. The rectangle is the 300 by 300 box moved to 15, 15, the offset given to the
        // drawing call.
        RECT device = port.mapRect(RECT{15, 15, 315, 315}, true);
        box->drawCornerMarks(port, 15, 15, mark);
        // Three pixels for each corner: the corner itself and the one two steps along each arm, in
        // the order of the marks array. Right and bottom lie just outside the rectangle, hence the
        // - 1: for a right edge of 21 the pixels looked at are 20 and 18.
        const POINT corners[4][3] = {
            {{device.left, device.top}, {device.left + 2, device.top}, {device.left, device.top + 2}},
            {{device.right - 1, device.top}, {device.right - 3, device.top}, {device.right - 1, device.top + 2}},
            {{device.left, device.bottom - 1}, {device.left + 2, device.bottom - 1}, {device.left, device.bottom - 3}},
            {{device.right - 1, device.bottom - 1}, {device.right - 3, device.bottom - 1},
                {device.right - 1, device.bottom - 3}},
        };
        for (int corner = 0; corner < 4; ++corner) {
            // The comparison works both ways: a marked corner needs all three pixels in the mark
            // colour, and an unmarked one must have none of them.
            for (const POINT& pixel : corners[corner])
                EXPECT_EQ(memory.GetPixel(pixel) == mark, c.marks[corner]) << c.what << " corner " << corner;
        }
        // The pixel diagonally inside a corner is never set.
        EXPECT_NE(memory.GetPixel(device.left + 1, device.top + 1), mark) << c.what;
        memory.SelectObject(previous);
    }
    // Without a device nothing is drawn, and nothing fails.
    CSPort none(nullptr);
    placeBox(RECT{0, 0, 10, 10})->drawCornerMarks(none, 0, 0, mark);
}

} // namespace
