#pragma once
// The leak checker's settings for a program that draws text. The checker
// asks the program for them, never a shared library it loads, so they are
// defined (not declared) here, for one source of each program to include:
// the font catalog in a program linking the drawing layer statically, the
// tests' own source in one linking the shared engine.
#include "platform/base/AddressSanitizer.h"

#if defined(LUMORA_ADDRESS_SANITIZER)
// Fontconfig loses two small blocks while it parses its configuration (they
// are never freed, and FcFini would free fonts other layers still hold), so
// the leak checker of sanitizer builds is told to leave the library alone.
// So are the display's GL drivers, which GTK loads to learn what a display
// can do and which keep what they make for the process's life.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:_dri.so\n";
}

// Left alone knowingly, so a program's standard error carries no list of
// the suppressions it used after its own last line.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif
