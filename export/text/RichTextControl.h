#pragma once
// A rich-text control as the text converter writes into and reads from
// it: its text document and its table of embedded fields, whose text in
// the story is "{" + key + name + "}" with the key's characters hidden.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinition;
class RDFieldFormat;
class RDFontColour;
class RichTextDocument;

class RichTextControl {
public:
    virtual ~RichTextControl() = default;

    // None when the control has no document.
    virtual RichTextDocument* getTextDocument() = 0;
    // A new entry (copies of `format` and `fontColour`, one use of
    // `field`) under a new key; empty when no memory was left.
    virtual CString addEmbeddedField(RDFieldDefinition* field, const RDFieldFormat& format,
        const RDFontColour& fontColour) = 0;
    // The field's text, from just after its "{" to just after its "}";
    // false for a key not in the table.
    virtual bool setEmbeddedFieldRange(const CString& key, int32_t start, int32_t end) = 0;
    // The entry's own members; false for a key not in the table.
    virtual bool lookupEmbeddedField(const CString& key, RDFieldDefinition*& field, const RDFieldFormat*& format,
        const RDFontColour*& fontColour) const = 0;
};
