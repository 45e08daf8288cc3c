/*
 * Carries a label's format from one report object to another and checks what the holder and its
 * map own. captureLabelFormat reads the format off an existing label into a new VSumLabelFormat,
 * which the caller owns, and applyTo puts it on a second label. The map deletes the formats it
 * keeps, and a format holds one counted use of its text definition.
 */
#include "analysis/crosstab/VSumLabelFormat.h"

#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextDefinition.h"
#include "report/objects/RDReportObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A label with formats of its own, standing in no section.
class FormattedLabel : public RDReportObject {
public:
    FormattedLabel(const RDReportObjectFormat& format, const RDAdornmentType& border)
        : RDReportObject(static_cast<RDSection*>(nullptr), &format, &border)
    {
    }
};

int32_t alignmentOf(const RDReportObject& object)
{
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
    // The cast gives null both for a null format and for one of another type, so -1 covers either.
    return format ? format->getHorAlignment() : -1;
}

TEST(VSumLabelFormatTest, ACapturedFormatGoesToTheNewLabel)
{
    RDReportObjectFormat rightAligned;
    rightAligned.setHorAlignment(3);
    const RDAdornmentType border;
    const FormattedLabel before(rightAligned, border);

    VSumLabelFormat* captured = nullptr;
    ASSERT_EQ(VSumLabelFormat::captureLabelFormat(before, captured), Status::Ok);
    // Ownership is taken at once, so that a failing ASSERT further down, which returns from the
    // test, still frees the format.
    const std::unique_ptr<VSumLabelFormat> owned(captured);
    EXPECT_EQ(captured->getObjectFormat().getHorAlignment(), 3);
    EXPECT_EQ(captured->getTextDefinition(), nullptr);

    const RDReportObjectFormat plain;
    FormattedLabel after(plain, border);
    // The new label must not start at 3, or the check after applyTo would pass even if nothing
    // were applied.
    EXPECT_NE(alignmentOf(after), 3);
    ASSERT_EQ(captured->applyTo(after), Status::Ok);
    EXPECT_EQ(alignmentOf(after), 3);
}

TEST(VSumLabelFormatTest, TheMapKeepsOneFormatAKeyAndOwnsThem)
{
    VSumLabelFormatMap map;
    auto* first = new VSumLabelFormat;
    auto* second = new VSumLabelFormat;
    ASSERT_TRUE(map.keep(u"pSum of Amount", first));
    ASSERT_TRUE(map.keep(u"pSum of Amount1", second));
    EXPECT_EQ(map.find(u"pSum of Amount"), first);
    EXPECT_EQ(map.find(u"pSum of Amount1"), second);
    EXPECT_EQ(map.find(u"psum of amount"), nullptr);
    // A second format under a key replaces (and deletes) the first; the
    // sanitizers see a leak or a double delete.
    auto* replacement = new VSumLabelFormat;
    ASSERT_TRUE(map.keep(u"pSum of Amount", replacement));
    EXPECT_EQ(map.find(u"pSum of Amount"), replacement);
    // From here on only keys are used, since the raw pointers now refer to deleted formats.
    map.deleteAll();
    EXPECT_EQ(map.find(u"pSum of Amount1"), nullptr);
}

} // namespace

namespace {

TEST(VSumLabelFormatTest, SettingTheHeldTextDefinitionAgainKeepsItsUseCountAndAnotherTakesTheUse)
{
    auto* first = new RDTextDefinition;
    auto* second = new RDTextDefinition;
    // The test keeps a use of each definition for itself, so a count reads 2 while the format
    // holds one, and both definitions outlive the format.
    first->addUse();
    second->addUse();
    {
        VSumLabelFormat format;
        ASSERT_EQ(format.setTextDefinition(first), Status::Ok);
        EXPECT_EQ(first->getUseCount(), 2);
        ASSERT_EQ(format.setTextDefinition(first), Status::Ok);
        EXPECT_EQ(first->getUseCount(), 2);
        ASSERT_EQ(format.setTextDefinition(second), Status::Ok);
        EXPECT_EQ(first->getUseCount(), 1);
        EXPECT_EQ(second->getUseCount(), 2);
        EXPECT_EQ(format.getTextDefinition(), second);
    }
    // The holder let go of its use when it went.
    EXPECT_EQ(second->getUseCount(), 1);
    EXPECT_EQ(first->release(), 0);
    EXPECT_EQ(second->release(), 0);
}

} // namespace
