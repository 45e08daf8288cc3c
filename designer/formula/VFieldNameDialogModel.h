#pragma once
// What the field name dialogs decide apart from their windows: the caption,
// messages and help id of a kind of field, and whether a name typed for a
// new field, or as the new name of one, may be taken: not empty, not held
// by another field of that kind, and for a custom function a formula name
// that is no keyword or function name.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldManager;

class VFieldNameDialogModel {
public:
    static constexpr int MaxNameLength = 255;
    static constexpr uint32_t FieldNameTemplate = 16733;
    static constexpr uint32_t NewFormulaWithExpertTemplate = 16888;
    static constexpr uint32_t NewCustomFunctionWithExtractorTemplate = 17414;

    enum class Answer {
        // The name may be taken: the dialog ends with OK.
        Accept,
        // Nothing to rename: the dialog ends as if cancelled.
        Unchanged,
        // Refused: `getRefusal` says why (empty without a message).
        Refused,
    };

    // `oldName` empty: a new field.
    VFieldNameDialogModel(RDFieldManager& manager, int32_t kind, const CString& oldName = CString());

    // The caption's string id; 0 keeps the template's "Enter Field Name".
    uint32_t getCaptionId() const;
    uint32_t getEmptyNameMessageId() const { return m_emptyMessageId; }
    uint32_t getNameExistsMessageId() const { return m_existsMessageId; }
    // The help id of the dialog on `templateId`; the variant with the
    // expert button keeps the template's id for every kind.
    uint32_t getHelpId(uint32_t templateId, bool withExpertButton) const;
    // The old name as the edit starts with it.
    CString getInitialName() const { return m_oldName.Left(MaxNameLength); }

    // Whether OK (and the expert button) may be pressed for the text.
    static bool canAccept(const CString& name) { return !name.IsEmpty(); }
    Answer check(const CString& name);
    const CString& getRefusal() const { return m_refusal; }

private:
    bool nameExists(const CString& name) const;
    Answer refuse(uint32_t messageId, const CString& name);

    RDFieldManager& m_manager;
    CString m_oldName;
    int32_t m_kind;
    uint32_t m_emptyMessageId = 0;
    uint32_t m_existsMessageId = 0;
    CString m_refusal;
};
