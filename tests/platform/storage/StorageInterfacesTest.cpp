// Which interfaces each storage object answers QueryInterface with, and
// that every answer counts on the object's one reference count.
#include "platform/storage/lockbytes/FileLockBytes.h"
#include "tests/platform/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

using namespace storagetest;

namespace {

struct ObjectCase {
    // Also the source of the test's name, so it must stay unique once its spaces become
    // underscores.
    const char* name;
    // The object, with one reference for the test; the file it lives in is
    // kept alive through `keep`.
    std::function<IUnknown*(Ref<IStorage>& keep)> make;
    // Held as addresses and looked up by address, so these must point to the same IID objects as
    // `everyId`.
    std::vector<const IID*> answered;
};

// A root storage in a temporary file, held by `keep`.
IStorage* makeFileRoot(Ref<IStorage>& keep)
{
    // A null name asks for a temporary file with a generated name, and the flag removes it when
    // the root is released.
    EXPECT_EQ(StgCreateDocfile(nullptr, CreateReadWrite | STGM_DELETEONRELEASE, 0, keep.out()), S_OK);
    return keep.get();
}

// Each object is asked for all of these. An interface added here must also be added to the objects
// that answer it, or the test expects a refusal.
const IID* const everyId[] = {&IID_IUnknown, &IID_ILockBytes, &IID_IStorage, &IID_IStream, &IID_ISequentialStream,
    &IID_IEnumSTATSTG};

const ObjectCase objects[] = {
    {"memory lock bytes",
        [](Ref<IStorage>&) -> IUnknown* {
            ILockBytes* bytes = nullptr;
            // The null handle has the call allocate its own memory, and TRUE frees it with the
            // last release.
            EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
            return bytes;
        },
        {&IID_IUnknown, &IID_ILockBytes}},
    {"file lock bytes",
        [](Ref<IStorage>&) -> IUnknown* {
            cfb::FileLockBytes* bytes = nullptr;
            EXPECT_EQ(cfb::FileLockBytes::open(u"", CreateReadWrite, cfb::FileLockBytes::Disposition::Temporary, &bytes),
                S_OK);
            // A failed open leaves the pointer null. The case then returns null and the test stops
            // at its own check.
            if (bytes)
                bytes->deleteOnRelease();
            return static_cast<ILockBytes*>(bytes);
        },
        {&IID_IUnknown, &IID_ILockBytes}},
    {"root storage",
        [](Ref<IStorage>&) -> IUnknown* {
            IStorage* root = nullptr;
            // The root is not put in `keep`, as that would be a second reference and upset the
            // count.
            EXPECT_EQ(StgCreateDocfile(nullptr, CreateReadWrite | STGM_DELETEONRELEASE, 0, &root), S_OK);
            return root;
        },
        {&IID_IUnknown, &IID_IStorage}},
    {"child storage",
        [](Ref<IStorage>& keep) -> IUnknown* {
            IStorage* child = nullptr;
            EXPECT_EQ(makeFileRoot(keep)->CreateStorage(u"child", CreateReadWrite, 0, 0, &child), S_OK);
            return child;
        },
        {&IID_IUnknown, &IID_IStorage}},
    {"stream",
        [](Ref<IStorage>& keep) -> IUnknown* {
            IStream* stream = nullptr;
            EXPECT_EQ(makeFileRoot(keep)->CreateStream(u"data", CreateReadWrite, 0, 0, &stream), S_OK);
            return stream;
        },
        {&IID_IUnknown, &IID_ISequentialStream, &IID_IStream}},
    {"element enumerator",
        [](Ref<IStorage>& keep) -> IUnknown* {
            IEnumSTATSTG* enumerator = nullptr;
            EXPECT_EQ(makeFileRoot(keep)->EnumElements(0, nullptr, 0, &enumerator), S_OK);
            return enumerator;
        },
        {&IID_IUnknown, &IID_IEnumSTATSTG}},
};

class StorageInterfacesTest : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(StorageInterfacesTest, AnswersItsOwnInterfacesOnOneCount)
{
    const ObjectCase& c = GetParam();
    Ref<IStorage> keep;
    IUnknown* object = c.make(keep);
    ASSERT_NE(object, nullptr);
    // Starts with the one reference that `make` returned.
    ULONG references = 1;
    for (const IID* iid : everyId) {
        // Starts as a non-null value, so the null check on refusal proves that QueryInterface
        // wrote the pointer itself.
        void* answer = reinterpret_cast<void*>(1);
        const bool expected = std::find(c.answered.begin(), c.answered.end(), iid) != c.answered.end();
        const HRESULT result = object->QueryInterface(*iid, &answer);
        if (expected) {
            EXPECT_EQ(result, S_OK);
            // Each object has one interface: every answer is the same pointer.
            EXPECT_EQ(answer, static_cast<void*>(object));
            ++references;
        } else {
            EXPECT_EQ(result, E_NOINTERFACE);
            EXPECT_EQ(answer, nullptr);
        }
    }
    // A null place for the answer is refused and must add no reference; the count checked next
    // would show it.
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // A stream answers three of the ids, so `references` is 4 here and AddRef returns 5.
    EXPECT_EQ(object->AddRef(), references + 1);
    // Gives back exactly what was taken: for the stream, Release returns 4, 3, 2, 1 and 0. The
    // object must not be touched after that. `keep` is released later, when the body ends, so the
    // root outlives its child.
    for (ULONG remaining = references + 1; remaining > 0; --remaining)
        EXPECT_EQ(object->Release(), remaining - 1);
}

INSTANTIATE_TEST_SUITE_P(Objects, StorageInterfacesTest, ::testing::ValuesIn(objects),
    [](const ::testing::TestParamInfo<ObjectCase>& info) {
        std::string name;
        // Test names may hold just letters, digits and underscores, so "root storage" becomes
        // "root_storage". The cast is needed because isalnum is undefined for negative char
        // values.
        for (const char* c = info.param.name; *c; ++c)
            name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
        return name;
    });

} // namespace
