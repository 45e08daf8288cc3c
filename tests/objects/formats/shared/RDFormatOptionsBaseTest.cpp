/*
 * Tests the lifetime, option mask and legacy reading of the format base class through a small
 * subclass with two options. A format either deletes itself when its last use is released or, as a
 * design format, waits for its owner to delete it. ReplaceObjectPointer serves both kinds of slot,
 * counted and owned, chosen by its last argument. The mask tests rely on one bit per option that
 * tells whether a format carries it, apart from the option's value.
 */
#include "objects/formats/shared/RDFormatOptionsBase.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// A format of two options at bits 0x1 and 0x2 that counts its deletions.
class TwoOptionFormat : public RDFormatOptionsBase {
public:
    // Both options are carried from the start, so a test that wants one missing has to clear its
    // bit with setSetMask.
    explicit TwoOptionFormat(int* deletions, bool design = false) : m_deletions(deletions)
    {
        m_setMask = 0x3;
        setDeleteWhenUnused(!design);
    }
    // The counter belongs to the fixture and not to the format, so it can still be read once the
    // object is gone.
    ~TwoOptionFormat() override { ++*m_deletions; }

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override
    {
        // The cast is unchecked and holds only because these tests compare a TwoOptionFormat with
        // another one. A mask other than the two single bits reports no difference.
        const auto& that = static_cast<const TwoOptionFormat&>(other);
        return mask == 0x1 ? first != that.first : mask == 0x2 ? second != that.second : false;
    }

    int32_t first = 0;
    int32_t second = 0;

private:
    int* m_deletions;
};

// The order matters, since a test may pass a smaller count to ask about the leading options only.
constexpr uint32_t Masks[] = {0x1, 0x2};

class FormatOptionsBaseTest : public ReportTest {
protected:
    int m_deletions = 0;
};

TEST_F(FormatOptionsBaseTest, InstancesGoWithTheirLastUseAndDesignFormatsStay)
{
    auto* instance = new TwoOptionFormat(&m_deletions);
    EXPECT_EQ(instance->getUseCount(), 0);
    EXPECT_EQ(instance->addUse(), 1);
    EXPECT_EQ(instance->addUse(), 2);
    EXPECT_EQ(instance->releaseUse(), 1);
    EXPECT_EQ(m_deletions, 0);
    // The last release deletes the object, so the pointer must not be used after this line; only
    // the returned count and the fixture's counter are.
    EXPECT_EQ(instance->releaseUse(), 0);
    EXPECT_EQ(m_deletions, 1);

    auto* design = new TwoOptionFormat(&m_deletions, true);
    design->addUse();
    // The same steps that ended the instance above leave this one alive at zero uses, so it needs
    // the explicit delete that follows.
    EXPECT_EQ(design->releaseUse(), 0);
    EXPECT_EQ(m_deletions, 1);
    EXPECT_EQ(DeleteOwnedFormat(design), Status::Ok);
    EXPECT_EQ(m_deletions, 2);
}

TEST_F(FormatOptionsBaseTest, ReplacingWithTheSameObjectChangesNothing)
{
    auto* instance = new TwoOptionFormat(&m_deletions);
    TwoOptionFormat* slot = nullptr;
    EXPECT_EQ(ReplaceObjectPointer(slot, instance, 1), Status::Ok);
    EXPECT_EQ(instance->getUseCount(), 1);
    // Storing the pointer the slot already holds must not release it first: its single use would
    // fall to zero and the object would be deleted while being stored.
    EXPECT_EQ(ReplaceObjectPointer(slot, instance, 1), Status::Ok);
    EXPECT_EQ(instance->getUseCount(), 1);
    // A bare nullptr has no pointer type for the template to work with, hence the cast.
    EXPECT_EQ(ReplaceObjectPointer(slot, static_cast<TwoOptionFormat*>(nullptr), 1), Status::Ok);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(m_deletions, 1) << "the counted slot held the last use";
}

TEST_F(FormatOptionsBaseTest, AnOwnedFormatIsDeletedUnlessSomebodyStillUsesIt)
{
    // Not used: the swap deletes it.
    TwoOptionFormat* slot = new TwoOptionFormat(&m_deletions, true);
    auto* next = new TwoOptionFormat(&m_deletions, true);
    EXPECT_EQ(ReplaceObjectPointer(slot, next, 0), Status::Ok);
    EXPECT_EQ(slot, next);
    EXPECT_EQ(m_deletions, 1);
    EXPECT_EQ(next->getUseCount(), 0) << "owned slots take no use";

    // Used by an effective format: it passes to that user, who deletes it.
    next->addUse();
    // The use taken above keeps the object alive. The slot is emptied all the same, so despite the
    // error status the caller no longer owns the format and must not delete it.
    EXPECT_EQ(ReplaceObjectPointer(slot, static_cast<TwoOptionFormat*>(nullptr), 0), Status::NotSupported);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(currentErrorCode(), Status::NotSupported);
    CString reason;
    (void)GetErrorMessage(GetCurrentError(), reason);
    EXPECT_NE(std::u16string(static_cast<const char16_t*>(reason)).find(u"held by 1 user"), std::u16string::npos);
    EXPECT_EQ(m_deletions, 1);
    // The format was built with this flag off; the swap turned it on. Without that, the release
    // below would reach zero and nobody would delete the object.
    EXPECT_TRUE(next->deletesWhenUnused());
    next->releaseUse();
    EXPECT_EQ(m_deletions, 2);
}

// A bit survives only when both formats carry the option and the values are equal. With both masks
// at 0x3 and only the first value different, bit 0x1 is cleared and 0x2 remains.
TEST_F(FormatOptionsBaseTest, IntersectionClearsOnlyOptionsThatDifferOrAreMissing)
{
    struct Case {
        const char* what;
        uint32_t thisMask;
        uint32_t otherMask;
        // The format under test keeps both values at 0, so a 1 here or in the next field means
        // that the option differs.
        int32_t otherFirst;
        int32_t otherSecond;
        uint32_t result;
    };
    const Case cases[] = {
        {"equal", 0x3, 0x3, 0, 0, 0x3},
        {"first differs", 0x3, 0x3, 1, 0, 0x2},
        {"both differ", 0x3, 0x3, 1, 1, 0x0},
        {"other lacks the second", 0x3, 0x1, 0, 0, 0x1},
        {"this lacks the first", 0x2, 0x3, 1, 0, 0x2},
        {"this carries nothing", 0x0, 0x3, 1, 1, 0x0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Objects on the stack must not delete themselves, so both are built as design formats.
        TwoOptionFormat format(&m_deletions, true);
        TwoOptionFormat other(&m_deletions, true);
        format.setSetMask(c.thisMask);
        other.setSetMask(c.otherMask);
        other.first = c.otherFirst;
        other.second = c.otherSecond;
        format.dropDifferentOptions(Masks, 2, other);
        EXPECT_EQ(format.getSetMask(), c.result);
    }
}

// An option counts when the other format carries it and this one either lacks it or holds a
// different value.
TEST_F(FormatOptionsBaseTest, WouldChangeAsksOnlyForOptionsTheOtherCarries)
{
    TwoOptionFormat format(&m_deletions, true);
    TwoOptionFormat other(&m_deletions, true);
    other.second = 5;
    EXPECT_TRUE(format.wouldChangeAnyOption(Masks, 2, other));
    EXPECT_FALSE(format.wouldChangeAnyOption(Masks, 1, other)) << "only the first option is asked";
    EXPECT_FALSE(format.wouldChangeAnyOption(Masks, 0, other));
    other.setSetMask(0);
    EXPECT_FALSE(format.wouldChangeAnyOption(Masks, 2, other)) << "values differ but nothing is carried";
    // The first values are equal on both sides, so the true result below can come only from the
    // bit missing in this format.
    other.setSetMask(0x1);
    format.setSetMask(0x2);
    EXPECT_TRUE(format.wouldChangeAnyOption(Masks, 2, other)) << "this format lacks the first option";
}

TEST_F(FormatOptionsBaseTest, TheLegacyFormNeedsALoadingArchiveAndVersion0x500)
{
    // The version must match exactly: the next lower and the next higher number are both refused.
    for (uint16_t version : {uint16_t(0x500), uint16_t(0x501), uint16_t(0x4FF)}) {
        SCOPED_TRACE(version);
        LegacyBytes bytes([&](CSArchive& archive) { return archive.writeWordSafe(version); });
        RDFormatOptionsBase format;
        const uint32_t expected = version == 0x500 ? Status::Ok : Status::BadVersion;
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return format.serialize(archive); }), expected);
    }
    CSMemFile file;
    CSArchive storing(&file, CArchive::store, 4096);
    RDFormatOptionsBase format;
    EXPECT_EQ(format.serialize(storing), Status::NotSupported);
    // Ends the archive without flushing its buffer into the file, as nothing was meant to be
    // stored.
    storing.Abort();
}

} // namespace
