/*
 * Wraps the framework's string array: add, insert, resize and copy pass m_array to shared helpers
 * and answer false on failure, and a search and an archive format are added on top. Loading sizes
 * the array first and then reads straight into its elements.
 */
#include "foundation/containers/CSStringArray.h"

#include "foundation/object/CSArchive.h"
#include "foundation/containers/CSArrayOperations.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(CSStringArray, CObject)

CSStringArray::CSStringArray(int32_t initialSize, int32_t growBy)
{
    if (!setSize(initialSize, growBy))
        removeAll();
}

CSStringArray::CSStringArray(const CSStringArray& other) : CObject()
{
    copy(other);
}

bool CSStringArray::add(const CString& text)
{
    return CSAddToArray(m_array, text);
}

bool CSStringArray::insertAt(const CString& text, int32_t index)
{
    return CSInsertIntoArray(m_array, text, index);
}

bool CSStringArray::setSize(int32_t newSize, int32_t growBy)
{
    return CSSetArraySize(m_array, newSize, growBy);
}

bool CSStringArray::copy(const CSStringArray& other)
{
    return CSCopyArray(m_array, other.m_array);
}

// Scans from the front, so among duplicates the lowest index wins; an empty array gives -1.
int32_t CSStringArray::find(const CString& text, bool caseSensitive) const
{
    for (int32_t i = 0; i < m_array.GetSize(); ++i) {
        const CString& each = m_array.GetAt(i);
        if (caseSensitive ? each == text : each.CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

uint32_t CSStringArray::serialize(CSArchive& archive)
{
    if (archive.IsStoring()) {
        // A nonzero status is a failure and ends the work at once.
        if (uint32_t status = archive.writeLongSafe(m_array.GetSize()))
            return status;
        for (int32_t i = 0; i < m_array.GetSize(); ++i)
            if (uint32_t status = archive.writeStringSafe(m_array.GetAt(i)))
                return status;
        return Status::Ok;
    }

    int32_t count = 0;
    if (uint32_t status = archive.readLongSafe(count))
        return status;
    // The shortest stored string is its one-byte length.
    if (uint32_t status = CSCheckArchiveCount(archive, count, 1))
        return status;
    if (!setSize(count))
        return ReportError(Status::MemoryFull, 0, CString());
    // The array already has count elements, so ElementAt is in range for each read.
    for (int32_t i = 0; i < count; ++i) {
        if (uint32_t status = archive.readStringSafe(m_array.ElementAt(i))) {
            // Drops the failed element and those after it: when i is 3 of 5, strings 0 to 2 stay.
            setSize(i);
            return status;
        }
    }
    return Status::Ok;
}
