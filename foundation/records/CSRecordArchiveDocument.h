#pragma once
// What the record archive needs of the document that owns it: the words the
// header record carries, the encipher-on-save flag and the document key.
#include "foundation/records/DocumentKey.h"

#include <cstdint>

class CSDoc;

struct CSRecordArchiveDocument {
    // The cipher flag of the last header read, or 1 after a save that
    // enciphered; 0 in a new document.
    uint16_t encipheredWord = 0;
    uint16_t formatWord = 0;
    uint16_t secondHeaderWord = 1;
    uint16_t encipherOnSave = 1;
    // The key the document's bodies are enciphered with; without one the
    // archive takes the engine's setting (GetDocumentKey) when it needs it.
    bool hasDocumentKey = false;
    DocumentKeyBytes documentKey{};
    // The document this state belongs to, so that the readers of model
    // records reach it from their archive; set by the document, none for
    // archives without a document.
    CSDoc* owner = nullptr;
};
