#pragma once
// Makes the Choose Field dialog the answer of every "Other Fields..." of
// the format pages and the experts (ChooseFieldFor): the dialog shows the
// report's fields that the request offers. Called once at the designer's
// start, after the experts are installed.
void InstallChooseFieldDialog();
