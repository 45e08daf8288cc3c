/*
 * Gives each test a fresh, empty stream named Properties in a compound file held in global memory.
 * SetUp builds the storage and then the stream, and TearDown lets both go. In between, a test can
 * take the whole content as a vector, change it with the 32-bit helpers and put it back. Reading
 * and writing share the stream's one seek pointer, so both helpers set it before they start and
 * leave it after the last byte they handled.
 */
#pragma once
// A stream of a compound file in memory, with its bytes at hand.
#include "platform/storage/StorageApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

class PropertyStreamFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ILockBytes* bytes = nullptr;
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                      &m_storage),
            S_OK);
        // The storage holds its own reference by now, so the memory lives on until the storage is
        // released.
        bytes->Release();
        ASSERT_EQ(m_storage->CreateStream(u"Properties", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                      &m_stream),
            S_OK);
    }

    void TearDown() override
    {
        // TearDown also runs after an ASSERT in SetUp has failed, and then either pointer may
        // still be null.
        if (m_stream)
            m_stream->Release();
        if (m_storage)
            m_storage->Release();
    }

    std::vector<uint8_t> streamBytes()
    {
        ULARGE_INTEGER end;
        // Seeking to the end yields the size; the pointer must then go back, or the read would
        // find nothing.
        EXPECT_EQ(m_stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end), S_OK);
        std::vector<uint8_t> bytes(static_cast<size_t>(end.QuadPart));
        EXPECT_EQ(m_stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
        ULONG read = 0;
        if (!bytes.empty()) {
            EXPECT_EQ(m_stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read), S_OK);
        }
        EXPECT_EQ(read, bytes.size());
        return bytes;
    }

    void setStreamBytes(const std::vector<uint8_t>& bytes)
    {
        // Emptied first, so that content shorter than the old leaves no old tail behind.
        ASSERT_EQ(m_stream->SetSize(ULARGE_INTEGER{}), S_OK);
        ASSERT_EQ(m_stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
        ULONG written = 0;
        if (!bytes.empty()) {
            ASSERT_EQ(m_stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
        }
    }

    static uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at)
    {
        uint32_t value = 0;
        // Copied rather than cast, since the offset need not be aligned; four bytes must exist
        // from there on.
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }

    static void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        std::memcpy(bytes.data() + at, &value, 4);
    }

    static void appendU32(std::vector<uint8_t>& bytes, uint32_t value)
    {
        // Low byte first: 0x01020304 is appended as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }

    IStorage* m_storage = nullptr;
    IStream* m_stream = nullptr;
};
