#pragma once
// Saving without ever truncating the file being replaced: the new contents
// go to a file of their own beside it, which takes the old file's name only
// once it is complete (rename is atomic, so the name always holds either
// the whole old or the whole new file).
#include "platform/mfc/core/CString.h"

// The file a save to `target` replaces: `target` itself, or the file it
// links to when it is a symbolic link (so the link survives the save).
CString AfxResolveSaveTarget(const CString& target);

// Creates, exclusively, a new empty file ".<name>.XXXXXX" in the folder of
// the resolved `target`, with the target's permission bits and (where
// allowed) owner when the target exists. Its path, or empty with the errno
// value in *error (ENOENT or EISDIR for a target without a file name,
// EINVAL without `descriptor`). The files beside `target` that killed
// writers left are removed first (see platform/base/BesideFiles.h).
// The file stays open and *descriptor (which the caller closes) holds it
// from its creation on, as a live writer's: whoever can write in the folder
// can put something else at its name, but what is opened through
// AfxDescriptorPath(*descriptor) is always the file made.
CString AfxCreateFileBeside(const CString& target, int* error, int* descriptor);

// A path to the very file open on `descriptor`, whatever is now at its name
// in its folder.
CString AfxDescriptorPath(int descriptor);

// Flushes `replacement` to the disk and renames it over the resolved
// `target`, then flushes the folder. 0, or the errno value of the step that
// failed (the target is then as it was).
// With the `descriptor` the replacement was made with, a name that no longer
// holds the file made is refused with ESTALE (and left as it is). Without
// one, `replacement` must be in a folder nobody else can write, such as the
// engine's temporary folder.
int AfxReplaceFile(const CString& replacement, const CString& target, int descriptor = -1);
