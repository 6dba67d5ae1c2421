// What the code below the main window asks of it after a change: the update
// flags and the refresh requests of its menus, bars and panels.
#pragma once

#include <cstdint>

class WidgetCanvas;

class CUpdateHost
{
public:
    // Refreshes what the flags of update_flags.h name.
    virtual void mangaUpdate(uint32_t flags) = 0;
    virtual void updateUndoButtons() = 0;
    virtual void updateEditMenu() = 0;
    virtual void updateSnapButton() = 0;
    virtual void updateGradPreview(int index) = 0;
    virtual void refreshColors() = 0;
    virtual void recordColorHistory() = 0;
    virtual void afterFilter(WidgetCanvas* canvas) = 0;
    virtual void afterCmsChange(WidgetCanvas* canvas) = 0;
    virtual void heapSecure() = 0;
    // Ends a floating selection or a transform in progress.
    virtual void endFloating(bool commitLiquify) = 0;
    virtual void endFloating() = 0;
    virtual bool isWheelForbidden() = 0;

protected:
    ~CUpdateHost() = default;
};
