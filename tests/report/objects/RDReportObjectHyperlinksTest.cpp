/*
 * Covers an object's hyperlink, whose parts lie in several places: kind, text and formula in the
 * object format, and the target inside a report in a bookmark. Setting or classifying the kind
 * also keeps the definition's list of hyperlinked objects up to date and creates or drops the
 * bookmark. Bookmark texts are kept as given and compiled into formulas when they look like one,
 * with FormulaServicesDouble deciding what compiles. The last tests write a bookmark to a record
 * and walk the fields its formulas use.
 */
#include "report/objects/RDReportObject.h"

#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDSection.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>

using namespace reporttest;

namespace {

// A field object of a test: it shows a field.
class FieldDouble : public BoxDouble {
public:
    using BoxDouble::BoxDouble;
    uint16_t getObjectTypeCode() const override { return 8; }
    // Has to be overridden along with the type code, because the class derives from a box double.
    bool isBoxObject() const override { return false; }
    bool isFieldObject() const override { return true; }
    // May answer null, which the classification cases use for an object that shows no field.
    RDFieldDefinitionInterface* getFieldDefinition() const override { return field; }
    RDFieldDefinitionInterface* field = nullptr;
};

class HyperlinkTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
        m_region = m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType);
    }

    // Creates an object of the given kind in the detail section and adds it there, which also ties
    // it to the report definition whose hyperlink list is checked.
    template <typename Kind> Kind* placed()
    {
        auto* object = new Kind(m_detail);
        m_detail->addObject(object);
        return object;
    }

    static ObjectFormatDouble& formatOf(RDReportObject& object)
    {
        // The cast is unchecked and holds for the doubles, whose design format is an
        // ObjectFormatDouble.
        return *static_cast<ObjectFormatDouble*>(object.getDesignObjectFormat());
    }

    bool isListed(RDReportObject* object) const
    {
        // The list answers an index, so 0 is a hit and a negative value means absent.
        return m_report.definition->getHyperlinkedObjects().find(object) >= 0;
    }

    // Declared before the report, so the formula service is in place when the report is built and
    // is destroyed after it.
    FormulaServicesDouble m_formulas;
    TestReport m_report;
    RDSection* m_detail = nullptr;
    RDFieldDefinition* m_region = nullptr;
};

TEST_F(HyperlinkTest, AnUndefinedHyperlinkIsClassifiedByItsTextOrBookmark)
{
    struct Bookmark {
        const char16_t* uri;
        const char16_t* name;
        const char16_t* context;
    };
    struct Case {
        const char* what;
        uint32_t stored;
        const char16_t* text;
        const char16_t* formula;
        bool onStringField;
        const Bookmark* bookmark;
        uint32_t expected;
    };
    const Bookmark uri{u"r.rpt", u"", u""};
    const Bookmark context{u"", u"", u"{T.F}"};
    const Bookmark nameOnly{u"", u"Chart1", u""};
    const Bookmark empty{u"", u"", u""};
    const Case cases[] = {
        {"web prefix as stored", 6, u"http://example.org", nullptr, false, nullptr, 0},
        {"e-mail prefix", 6, u"mailto:a@b.c", nullptr, false, nullptr, 1},
        {"web prefix in capitals", 6, u"HTTP://example.org", nullptr, false, nullptr, 2},
        {"any other text", 6, u"report.html", nullptr, false, nullptr, 2},
        {"a kind already set stays", 2, u"mailto:a@b.c", nullptr, false, nullptr, 2},
        {"no text and no bookmark", 6, u"", nullptr, false, nullptr, 6},
        {"bookmark with a URI", 6, u"", nullptr, false, &uri, 8},
        {"bookmark with a data context", 6, u"", nullptr, false, &context, 8},
        {"bookmark with an object name only", 6, u"", nullptr, false, &nameOnly, 7},
        {"empty bookmark", 6, u"", nullptr, false, &empty, 6},
        {"quoted e-mail prefix and the field", 6, u"", u"\"mailto:\" + {Customer.Region}", true, nullptr, 5},
        {"other quoted text and the field", 6, u"", u"\"http://x/\" + {Customer.Region}", true, nullptr, 4},
        {"formula not ending with the field", 6, u"", u"{Customer.Region} + \"x\"", true, nullptr, 0},
        {"formula on an object without field", 6, u"", u"\"mailto:\" + {Customer.Region}", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto* object = placed<FieldDouble>();
        object->field = c.onStringField ? m_region : nullptr;
        ObjectFormatDouble& format = formatOf(*object);
        // Written straight into the format, since setHyperlinkKind would already list the object
        // and create a bookmark before the classification runs.
        format.kind = c.stored;
        format.text = c.text;
        if (c.formula)
            format.setHyperlinkConditionFormula([&] {
                RDFieldDefinitionInterface* formula = m_report.addFormula(u"", c.formula);
                // The use is counted by hand, because the formula goes directly into the format
                // double and not through setHyperlinkText.
                formula->addUse();
                return formula;
            }());
        if (c.bookmark) {
            auto* bookmark = new RDReportPartBookmark(m_report.definition, object);
            bookmark->setReportURI(c.bookmark->uri);
            bookmark->setReportObjectName(c.bookmark->name);
            bookmark->setDataContext(c.bookmark->context);
            object->setReportPartBookmark(bookmark);
        }
        object->classifyHyperlink();
        EXPECT_EQ(object->getHyperlinkKind(), c.expected) << c.what;
        // Classification has to keep the list in step: the object is in it exactly when its kind
        // is no longer 6.
        EXPECT_EQ(isListed(object), c.expected != 6) << c.what;
    }
}

TEST_F(HyperlinkTest, KindsLeadingIntoAReportKeepABookmarkAndOthersDropIt)
{
    auto* object = placed<BoxDouble>();
    // One object runs through all the kinds, so changes in both directions are met: 8 to 9 must
    // drop the bookmark and 9 to 10 must make one again. Kind 6 comes after listed kinds and has
    // to take the object off the list.
    for (uint32_t kind = 0; kind <= 12; ++kind) {
        ASSERT_EQ(object->setHyperlinkKind(kind), Status::Ok) << kind;
        EXPECT_EQ(object->getHyperlinkKind(), kind);
        bool needsBookmark = kind == 7 || kind == 8 || kind == 10 || kind == 11 || kind == 12;
        EXPECT_EQ(object->getReportPartBookmark() != nullptr, needsBookmark) << kind;
        EXPECT_EQ(isListed(object), kind != 6) << kind;
    }
    // The same kind again changes nothing.
    RDReportPartBookmark* bookmark = object->getReportPartBookmark();
    // The loop ended at 12. Repeating that kind must keep the very same bookmark, or the target
    // stored in it would be lost.
    ASSERT_EQ(object->setHyperlinkKind(12), Status::Ok);
    EXPECT_EQ(object->getReportPartBookmark(), bookmark);
    // The section has to let go of the object before it is deleted here, or it would keep a
    // pointer to freed memory.
    m_detail->removeObject(object);
    delete object;
    EXPECT_FALSE(isListed(object));
}

TEST_F(HyperlinkTest, TheTextIsSetAsPlainTextOrThroughOneFormula)
{
    auto* object = placed<BoxDouble>();
    ASSERT_TRUE(object->setHyperlinkText(u"http://a", false));
    CString text;
    // Starts as true, so the check below shows that the getter writes the flag for plain text too.
    bool isFormula = true;
    object->getHyperlinkText(text, isFormula);
    EXPECT_EQ(text, CString(u"http://a"));
    EXPECT_FALSE(isFormula);
    EXPECT_TRUE(object->hasHyperlinkText());

    ASSERT_TRUE(object->setHyperlinkText(u"\"mailto:\" + {Customer.Region}", true));
    RDFieldDefinitionInterface* formula = formatOf(*object).formula;
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getName(), CString(u"???"));
    object->getHyperlinkText(text, isFormula);
    EXPECT_TRUE(isFormula);
    EXPECT_EQ(text, CString(u"\"mailto:\" + {Customer.Region}"));
    ASSERT_TRUE(object->setHyperlinkText(u"\"x\"", true));
    // A second formula text goes into the existing formula object; a new one per change would
    // leave the pointer different here.
    EXPECT_EQ(formatOf(*object).formula, formula);
}

TEST_F(HyperlinkTest, BookmarkTextsBecomeFormulasOnlyWhenTheyLookLikeOneAndCompile)
{
    struct Case {
        const char16_t* text;
        bool formulaText;
        bool compiles;
    };
    // Which texts compile is the formula service's answer, in both syntaxes.
    for (const char16_t* failing : {u"{@missing}", u"@f", u"!f"})
        m_formulas.failsToCompile(failing, 28930);
    // The first character decides whether a text looks like a formula: a quote, a brace or one of
    // @ ! # ? %. A letter or digit does not, so "7Up" stays plain. Compiling is a second
    // condition, which is why "@f" counts as formula text but yields no formula.
    const Case cases[] = {
        {u"", false, false},
        {u"Chart1", false, false},
        {u"7Up", false, false},
        {u"'Chart1'", true, true},
        {u"\"Chart1\"", true, true},
        {u"{@missing}", true, false},
        {u"@f", true, false},
        {u"!f", true, false},
        {u"#f", true, true},
        {u"?f", true, true},
        {u"%f", true, true},
    };
    auto* object = placed<BoxDouble>();
    for (const Case& c : cases) {
        EXPECT_EQ(RDReportPartBookmark::isFormulaText(c.text), c.formulaText) << CString(c.text).ToUtf8();
        RDReportPartBookmark bookmark(m_report.definition, object);
        bookmark.setReportObjectName(c.text);
        // The text is kept in each case, even when it looks like a formula and fails to compile.
        EXPECT_EQ(bookmark.getReportObjectName(), CString(c.text));
        EXPECT_EQ(bookmark.getReportObjectNameFormula() != nullptr, c.compiles) << CString(c.text).ToUtf8();
    }
    RDReportPartBookmark bookmark(m_report.definition, object);
    bookmark.setReportURI(u"'a.rpt'");
    RDFieldDefinitionInterface* first = bookmark.getReportURIFormula();
    ASSERT_NE(first, nullptr);
    bookmark.setReportURI(u"'a.rpt'");
    // Setting an equal text again must not build a new formula, so pointers to the first one stay
    // good.
    EXPECT_EQ(bookmark.getReportURIFormula(), first);
    CString text;
    bool isFormula = false;
    bookmark.getReportURIText(text, isFormula);
    EXPECT_TRUE(isFormula);
    EXPECT_EQ(text, CString(u"'a.rpt'"));
    RDReportPartBookmark copy(bookmark);
    ASSERT_NE(copy.getReportURIFormula(), nullptr);
    // The copy has a formula of its own, so changing or destroying one bookmark does not touch the
    // other's.
    EXPECT_NE(copy.getReportURIFormula(), first);
    bookmark.setReportURI(u"plain.rpt");
    // A plain text replaces the formula as well; a stale one would otherwise still answer for the
    // URI.
    EXPECT_EQ(bookmark.getReportURIFormula(), nullptr);
}

TEST_F(HyperlinkTest, AnAbsoluteLinkWithoutUriCountsAsNoBookmarkAndIsWrittenEmpty)
{
    auto* object = placed<BoxDouble>();
    ASSERT_EQ(object->setHyperlinkKind(RDHyperlinkReportObjectAbsolute), Status::Ok);
    object->getReportPartBookmark()->setReportObjectName(u"Chart1");
    // The bookmark exists and has an object name, but an absolute link needs a URI to lead
    // anywhere, so it counts as missing until one is set.
    EXPECT_FALSE(object->hasReportPartBookmark());
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        // Something is still written for the unusable bookmark: the record reads back with status
        // Ok and a null bookmark, so a reader has to expect null on success.
        return RDReportPartBookmark::writeBookmarkRecord(archive, object->getReportPartBookmark());
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    RDReportPartBookmark* read = nullptr;
    ASSERT_EQ(RDReportPartBookmark::readBookmarkRecord(*reader, read, nullptr, nullptr), Status::Ok);
    EXPECT_EQ(read, nullptr);
    object->getReportPartBookmark()->setReportURI(u"r.rpt");
    EXPECT_TRUE(object->hasReportPartBookmark());
}

} // namespace

namespace {

TEST_F(HyperlinkTest, TheBookmarksFormulasAreWalkedWithTheObjectsFormulaFields)
{
    FormulaCompilation compiled;
    compiled.fields = {m_region};
    // Has to come before setDataContext, which compiles the text at once and takes the field list
    // from this answer.
    m_formulas.compilesTo(u"{Customer.Region}", compiled);
    auto* object = placed<BoxDouble>();
    ASSERT_EQ(object->setHyperlinkKind(RDHyperlinkReportObject), Status::Ok);
    object->getReportPartBookmark()->setDataContext(u"{Customer.Region}");
    RDFieldDefinitionInterface* formula = object->getReportPartBookmark()->getDataContextFormula();
    ASSERT_NE(formula, nullptr);
    struct Collected : RDFieldReferenceVisitor {
        std::vector<RDFieldDefinitionInterface*> fields;
        void visitField(RDFieldDefinitionInterface* field) override { fields.push_back(field); }
    } collected;
    object->collectFormulaFields(collected, false, true, true);
    // The order matters: the bookmark's formula comes first, then the field that its text refers
    // to.
    EXPECT_EQ(collected.fields, (std::vector<RDFieldDefinitionInterface*>{formula, m_region}));
    // The flags pass through: without format formulas nothing is walked.
    Collected none;
    object->collectFormulaFields(none, false, true, false);
    EXPECT_TRUE(none.fields.empty());
    // Only formulas evaluated while printing count as formula fields.
    EXPECT_FALSE(object->hasFormulaFields());
}

} // namespace
