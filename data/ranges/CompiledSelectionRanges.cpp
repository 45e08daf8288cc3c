/*
 * Keeps one file-level pointer to the installed reader, null until a caller sets one; the reader
 * is not owned here.
 */
#include "data/ranges/CompiledSelectionRanges.h"

namespace {

CompiledSelectionRanges* installedReader = nullptr;

} // namespace

CompiledSelectionRanges* SetCompiledSelectionRanges(CompiledSelectionRanges* reader)
{
    CompiledSelectionRanges* previous = installedReader;
    installedReader = reader;
    return previous;
}

CompiledSelectionRanges* GetCompiledSelectionRanges()
{
    return installedReader;
}
