#pragma once
// The engine of masked fields: it takes an edit mask (MaskPattern.h), shows
// a text of fixed length in which the mask's literals stand in place and
// every free position shows the prompt, lets the user type, delete, cut
// and paste only what fits the mask, changes letters to the case the mask
// asks, and validates a finished value against the mask and the kind and
// limits of what is entered.
//
// The engine is not a window: it reaches the window it serves only through
// its own window operations, which the controls implement (CMaskEdit, the
// edit child of CMaskCombo) or leave empty (VMaskValidate). Positions are
// counted in characters, a surrogate pair being one; the window's offsets
// in UTF-16 units are converted at the seam. Everything runs on the
// user-interface thread.
//
// Three states, chosen by the last setMask: no mask (a plain edit),
// masked, or password (a plain edit with the password style and "*",
// which refuses copy and cut). With no mask or a password every handler
// forwards to the matching default operation and getText and setText pass
// the window text through.
#include "platform/mfc/core/CString.h"
#include "platform/user/Messages.h"
#include "widgets/masks/MaskMessageIds.h"
#include "widgets/masks/MaskPattern.h"

#include <cstdint>
#include <string>

class CWnd;

// A date-time limit of the engine: a day number and seconds; -1 for none.
struct MaskDateTimeLimit {
    int32_t date = -1;
    int32_t time = -1;
};

class CMaskBase {
public:
    // Which value check validate applies.
    enum CheckKind : int32_t {
        NumberCheck,
        CurrencyCheck,
        StringCheck,
        DateCheck,
        TimeCheck,
        DateTimeCheck,
        NoCheck
    };

    CMaskBase() = default;
    virtual ~CMaskBase() = default;
    CMaskBase(const CMaskBase&) = delete;
    CMaskBase& operator=(const CMaskBase&) = delete;

    // Prepares the window once it exists; TRUE.
    virtual BOOL attachWindow() { return TRUE; }

    // The window operations, implemented by each control.
    virtual void setPasswordStyle(BOOL on) = 0;
    virtual void defaultOnChar(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    virtual void defaultOnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    virtual void defaultOnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    virtual UINT defaultOnGetDlgCode() = 0;
    virtual void defaultOnLButtonUp(UINT nFlags, int x, int y) = 0;
    virtual void defaultOnLButtonDown(UINT nFlags, int x, int y) = 0;
    virtual BOOL openClipboard() = 0;
    // The window's own clipboard commands, without mask logic.
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual WCHAR getPasswordChar() = 0;
    virtual void setPasswordChar(WCHAR mark) = 0;
    virtual void getWindowText(CString& text) = 0;
    virtual void setWindowText(LPCWSTR text) = 0;
    virtual BOOL getModify() = 0;
    virtual void setModify(BOOL modified) = 0;
    virtual int32_t getLimitText() { return m_limitText; }
    // Keeps n (32767 for 0); the controls also give it to the window. TRUE.
    virtual BOOL setLimitText(int32_t n);
    // The selection, in UTF-16 units.
    virtual void getSel(int& start, int& end) = 0;
    virtual void setSel(int start, int end, BOOL noScroll) = 0;
    virtual CWnd* getOwnerWnd() = 0;
    virtual HWND getSafeHwnd() = 0;
    virtual DWORD getStyle() = 0;
    virtual void setFocus() = 0;
    virtual LRESULT sendMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual CWnd* getWnd() = 0;
    virtual int messageBox(LPCWSTR text, LPCWSTR caption, UINT type) = 0;

    // The value: with the mask active, the window text with a space for
    // every empty position and the literals in place; else the window text.
    virtual void getText(CString& value);
    // Shows the value under the mask (literals put in place, spaces at free
    // positions shown as the prompt); else sets the window text.
    virtual void setText(const CString& value);
    // Whether the field may be written; TRUE.
    virtual BOOL canEdit() { return TRUE; }
    // When the text was modified, sets the text kept at focus and clears the
    // modified flag; FALSE when nothing was modified.
    virtual BOOL restoreIfModified();

    // Sets or changes the mask; the characters entered keep their order
    // under the new mask. FALSE, with nothing changed, for a mask longer
    // than the limit.
    BOOL setMask(const CString& mask, const MaskPatternLimits& limits = {});
    CString getMask() const { return m_mask; }
    // "Password" or "*", without regard to case.
    static BOOL isPasswordMask(LPCWSTR mask);
    // The check kind of an internal field value type.
    void setFieldValueType(int32_t type);
    int32_t getCheckKind() const { return m_checkKind; }
    BOOL isPasswordMode() const { return m_passwordMode; }
    BOOL isMaskActive() const { return !m_mask.IsEmpty() && !m_passwordMode; }
    int32_t getDisplayLength() const { return m_displayLength; }

    // TRUE for a valid value. `errorPos` receives the character position of
    // the first bad character (0 when none), `message` the message (empty
    // when valid); the caller shows it.
    BOOL validate(const CString& text, int* errorPos, CString* message);

    // Installs the process-wide message table; TRUE.
    static BOOL setMessageIds(const MaskMessageIds& ids);

    // The handlers the controls route their messages to.
    void onChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void onKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void onKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void onLButtonDown(UINT nFlags, int x, int y);
    void onLButtonUp(UINT nFlags, int x, int y);
    // `message` is what the dialog manager asks about (null when not given):
    // Escape is wanted while there is a change for it to take back.
    UINT onGetDlgCode(const MSG* message = nullptr);
    // The field gained the focus: its value is kept for Escape, and a caret
    // (a selection of one character or none) goes to the next editable position.
    void onSetFocus();

    // Limits the owner writes: strict enforcement, the number or length
    // limits, and the date, time and date-time limits (-1: none).
    BOOL m_strict = FALSE;
    double m_minValue = 0.0;
    double m_maxValue = 1.7976931348623157e308;

private:
    // Caret and selection, in characters.
    void selection(int32_t& start, int32_t& end);
    void select(int32_t start, int32_t end);
    void setCaret(int32_t p);
    void normaliseCaret();
    std::u32string windowCharacters();
    // Replaces the characters from `start` by `replacement` (same count).
    void replaceCharacters(int32_t start, const std::u32string& replacement);

    std::u32string displayOf(const std::u32string& raw, char32_t fill) const;
    std::u32string unmaskedOf(const std::u32string& display) const;
    std::u32string conformed(const std::u32string& value) const;
    std::u32string emptyDisplay() const;
    char32_t resetCharacter(int32_t p) const;

    bool readOnlyWindow();
    void typeCharacter(char32_t ch);
    void deleteSelection(bool backwards);
    void arrowKey(bool right, bool shift);
    void homeOrEnd(bool end, bool shift);
    void cutText();
    void copyText();
    void pasteText();

    BOOL validateNumber(const CString& text, int32_t& errorPos, CString& message);
    BOOL validateString(const CString& text, int32_t& errorPos, CString& message);
    BOOL validateMaskedText(const std::u32string& text, int32_t& errorPos, CString& message);
    BOOL validateDateTime(const CString& text, CString& message);

    // The fields in their order; the limits above and below are the owner's.
    int32_t m_checkKind = StringCheck;
    BOOL m_passwordMode = FALSE;
    BOOL m_maskMode = FALSE;
    CString m_mask;
    char32_t m_promptChar = U'_';
    int32_t m_displayLength = 0;
    int32_t m_activeEnd = 0;
    int32_t m_mouseDownX = 0;
    CString m_savedText;
    int32_t m_limitText = -1;

public:
    int32_t m_minDate = -1;
    int32_t m_maxDate = -1;
    int32_t m_minTime = -1;
    int32_t m_maxTime = -1;
    MaskDateTimeLimit m_minDateTime;
    MaskDateTimeLimit m_maxDateTime;

private:
    BOOL m_highSurrogatePending = FALSE;
    uint16_t m_pendingHighSurrogate = 0;
    // The mask read into its positions.
    MaskPattern m_pattern;
};
