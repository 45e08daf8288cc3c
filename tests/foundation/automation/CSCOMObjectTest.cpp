/*
 * Checks how CSCOMObject counts its references and ties a document lock to them. A typical test
 * makes a TestObject on a sub-document, takes references on it, and compares the counts of object,
 * sub-document and top-level document with values read beforehand through referencesOf. Documents
 * are declared before the objects that use them, so they are destroyed after them. Objects whose
 * final release may delete them live on the heap and report their end through a flag outside
 * themselves. The last two tests cover the exception that Serialize raises from a hook's status,
 * and creation of CSAutoObject through its runtime class.
 */
#include "foundation/automation/CSCOMObject.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/automation/AutomationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace automation_test;

class CSCOMObjectTest : public ::testing::Test {
protected:
    // The current error lies outside the fixture, so it is cleared on both sides of a test:
    // nothing is inherited from an earlier test and nothing is left for the next.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    // As a fixture member it is made before SetUp and destroyed after TearDown, so it spans the
    // objects a test body makes.
    TestModule m_module;
};

TEST_F(CSCOMObjectTest, TheCountStartsAtZeroAndTheFirstReferenceMakesItOne)
{
    // A stack object works here because TestObject is not deletable by default: the release that
    // reaches 0 leaves it for the scope to destroy.
    TestObject object;
    EXPECT_EQ(referencesOf(object), 0);
    EXPECT_EQ(object.addRefAndLock(), 1u);
    EXPECT_EQ(object.addRefAndLock(), 2u);
    EXPECT_EQ(object.ExternalRelease(), 1u);
    EXPECT_EQ(object.ExternalRelease(), 0u);
}

TEST_F(CSCOMObjectTest, TheFinalReleaseDeletesOnlyDeletableObjects)
{
    for (const bool deletable : {true, false}) {
        SCOPED_TRACE(deletable ? "deletable" : "not deletable");
        bool destroyed = false;
        // The flag sits on the test's stack, so it can still be read after the object has deleted
        // itself.
        auto* object = new TestObject(nullptr, deletable, &destroyed);
        object->addRefAndLock();
        object->ExternalRelease();
        EXPECT_EQ(destroyed, deletable);
        // When the flag is set the pointer is dangling, so the object may be used only inside this
        // branch.
        if (!destroyed) {
            // It survives its final release and can be referenced again.
            EXPECT_EQ(object->addRefAndLock(), 1u);
            EXPECT_EQ(object->ExternalRelease(), 0u);
            EXPECT_FALSE(destroyed);
            delete object;
        }
    }
}

TEST_F(CSCOMObjectTest, ThreeReferencesOnAnObjectOfASubDocumentHoldOneLockOnItAndOnItsTopLevelDocument)
{
    CSDoc top;
    CSDoc* sub = top.createSubDocument(0);
    ASSERT_NE(sub, nullptr);
    // The baselines are read after the sub-document exists, so references its creation may take
    // are already included.
    const LONG topBefore = referencesOf(top);
    const LONG subBefore = referencesOf(*sub);

    TestObject object(sub);
    // The dispatch part can be handed out only with automation enabled, so this must come before
    // the IDispatch query and getIDispatch.
    object.EnableAutomation();
    void* queried = nullptr;
    // Three different routes take one reference each: the count goes from 0 to 3, while the
    // documents each gain 1 and not 3.
    object.addRefAndLock();
    ASSERT_EQ(object.queryInterfaceAndLock(IID_IDispatch, &queried), S_OK);
    IDispatch* dispatch = object.getIDispatch(TRUE);
    ASSERT_NE(dispatch, nullptr);

    EXPECT_EQ(referencesOf(object), 3);
    EXPECT_TRUE(object.isDocumentLocked());
    EXPECT_EQ(referencesOf(*sub), subBefore + 1);
    EXPECT_EQ(referencesOf(top), topBefore + 1);

    // These two releases go through interface pointers but lower the object's own count, from 3 to
    // 1.
    dispatch->Release();
    static_cast<IUnknown*>(queried)->Release();
    // The lock stays until the final release.
    EXPECT_TRUE(object.isDocumentLocked());
    EXPECT_EQ(referencesOf(*sub), subBefore + 1);
    object.ExternalRelease();

    EXPECT_FALSE(object.isDocumentLocked());
    EXPECT_EQ(referencesOf(*sub), subBefore);
    EXPECT_EQ(referencesOf(top), topBefore);
}

TEST_F(CSCOMObjectTest, OnlyTheOperationsThatHandOutAReferenceLockTheDocument)
{
    // One way of taking something from the object, with the lock and the reference count expected
    // right after it. A case that leaves no reference must leave no lock either.
    struct Case {
        const char* name;
        std::function<void(TestObject&)> take;
        bool locks;
        LONG references;
    };
    const Case cases[] = {
        {"addRefAndLock", [](TestObject& o) { o.addRefAndLock(); }, true, 1},
        {"query found",
         [](TestObject& o) {
             void* found = nullptr;
             EXPECT_EQ(o.queryInterfaceAndLock(IID_IUnknown, &found), S_OK);
         },
         true, 1},
        {"query not found",
         [](TestObject& o) {
             // It starts non-null so that the check below proves a failed query writes null.
             void* found = &o;
             EXPECT_EQ(o.queryInterfaceAndLock(IID_INobodyAnswers, &found), E_NOINTERFACE);
             EXPECT_EQ(found, nullptr);
         },
         false, 0},
        {"interface with a reference", [](TestObject& o) { EXPECT_NE(o.getInterfaceAndLock(IID_IDispatch, TRUE), nullptr); },
         true, 1},
        {"interface without a reference",
         [](TestObject& o) { EXPECT_NE(o.getInterfaceAndLock(IID_IDispatch, FALSE), nullptr); }, false, 0},
        {"interface not found", [](TestObject& o) { EXPECT_EQ(o.getInterfaceAndLock(IID_INobodyAnswers, TRUE), nullptr); },
         false, 0},
        {"dispatch with a reference", [](TestObject& o) { EXPECT_NE(o.getIDispatch(TRUE), nullptr); }, true, 1},
        {"dispatch without a reference", [](TestObject& o) { EXPECT_NE(o.getIDispatch(FALSE), nullptr); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New documents for each case keep a leftover lock from shifting the baseline of the next
        // one.
        CSDoc top;
        CSDoc* sub = top.createSubDocument(0);
        ASSERT_NE(sub, nullptr);
        const LONG subBefore = referencesOf(*sub);
        TestObject object(sub);
        object.EnableAutomation();
        c.take(object);
        EXPECT_EQ(object.isDocumentLocked(), c.locks);
        EXPECT_EQ(referencesOf(*sub), subBefore + (c.locks ? 1 : 0));
        EXPECT_EQ(referencesOf(object), c.references);
        if (c.references > 0)
            object.ExternalRelease();
        // The object should hold no lock by now, so this extra unlock must leave the count at
        // subBefore and not push it below.
        object.unlockDocument();
        EXPECT_EQ(referencesOf(*sub), subBefore);
    }
}

TEST_F(CSCOMObjectTest, AnObjectHoldsAtMostOneLockAndUnlockingWithoutOneDoesNothing)
{
    CSDoc top;
    const LONG before = referencesOf(top);
    TestObject object(&top);
    object.unlockDocument();
    EXPECT_EQ(referencesOf(top), before);
    object.lockDocument();
    const LONG locked = referencesOf(top);
    // Here the locked document is itself the top-level one. The test asks only that the count
    // rises, and uses the value reached as the reference for the second lock.
    EXPECT_GT(locked, before);
    object.lockDocument();
    EXPECT_EQ(referencesOf(top), locked);
    // One unlock undoes both lockDocument calls, because the lock is a held-or-not state and not a
    // count.
    object.unlockDocument();
    EXPECT_EQ(referencesOf(top), before);
    object.unlockDocument();
    EXPECT_EQ(referencesOf(top), before);
}

TEST_F(CSCOMObjectTest, WithoutADocumentNothingIsLocked)
{
    // getDocument returns null for this object, so taking and dropping a reference must work with
    // no document to lock.
    TestObject object;
    object.addRefAndLock();
    EXPECT_FALSE(object.isDocumentLocked());
    object.ExternalRelease();
    EXPECT_FALSE(object.isDocumentLocked());
}

TEST_F(CSCOMObjectTest, TheFinalReleaseDropsTheLockBeforeADeletableObjectGoes)
{
    for (const bool deletable : {true, false}) {
        SCOPED_TRACE(deletable ? "deletable" : "not deletable");
        CSDoc top;
        CSDoc* sub = top.createSubDocument(0);
        ASSERT_NE(sub, nullptr);
        const LONG topBefore = referencesOf(top);
        const LONG subBefore = referencesOf(*sub);
        bool destroyed = false;
        auto* object = new TestObject(sub, deletable, &destroyed);
        object->addRefAndLock();
        object->ExternalRelease();
        // After the release the counts are read from the documents, since a deletable object no
        // longer exists at this point.
        EXPECT_EQ(referencesOf(*sub), subBefore);
        EXPECT_EQ(referencesOf(top), topBefore);
        EXPECT_EQ(destroyed, deletable);
        if (!destroyed) {
            EXPECT_FALSE(object->isDocumentLocked());
            delete object;
        }
    }
}

// An object whose legacy persistence fails with a chosen status.
class SerializingObject : public CSCOMObject {
public:
    explicit SerializingObject(uint32_t status) : m_status(status) {}
    // The hook reports failure by its return value and does not throw; turning that status into an
    // exception is left to Serialize.
    uint32_t serializeHook(CArchive& archive) override
    {
        sawStoring = archive.IsStoring();
        return m_status;
    }

    // Empty until the hook runs, which keeps "never called" apart from "called with a loading
    // archive".
    std::optional<bool> sawStoring;

private:
    uint32_t m_status;
};

TEST_F(CSCOMObjectTest, SerializeRaisesTheHooksFailure)
{
    const uint32_t statuses[] = {Status::Ok, Status::MemoryFull, Status::EndOfFile, Status::InvalidReportSchema};
    for (const uint32_t status : statuses) {
        SCOPED_TRACE(status);
        ClearCurrentError();
        SerializingObject object(status);
        // The archive keeps a pointer to the file, so the file is declared first and destroyed
        // last.
        CMemFile file;
        CArchive archive(&file, CArchive::store);
        std::optional<uint32_t> thrown;
        try {
            object.Serialize(archive);
        } catch (const CException& exception) {
            // The code is copied out inside the handler, because the exception may not outlive it.
            thrown = ErrorCodeFromException(exception);
        }
        // Checked for failing statuses too: the hook must have run, with a storing archive, before
        // anything was thrown.
        EXPECT_EQ(object.sawStoring, std::optional<bool>(true));
        if (status == Status::Ok)
            EXPECT_FALSE(thrown.has_value());
        else
            EXPECT_EQ(thrown, std::optional<uint32_t>(status));
    }
}

TEST_F(CSCOMObjectTest, AnAutomationObjectIsCreatableAndOutlivesItsFinalRelease)
{
    CObject* created = RUNTIME_CLASS(CSAutoObject)->CreateObject();
    ASSERT_NE(created, nullptr);
    // The static_cast below checks nothing at run time, so a wrong runtime class has to stop the
    // test here.
    ASSERT_TRUE(created->IsKindOf(RUNTIME_CLASS(CSCOMObject)));
    auto* object = static_cast<CSAutoObject*>(created);
    EXPECT_EQ(referencesOf(*object), 0);
    // Without automation there is no dispatch part to hand out.
    EXPECT_EQ(object->getIDispatch(TRUE), nullptr);
    EXPECT_EQ(object->addRefAndLock(), 1u);
    EXPECT_EQ(object->ExternalRelease(), 0u);
    // This call needs a living object, so it relies on the final release above not having deleted
    // it. The test still owns the object and deletes it itself.
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CSAutoObject)));
    delete object;
}

} // namespace
