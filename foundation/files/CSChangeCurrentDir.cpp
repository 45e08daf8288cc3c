/*
 * Switches the working directory for a scope; it belongs to the whole process, so other threads
 * see the change and nested objects must end in reverse order.
 */
#include "foundation/files/CSChangeCurrentDir.h"

#include "foundation/files/FileHelpers.h"

#include <unistd.h>

IMPLEMENT_DYNAMIC(CSChangeCurrentDir, CSObject)

CSChangeCurrentDir::CSChangeCurrentDir(const CString& directory)
{
    if (!getCurrentDirectory(m_savedDirectory))
        return;
    m_changed = ::chdir(directory.ToUtf8().c_str()) == 0;
}

CSChangeCurrentDir::~CSChangeCurrentDir()
{
    if (m_changed)
        (void)::chdir(m_savedDirectory.ToUtf8().c_str());
}
