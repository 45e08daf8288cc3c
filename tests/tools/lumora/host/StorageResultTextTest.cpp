// The words the storage commands print beside a result's code.
#include "tools/lumora/host/StorageCommands.h"

#include "platform/storage/interfaces/StorageErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds StorageResultText to a table that pairs each result code with its exact words, so a change
// of wording fails here until its row changes too.
struct ResultCase {
    HRESULT result;
    const char* text;
};

// Sharing violation, lock violation and in use are three codes with one wording; STG_E_UNKNOWN
// expects the bare word "failed".
const ResultCase resultCases[] = {
    {STG_E_WRITEFAULT, "Input/output error"},
    {STG_E_READFAULT, "the disk could not be read"},
    {STG_E_MEDIUMFULL, "the disk is full"},
    {STG_E_ACCESSDENIED, "access denied"},
    {STG_E_FILENOTFOUND, "not found"},
    {STG_E_PATHNOTFOUND, "the folder does not exist"},
    {STG_E_SHAREVIOLATION, "the file is in use by another process"},
    {STG_E_LOCKVIOLATION, "the file is in use by another process"},
    {STG_E_INUSE, "the file is in use by another process"},
    {STG_E_DISKISWRITEPROTECTED, "the disk is write-protected"},
    {STG_E_TOOMANYOPENFILES, "too many files are open"},
    {STG_E_INSUFFICIENTMEMORY, "Memory full."},
    {STG_E_UNKNOWN, "failed"},
};

TEST(StorageResultTextTest, EachResultSaysWhatFailed)
{
    for (const ResultCase& item : resultCases) {
        SCOPED_TRACE(item.text);
        // The std::string makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(StorageResultText(item.result)), item.text);
    }
}

} // namespace
