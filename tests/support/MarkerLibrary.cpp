// A loadable library that leaves a mark when anything loads it: its
// constructor writes the file LUMORA_MARKER_FILE names. The tests name it
// where a report could make the program load a library, and prove by the
// missing mark that nothing did.
#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void leaveMark()
{
    const char* path = std::getenv("LUMORA_MARKER_FILE");
    if (!path || !*path)
        return;
    if (FILE* mark = std::fopen(path, "w")) {
        std::fputs("loaded\n", mark);
        std::fclose(mark);
    }
}
