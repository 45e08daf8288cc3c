#pragma once
// Saving without ever truncating the file being replaced: the new contents
// go to a file of their own beside it, which takes the old file's name only
// once it is complete (rename is atomic, so the name always holds either
// the whole old or the whole new file).
#include "platform/mfc/CString.h"

// The file a save to `target` replaces: `target` itself, or the file it
// links to when it is a symbolic link (so the link survives the save).
CString AfxResolveSaveTarget(const CString& target);

// Creates, exclusively, a new empty file ".<name>.XXXXXX" in the folder of
// the resolved `target`, with the target's permission bits and (where
// allowed) owner when the target exists. Its path, or empty with the errno
// value in *error (ENOENT or EISDIR for a target without a file name).
CString AfxCreateFileBeside(const CString& target, int* error);

// Flushes `replacement` to the disk and renames it over the resolved
// `target`, then flushes the folder. 0, or the errno value of the step that
// failed (the target is then as it was).
int AfxReplaceFile(const CString& replacement, const CString& target);
