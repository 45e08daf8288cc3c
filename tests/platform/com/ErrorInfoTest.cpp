/*
 * Checks error objects and the slot in which each thread keeps one. The first tests fill an object
 * through ICreateErrorInfo and read it through IErrorInfo, two interfaces on one count. The others
 * put counting objects into the slot: setting adds a reference, replacing or clearing gives it up,
 * and fetching empties the slot and hands that reference to the caller. The last test does this on
 * two threads to show that their slots are separate.
 */
#include "platform/com/ErrorInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// An error object that only counts its references.
class CountingErrorInfo : public IErrorInfo {
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    // Only counts and never deletes: the objects live on the stack, and the tests read the count
    // after the slot has let go of them.
    ULONG Release() override { return --refs; }
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetSource(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpContext(DWORD*) override { return E_NOTIMPL; }

    ULONG refs = 1;
};

// Takes over the BSTR and frees it. Null becomes a visible word, so a text that was never set
// cannot pass for an empty one.
std::u16string takenOrNull(BSTR text)
{
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : u"(null)";
    SysFreeString(text);
    return result;
}

TEST(ErrorInfoTest, CreatedObjectsKeepWhatWasSet)
{
    constexpr GUID iid = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    ICreateErrorInfo* created = nullptr;
    ASSERT_EQ(CreateErrorInfo(&created), S_OK);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);

    // An ordinary array and not a BSTR, so it must not be freed. It only makes the output non-null
    // beforehand, and the check then shows that null was really written.
    char16_t notAString[] = u"x";
    BSTR text = notAString;
    EXPECT_EQ(info->GetDescription(&text), S_OK);
    EXPECT_EQ(text, nullptr) << "a text never set is null";

    EXPECT_EQ(created->SetGUID(iid), S_OK);
    EXPECT_EQ(created->SetSource(u"Lumora"), S_OK);
    EXPECT_EQ(created->SetDescription(u"Not supported."), S_OK);
    EXPECT_EQ(created->SetHelpFile(u"lumora.chm"), S_OK);
    EXPECT_EQ(created->SetHelpContext(42), S_OK);

    GUID guid;
    EXPECT_EQ(info->GetGUID(&guid), S_OK);
    EXPECT_EQ(guid, iid);
    EXPECT_EQ(info->GetSource(&text), S_OK);
    EXPECT_EQ(takenOrNull(text), u"Lumora");
    EXPECT_EQ(info->GetDescription(&text), S_OK);
    EXPECT_EQ(takenOrNull(text), u"Not supported.");
    EXPECT_EQ(info->GetHelpFile(&text), S_OK);
    EXPECT_EQ(takenOrNull(text), u"lumora.chm");
    DWORD context = 0;
    EXPECT_EQ(info->GetHelpContext(&context), S_OK);
    EXPECT_EQ(context, 42u);

    // Null takes an earlier text away again, and the getter goes back to giving null.
    EXPECT_EQ(created->SetHelpFile(nullptr), S_OK);
    EXPECT_EQ(info->GetHelpFile(&text), S_OK);
    EXPECT_EQ(text, nullptr);

    EXPECT_EQ(info->GetGUID(nullptr), E_INVALIDARG);
    EXPECT_EQ(info->GetSource(nullptr), E_INVALIDARG);
    EXPECT_EQ(CreateErrorInfo(nullptr), E_INVALIDARG);

    // Creation gave one reference and the query for IErrorInfo a second; both count on the same
    // object, so the results are 1 and then 0.
    EXPECT_EQ(info->Release(), 1u);
    EXPECT_EQ(created->Release(), 0u);
}

TEST(ErrorInfoTest, InterfacesShareOneIdentity)
{
    ICreateErrorInfo* created = nullptr;
    ASSERT_EQ(CreateErrorInfo(&created), S_OK);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);

    void* fromCreate = nullptr;
    void* fromInfo = nullptr;
    ASSERT_EQ(created->QueryInterface(IID_IUnknown, &fromCreate), S_OK);
    ASSERT_EQ(info->QueryInterface(IID_IUnknown, &fromInfo), S_OK);
    // COM compares objects by their IUnknown pointer, so both interfaces have to give the same
    // one.
    EXPECT_EQ(fromCreate, fromInfo);
    void* back = nullptr;
    ASSERT_EQ(info->QueryInterface(IID_ICreateErrorInfo, &back), S_OK);
    EXPECT_EQ(back, static_cast<void*>(created));

    // Points at something non-null to begin with, so the refused query is seen to write null.
    void* other = &back;
    constexpr IID unknownIid = {0xDEADBEEF, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(info->QueryInterface(unknownIid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(info->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    // Five references are held here: from creation, the first query, two for IUnknown and one for
    // the way back. Four are given up, and the last Release must reach exactly 0.
    static_cast<IUnknown*>(fromCreate)->Release();
    static_cast<IUnknown*>(fromInfo)->Release();
    static_cast<ICreateErrorInfo*>(back)->Release();
    info->Release();
    EXPECT_EQ(created->Release(), 0u);
}

TEST(ErrorInfoTest, TheThreadsErrorObjectIsHandedOverOnce)
{
    CountingErrorInfo first;
    CountingErrorInfo second;
    ASSERT_EQ(SetErrorInfo(0, &first), S_OK);
    // One reference is the test's own and one is the slot's.
    EXPECT_EQ(first.refs, 2u);
    ASSERT_EQ(SetErrorInfo(0, &second), S_OK);
    EXPECT_EQ(first.refs, 1u) << "the replaced object is released";
    EXPECT_EQ(second.refs, 2u);

    IErrorInfo* taken = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &taken), S_OK);
    EXPECT_EQ(taken, &second);
    // Fetching moves the slot's reference instead of adding one, so the count stays at 2 until the
    // caller releases it. The slot is empty afterwards, and the next fetch gives S_FALSE and null.
    EXPECT_EQ(second.refs, 2u) << "the reference goes to the caller";
    taken->Release();
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
    EXPECT_EQ(taken, nullptr);

    ASSERT_EQ(SetErrorInfo(0, &first), S_OK);
    // Setting null clears the slot and gives up its reference, with nothing left to fetch.
    ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);
    EXPECT_EQ(first.refs, 1u);
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);

    // The first argument has to be 0. The unchanged count shows that a refused call does not keep
    // the object.
    EXPECT_EQ(SetErrorInfo(1, &first), E_INVALIDARG);
    EXPECT_EQ(first.refs, 1u);
    EXPECT_EQ(GetErrorInfo(0, nullptr), E_INVALIDARG);
}

TEST(ErrorInfoTest, EachThreadHasItsOwnErrorObject)
{
    // Both objects are declared before the thread, as the worker's slot still refers to one of
    // them until that thread has ended.
    CountingErrorInfo mine;
    CountingErrorInfo theirs;
    ASSERT_EQ(SetErrorInfo(0, &mine), S_OK);
    HRESULT seen = S_OK;
    std::thread worker([&] {
        IErrorInfo* taken = nullptr;
        seen = GetErrorInfo(0, &taken);
        SetErrorInfo(0, &theirs); // left behind when the thread ends
    });
    // The count of the worker's object may be read only after this, since its slot is released as
    // the thread ends.
    worker.join();
    // The variable starts as S_OK, so S_FALSE comes from the worker's fetch: it did not see the
    // object that the main thread had set.
    EXPECT_EQ(seen, S_FALSE);
    EXPECT_EQ(theirs.refs, 1u) << "a thread's object is released when the thread ends";

    IErrorInfo* taken = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &taken), S_OK);
    // The worker set an object of its own in the meantime, yet this thread's slot still holds the
    // first one.
    EXPECT_EQ(taken, &mine);
    taken->Release();
}

} // namespace
