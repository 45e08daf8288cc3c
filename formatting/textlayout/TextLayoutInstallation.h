#pragma once
// Puts the complex-script formatter and renderer under the text objects.

void InstallFormattingTextLayout();
