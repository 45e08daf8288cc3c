#pragma once
// Message boxes built from the string table. Texts are formatted with the
// message formatter; boxes without an owner are task-modal when the thread
// has no active top-level window.
#include "foundation/strings/MessageFormatter.h"

// The pressed button, or -1 when a string is missing or formatting fails.
int MessageBoxFromResourcesForWindow(HWND owner, UINT captionId, UINT textId, UINT style, std::initializer_list<MessageArgument> arguments = {});
int MessageBoxFromResources(UINT captionId, UINT textId, UINT style, std::initializer_list<MessageArgument> arguments = {});
// Under the code's group caption ("Error" without one); the code's own text
// formatted with the arguments, or "Error code %d" without one.
int ShowErrorCodeMessage(uint32_t code, std::initializer_list<MessageArgument> arguments = {});
// Shows the preloaded out-of-memory texts, which need no allocation.
int ShowOutOfMemoryMessage();
// Loads the texts ShowOutOfMemoryMessage shows; false when one is missing.
bool PreloadOutOfMemoryTexts();
