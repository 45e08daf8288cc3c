#pragma once
// Installs the text object kind (record 165, which a field heading shares)
// so that sections read, save and paste text objects. Called once at
// start-up, after the object formats are installed.
void installTextObjectKinds();
