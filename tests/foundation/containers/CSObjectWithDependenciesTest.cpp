#include "foundation/containers/CSObjectWithDependencies.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class Recorder : public CSObject {
public:
    Recorder(std::vector<int>& calls, int id) : m_calls(calls), m_id(id) {}

    void update(CSObject* sender, int32_t hint, void* data) override
    {
        m_calls.push_back(m_id);
        lastSender = sender;
        lastHint = hint;
        lastData = data;
        if (onUpdate)
            onUpdate();
    }

    std::function<void()> onUpdate;
    CSObject* lastSender = nullptr;
    int32_t lastHint = 0;
    void* lastData = nullptr;

private:
    std::vector<int>& m_calls;
    int m_id;
};

TEST(CSObjectWithDependenciesTest, DependantsAreCalledFromTheLastRegistered)
{
    std::vector<int> calls;
    Recorder a(calls, 1), b(calls, 2), c(calls, 3);
    CSObjectWithDependencies sender;
    ASSERT_EQ(sender.addDependent(&a), 1);
    ASSERT_EQ(sender.addDependent(&b), 1);
    ASSERT_EQ(sender.addDependent(&c), 1);
    int payload = 7;
    sender.notifyDependents(1066, &payload);
    EXPECT_EQ(calls, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(a.lastSender, &sender);
    EXPECT_EQ(a.lastHint, 1066);
    EXPECT_EQ(a.lastData, &payload);
}

TEST(CSObjectWithDependenciesTest, RemovalDuringTheWalkDisturbsNothing)
{
    struct Case {
        const char* what;
        int remover;            // the dependant that removes during its call
        std::vector<int> removed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"itself", 2, {2}, {3, 2, 1}},
        {"itself and the one after it", 3, {3, 2}, {3, 1}},
        {"one already called", 2, {3}, {3, 2, 1}},
        {"everybody", 3, {1, 2, 3}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> calls;
        Recorder one(calls, 1), two(calls, 2), three(calls, 3);
        Recorder* byId[] = {nullptr, &one, &two, &three};
        CSObjectWithDependencies sender;
        sender.addDependent(&one);
        sender.addDependent(&two);
        sender.addDependent(&three);
        byId[c.remover]->onUpdate = [&] {
            for (int id : c.removed)
                sender.removeDependent(byId[id]);
        };
        sender.notifyDependents(5, nullptr);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST(CSObjectWithDependenciesTest, ADependantAddedDuringTheWalkIsNotCalledByIt)
{
    std::vector<int> calls;
    Recorder first(calls, 1), late(calls, 9);
    CSObjectWithDependencies sender;
    sender.addDependent(&first);
    first.onUpdate = [&] { sender.addDependent(&late); first.onUpdate = nullptr; };
    sender.notifyDependents(5, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    sender.notifyDependents(5, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{9, 1}));
}

TEST(CSObjectWithDependenciesTest, RegistrationsCountAndRemovalTakesTheFirst)
{
    std::vector<int> calls;
    Recorder twice(calls, 1), other(calls, 2);
    CSObjectWithDependencies sender;
    sender.notifyDependents(2, nullptr); // nobody to tell
    sender.addDependent(&twice);
    sender.addDependent(&other);
    sender.addDependent(&twice);
    sender.notifyDependents(2, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(sender.removeDependent(&twice), 0);
    calls.clear();
    sender.notifyDependents(2, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    Recorder stranger(calls, 3);
    EXPECT_EQ(sender.removeDependent(&stranger), -1);
    EXPECT_EQ(sender.getDependentCount(), 2);
}

} // namespace
