/*
 * Checks the field objects behind the property pages without opening a window. Each test fills a
 * CSSummaryInfo, reads it into a StatisticsFields or SummaryFields object and compares the texts;
 * the last one goes the other way with writeTo and reads the result back.
 */
#include "widgets/docprops/DocPropertiesFields.h"

#include "foundation/document/CSDoc.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/kernel/CurrentUser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string docFieldsText(const CString& text)
{
    return std::u16string(text.GetString());
}

TEST(DocPropertiesFields, ASaveCountsTheRevisionAndNamesTheUserWhoSaved)
{
    struct Case {
        const char16_t* revision;
        const char16_t* next;
    };
    // A number goes up by one, 7 to 8. An empty text or one that is no number counts as 0, so the
    // first save gives 1.
    for (const Case& c : {Case{u"7", u"8"}, Case{u"", u"1"}, Case{u"x", u"1"}}) {
        CSSummaryInfo summary;
        // A different author shows that the last-saved name comes from the current user and not
        // from this property.
        ASSERT_TRUE(summary.setAuthor(CString(u"Somebody Else")));
        ASSERT_TRUE(summary.setWideText(SummaryProperty::RevisionNumber, CString(c.revision)));
        summary.stampForSave();
        StatisticsFields fields;
        fields.readFrom(summary);
        EXPECT_EQ(docFieldsText(fields.m_revision), std::u16string(c.next)) << CString(c.revision).ToUtf8();
        EXPECT_EQ(docFieldsText(fields.m_lastSavedBy), CurrentUserName());
        EXPECT_FALSE(fields.m_lastSaved.IsEmpty());
    }
}

TEST(DocPropertiesFields, NoCreationTimeShowsNoEditingTime)
{
    CSSummaryInfo summary;
    StatisticsFields fields;
    fields.readFrom(summary);
    EXPECT_TRUE(fields.m_created.IsEmpty());
    EXPECT_TRUE(fields.m_editingTime.IsEmpty());
    EXPECT_TRUE(fields.m_lastPrinted.IsEmpty());

    ASSERT_TRUE(summary.recordCreateDate());
    // Reads into the same object again, so values left from the first read have to be replaced.
    fields.readFrom(summary);
    EXPECT_FALSE(fields.m_created.IsEmpty());
    // Compared with the summary's own text, since the value depends on the clock.
    EXPECT_EQ(fields.m_editingTime, summary.getEditingTimeText());
    EXPECT_EQ(getTimeText(summary, SummaryProperty::CreateTime), fields.m_created);
}

TEST(DocPropertiesFields, AnAnsiCommentIsShownConverted)
{
    CSSummaryInfo summary;
    // The code page is set before the text it applies to. In 1252 the last letter is the single
    // byte 0xE9, so the text comes back right only if reading uses the same page.
    ASSERT_TRUE(summary.setCount(SummaryProperty::CodePage, 1252));
    ASSERT_TRUE(summary.setText(SummaryProperty::Comments, CString(u"caf\u00e9")));
    CSDoc document;
    SummaryFields fields;
    fields.readFrom(summary, document);
    EXPECT_EQ(docFieldsText(fields.m_comments), u"caf\u00e9");
}

TEST(DocPropertiesFields, WritingBackSetsTheSixTextsAndTheSwitch)
{
    CSSummaryInfo summary;
    CSDoc document;
    SummaryFields fields;
    // Each field gets a different text, so two fields swapped on the way would change the joined
    // result "AKSCTTi".
    fields.m_author = CString(u"A");
    fields.m_keywords = CString(u"K");
    fields.m_subject = CString(u"S");
    fields.m_comments = CString(u"C");
    fields.m_template = CString(u"T");
    fields.m_title = CString(u"Ti");
    fields.m_savePreview = 1;
    ASSERT_TRUE(fields.writeTo(summary, document));
    // A second object makes sure that the values come from the summary and the document, not from
    // the fields just written.
    SummaryFields read;
    read.readFrom(summary, document);
    EXPECT_EQ(docFieldsText(read.m_author + read.m_keywords + read.m_subject + read.m_comments + read.m_template
                  + read.m_title),
        u"AKSCTTi");
    EXPECT_EQ(read.m_savePreview, 1);
}

} // namespace
