// The main window's auto-save of open documents and the recovery of those an
// unfinished run left. Not built yet: nothing is saved and nothing is offered.
#pragma once

class AutoSave
{
public:
    // The periodic check of the idle tick.
    void tick() {}
    // Offers every document an earlier run left in the auto-save folder.
    void recover() {}

    // "env/autoSave": documents are saved at all; "env/autoSaveHistory":
    // every saved file is kept.
    bool enabled = true;
    bool keepHistory = false;
};
