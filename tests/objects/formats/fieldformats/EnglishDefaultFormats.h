#pragma once
// The designer's default field formats made for a US English user for the
// life of the object, so that the texts a test expects do not hang on the
// locale of the machine it runs on; made again for whoever asks next.
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/support/TemporaryFolder.h"

class EnglishDefaultFormats {
public:
    EnglishDefaultFormats() { deleteDefaultFieldFormats(); }
    ~EnglishDefaultFormats() { deleteDefaultFieldFormats(); }
    EnglishDefaultFormats(const EnglishDefaultFormats&) = delete;
    EnglishDefaultFormats& operator=(const EnglishDefaultFormats&) = delete;

private:
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
};
