/*
 * Checks the reference counting of CSStatusSink: a new sink counts zero, and the last release
 * deletes it and clears the pointer whose address it was given. WatchedSink reports its own
 * deletion through a bool of the test, since a deleted sink cannot be asked.
 */
#include "foundation/utilities/CSStatusSink.h"

#include <gtest/gtest.h>

namespace {

// A sink that tells when it is deleted.
class WatchedSink : public CSStatusSink {
public:
    explicit WatchedSink(bool& deleted) : m_deleted(deleted) {}

protected:
    ~WatchedSink() override { m_deleted = true; }

private:
    // Written by the destructor, so the bool must outlive the sink.
    bool& m_deleted;
};

TEST(CSStatusSinkTest, TheLastReleaseClearsTheHolderAndDeletes)
{
    bool deleted = false;
    CSStatusSink* holder = new WatchedSink(deleted);
    EXPECT_EQ(holder->getReferenceCount(), 0);
    holder->addRef();
    holder->addRef();
    EXPECT_EQ(holder->getReferenceCount(), 2);

    CSStatusSink* other = holder;
    other->release(&other);
    EXPECT_EQ(other, holder) << "a release that is not the last keeps the holder";
    EXPECT_FALSE(deleted);
    EXPECT_EQ(holder->getReferenceCount(), 1);

    holder->release(&holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_TRUE(deleted);
}

TEST(CSStatusSinkTest, ReleaseWithoutAHolderStillDeletes)
{
    bool deleted = false;
    CSStatusSink* sink = new WatchedSink(deleted);
    sink->addRef();
    sink->release();
    EXPECT_TRUE(deleted);
}

TEST(CSStatusSinkTest, TheBaseReportsDoNothing)
{
    bool deleted = false;
    CSStatusSink* sink = new WatchedSink(deleted);
    sink->addRef();
    sink->statusStart();
    sink->reportProgress(5, 10, 1, 16922);
    sink->resetStatus();
    // The reports must not take a reference, or the release below would not be the last.
    EXPECT_EQ(sink->getReferenceCount(), 1);
    EXPECT_TRUE(sink->IsKindOf(RUNTIME_CLASS(CSObject)));
    sink->release(&sink);
    EXPECT_TRUE(deleted);
}

} // namespace
