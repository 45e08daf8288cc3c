// A field definition made for reading is handed over only when the read
// succeeds; a read that fails or throws leaves nothing made behind.
#include "fields/definitions/RDFieldDefinition.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// Counts the live instances, so that a leak or a double deletion shows.
struct CountedField {
    CountedField() { ++live; }
    ~CountedField() { --live; }
    CountedField(const CountedField&) = delete;
    CountedField& operator=(const CountedField&) = delete;

    int value = 0;
    static inline int live = 0;
};

class ReadNewFieldDefinitionTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(CountedField::live, 0); }
};

TEST_F(ReadNewFieldDefinitionTest, AReadThatSucceedsHandsTheFieldOver)
{
    CountedField* field = nullptr;
    EXPECT_EQ(ReadNewFieldDefinition(field, [](CountedField& made) {
        made.value = 7;
        return uint32_t{0};
    }),
        0u);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value, 7);
    EXPECT_EQ(CountedField::live, 1);
    delete field;
}

TEST_F(ReadNewFieldDefinitionTest, AReadThatFailsDeletesTheFieldAndGivesItsStatus)
{
    CountedField* field = reinterpret_cast<CountedField*>(&field);
    EXPECT_EQ(ReadNewFieldDefinition(field, [](CountedField&) { return Status::DosError; }), Status::DosError);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(CountedField::live, 0);
}

TEST_F(ReadNewFieldDefinitionTest, AReadThatThrowsDeletesTheFieldAndLeavesNoneHandedOver)
{
    CountedField* field = reinterpret_cast<CountedField*>(&field);
    int livingDuringTheRead = 0;
    EXPECT_THROW((void)ReadNewFieldDefinition(field, [&](CountedField&) -> uint32_t {
        livingDuringTheRead = CountedField::live;
        throw std::bad_alloc();
    }),
        std::bad_alloc);
    EXPECT_EQ(livingDuringTheRead, 1);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(CountedField::live, 0);
}

} // namespace
