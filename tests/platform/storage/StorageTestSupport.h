/*
 * Lets a test describe a compound file as a map of paths to bytes, build it in memory, and compare
 * what is read back. FileHolding builds a tree in a new byte array and returns the raw bytes,
 * which MemoryHolding or OpenMemory turn back into something that can be opened; TreeOf reads a
 * storage into a map and EXPECT_SAME_TREE lists the differences. Elements open exclusively, so a
 * holder must be released before a helper opens the same element again. Most helpers record
 * failures themselves and carry on, while WriteStream and OpenMemory return their result for the
 * test to judge.
 */
#pragma once
// Helpers of the structured-storage tests: reference holders, whole-stream
// reads and writes, and a storage's tree as a map of paths to contents.
#include "platform/base/Utf.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/StorageApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace storagetest {

// Holds one reference and releases it.
template <typename Interface>
class Ref {
public:
    Ref() = default;
    // Takes over the caller's reference without adding one.
    explicit Ref(Interface* pointer) : m_pointer(pointer) {}
    ~Ref() { reset(); }
    // The source is emptied, so the reference is released once and not by both holders.
    Ref(Ref&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_pointer, nullptr));
        return *this;
    }
    // Copying is ruled out because two holders would each release the one reference.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Releases what is held before handing out the address, so a holder can be reused for call
    // after call without leaking. The old object is gone before the called function runs, and a
    // call that stores nothing leaves the holder empty.
    Interface** out()
    {
        reset();
        return &m_pointer;
    }
    Interface* get() const { return m_pointer; }
    Interface* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    // The new pointer must be null or bring a reference of its own, which this holder will release
    // later.
    void reset(Interface* pointer = nullptr)
    {
        if (m_pointer)
            m_pointer->Release();
        m_pointer = pointer;
    }

private:
    Interface* m_pointer = nullptr;
};

constexpr DWORD ReadWriteExclusive = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD CreateReadWrite = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Deterministic bytes that differ from stream to stream.
inline std::string Pattern(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    char* out = bytes.data();
    // The same size and seed give the same bytes, and a shorter pattern is a prefix of a longer
    // one with the same seed.
    uint64_t state = seed * 0x9E3779B97F4A7C15ull + 12345u;
    for (size_t i = 0; i < size; i += 8) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        uint64_t word = state ^ (state >> 29);
        // The last word is cut to what is left: for 13 bytes the second pass copies 5 of its 8.
        std::memcpy(out + i, &word, std::min<size_t>(8, size - i));
    }
    return bytes;
}

inline std::u16string U16(const std::string& text)
{
    return FromUtf8(text);
}

// Starts at the stream's current position, not at its beginning. A failed read ends the loop just
// as the end of the stream does, and the bytes gathered so far are returned.
inline std::string ReadAll(IStream* stream)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ULONG read = 0;
        if (FAILED(stream->Read(buffer, sizeof(buffer), &read)) || read == 0)
            break;
        bytes.append(buffer, read);
    }
    return bytes;
}

// Replaces an element that already has this name, since the mode contains STGM_CREATE. The stream
// is closed on return, so it can be opened again straight away.
inline HRESULT WriteStream(IStorage* storage, const std::u16string& name, const std::string& bytes)
{
    Ref<IStream> stream;
    HRESULT hr = storage->CreateStream(name.c_str(), CreateReadWrite, 0, 0, stream.out());
    if (FAILED(hr))
        return hr;
    ULONG written = 0;
    hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // A write that succeeds but stores fewer bytes than asked counts as a failure.
    return FAILED(hr) ? hr : (written == bytes.size() ? S_OK : E_FAIL);
}

// Needs the stream to be closed everywhere else. If it cannot be opened, the failure is recorded
// and an empty string returned.
inline std::string ReadStream(IStorage* storage, const std::u16string& name)
{
    Ref<IStream> stream;
    HRESULT hr = storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out());
    EXPECT_EQ(hr, S_OK) << ToUtf8(name);
    return stream ? ReadAll(stream.get()) : std::string();
}

// The element stays open for as long as the returned holder lives. On failure the holder is empty.
inline Ref<IStorage> CreateStorage(IStorage* parent, const std::u16string& name, DWORD mode = CreateReadWrite)
{
    Ref<IStorage> storage;
    EXPECT_EQ(parent->CreateStorage(name.c_str(), mode, 0, 0, storage.out()), S_OK) << ToUtf8(name);
    return storage;
}

inline Ref<IStorage> OpenStorage(IStorage* parent, const std::u16string& name, DWORD mode = ReadWriteExclusive)
{
    Ref<IStorage> storage;
    EXPECT_EQ(parent->OpenStorage(name.c_str(), nullptr, mode, nullptr, 0, storage.out()), S_OK) << ToUtf8(name);
    return storage;
}

// Every element below `storage`: storages as "path/" with no contents,
// streams as "path" with their bytes; components joined by '/'.
using Tree = std::map<std::string, std::string>;

// Returns nothing because ASSERT_EQ can be used only in void functions; TreeOf wraps it to give
// back a value. The prefix is empty or ends in '/'.
inline void CollectTree(IStorage* storage, const std::string& prefix, Tree& tree)
{
    Ref<IEnumSTATSTG> elements;
    ASSERT_EQ(storage->EnumElements(0, nullptr, 0, elements.out()), S_OK);
    STATSTG stat;
    ULONG fetched = 0;
    while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
        std::u16string name = stat.pwcsName;
        CoTaskMemFree(stat.pwcsName);
        std::string path = prefix + ToUtf8(name);
        if (stat.type == STGTY_STORAGE) {
            // Inserts the storage itself, so that an empty one still shows up in the tree.
            tree[path + "/"];
            Ref<IStorage> child;
            // The exclusive open means that no storage below the one being read may be held open
            // by the test.
            ASSERT_EQ(storage->OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                          child.out()),
                S_OK);
            CollectTree(child.get(), path + "/", tree);
        } else {
            std::string bytes = ReadStream(storage, name);
            // Checks the size given by the enumerator against the bytes actually read.
            EXPECT_EQ(bytes.size(), stat.cbSize.QuadPart) << path;
            tree[path] = bytes;
        }
    }
}

// The paths where two trees differ, for a readable failure message.
inline std::string Differences(const Tree& expected, const Tree& actual)
{
    std::string text;
    for (const auto& [path, bytes] : expected) {
        auto found = actual.find(path);
        if (found == actual.end())
            text += "missing " + path + "\n";
        else if (found->second != bytes)
            text += "differs " + path + " (" + std::to_string(bytes.size()) + " bytes expected, " +
                    std::to_string(found->second.size()) + " read)\n";
    }
    // The first loop cannot see paths that exist only in the actual tree, so they are gathered
    // here. An empty text means the trees are equal.
    for (const auto& entry : actual) {
        if (!expected.count(entry.first))
            text += "extra " + entry.first + "\n";
    }
    return text;
}

// A macro rather than a function, so that a failure is reported at the line of the test.
#define EXPECT_SAME_TREE(expected, actual) EXPECT_EQ(::storagetest::Differences(expected, actual), "")

inline Tree TreeOf(IStorage* storage)
{
    Tree tree;
    CollectTree(storage, "", tree);
    return tree;
}

// Creates the elements of `tree` (in path order, storages before their contents).
inline void BuildTree(IStorage* root, const Tree& tree)
{
    for (const auto& [path, bytes] : tree) {
        // Keeps each storage along the path open while deeper ones are used. It is emptied after
        // each path, so the next path can open the same storages exclusively.
        std::vector<Ref<IStorage>> chain;
        IStorage* parent = root;
        size_t start = 0;
        // For "Sub/Inner" the loop opens or creates Sub and leaves start at 4, so "Inner" is
        // written as a stream. For "Sub/" start equals the length, and no stream follows.
        for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
            std::u16string part = U16(path.substr(start, slash - start));
            Ref<IStorage> next;
            // Opening is tried first because creating with STGM_CREATE would replace a storage
            // that earlier paths have already filled.
            if (FAILED(parent->OpenStorage(part.c_str(), nullptr, ReadWriteExclusive, nullptr, 0, next.out()))) {
                ASSERT_EQ(parent->CreateStorage(part.c_str(), CreateReadWrite, 0, 0, next.out()), S_OK) << path;
            }
            chain.push_back(std::move(next));
            parent = chain.back().get();
        }
        if (start < path.size()) {
            ASSERT_EQ(WriteStream(parent, U16(path.substr(start)), bytes), S_OK) << path;
        }
    }
}

inline std::vector<uint8_t> ContentsOf(ILockBytes* bytes)
{
    STATSTG stat;
    EXPECT_EQ(bytes->Stat(&stat, STATFLAG_NONAME), S_OK);
    std::vector<uint8_t> contents(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    EXPECT_EQ(bytes->ReadAt(ULARGE_INTEGER{0}, contents.data(), static_cast<ULONG>(contents.size()), &read), S_OK);
    // Drops the tail if fewer bytes were read than the size announced.
    contents.resize(read);
    return contents;
}

inline Ref<ILockBytes> MemoryHolding(const std::vector<uint8_t>& contents)
{
    Ref<ILockBytes> bytes;
    // TRUE ties the memory to the object, so releasing the last reference frees it.
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.out()), S_OK);
    ULONG written = 0;
    if (!contents.empty()) {
        EXPECT_EQ(bytes->WriteAt(ULARGE_INTEGER{0}, contents.data(), static_cast<ULONG>(contents.size()), &written),
            S_OK);
    }
    return bytes;
}

// A compound file in memory holding `tree`.
inline std::vector<uint8_t> FileHolding(const Tree& tree)
{
    Ref<ILockBytes> bytes = MemoryHolding({});
    {
        // The inner block releases the root before the bytes are copied out, so the copy is taken
        // from a finished file.
        Ref<IStorage> root;
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), CreateReadWrite, 0, root.out()), S_OK);
        BuildTree(root.get(), tree);
    }
    return ContentsOf(bytes.get());
}

// Works on a copy of the contents. The local holder goes away on return, and the opened root keeps
// the array alive from then on.
inline HRESULT OpenMemory(const std::vector<uint8_t>& contents, DWORD mode, Ref<IStorage>& root)
{
    Ref<ILockBytes> bytes = MemoryHolding(contents);
    return StgOpenStorageOnILockBytes(bytes.get(), nullptr, mode, nullptr, 0, root.out());
}

} // namespace storagetest
