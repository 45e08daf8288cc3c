// The connection texts of data-shape commands, as a table of texts: the
// provider key found ignoring case, blanks and quoted values, and a text
// already for the data-shape provider left as it is.
#include "database/devenv/DBDataShapeText.h"

#include <gtest/gtest.h>

namespace {

// Blanks and tabs in front are skipped and case is ignored. The keyword alone is enough here,
// whereas IsDesignerCommandText takes a lone "shape" for a table name.
TEST(DataShapeText, ACommandIsADataShapeCommandByItsFirstWord)
{
    struct Case {
        const char16_t* command;
        bool shape;
    };
    const Case cases[] = {
        {u"SHAPE {SELECT * FROM orders} APPEND ({SELECT * FROM lines} RELATE id TO order_id)", true},
        {u"  \tshape {select 1}", true},
        {u"Shape", true},
        {u"SELECT shape FROM figures", false},
        {u"shap", false},
        {u"", false},
    };
    for (const Case& item : cases)
        EXPECT_EQ(IsDataShapeCommand(item.command), item.shape) << CString(item.command).ToUtf8();
}

TEST(DataShapeText, TheConnectionTextGoesThroughTheDataShapeProvider)
{
    struct Case {
        const char16_t* given;
        const char16_t* shaped;
    };
    // The new provider goes in front and "Data " is inserted before the old key, so " provider =
    // SQLOLEDB" becomes " Data provider = SQLOLEDB" with its blanks and case kept. An existing
    // Data Provider is not renamed again, and a ";" within quotes starts no new entry.
    // "msdatashape.1" counts as the data-shape provider, but "MSDataShap", one letter short, is an
    // ordinary provider and gets wrapped.
    const Case cases[] = {
        {u"Provider=SQLOLEDB;Data Source=x", u"Provider=MSDataShape;Data Provider=SQLOLEDB;Data Source=x"},
        {u"Data Source=x;Provider=SQLOLEDB", u"Provider=MSDataShape;Data Source=x;Data Provider=SQLOLEDB"},
        {u"Data Source=x; provider = SQLOLEDB", u"Provider=MSDataShape;Data Source=x; Data provider = SQLOLEDB"},
        {u"Data Source=x", u"Provider=MSDataShape;Data Source=x"},
        {u"", u"Provider=MSDataShape;"},
        {u"Data Provider=SQLOLEDB;Data Source=x", u"Provider=MSDataShape;Data Provider=SQLOLEDB;Data Source=x"},
        {u"Password=\"a;Provider=b\";Provider=SQLOLEDB",
            u"Provider=MSDataShape;Password=\"a;Provider=b\";Data Provider=SQLOLEDB"},
        {u"Provider=MSDataShape;Data Provider=SQLOLEDB", u"Provider=MSDataShape;Data Provider=SQLOLEDB"},
        {u"provider = msdatashape.1;Data Provider=SQLOLEDB", u"provider = msdatashape.1;Data Provider=SQLOLEDB"},
        {u"Provider=MSDataShap;Data Source=x", u"Provider=MSDataShape;Data Provider=MSDataShap;Data Source=x"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(DataShapeConnectionText(item.given), CString(item.shaped)) << CString(item.given).ToUtf8();
}

} // namespace
