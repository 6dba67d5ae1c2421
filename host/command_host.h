// The main window's commands that panels and dialogs run, and the gradient
// list of the gradient tool.
#pragma once

#include "_manga/gradient/gradient.h"

#include <vector>

class CCommandHost
{
public:
    virtual void onFileOpen() = 0;
    virtual void onFileOpenAsLayer() = 0;
    virtual void onLayerAdd32() = 0;
    virtual void onLayerAdd8() = 0;
    virtual void onLayerAdd1() = 0;
    virtual void onLayerAddFolder() = 0;
    virtual void onLayerAddLM() = 0;
    virtual void onLayerDuplicate() = 0;
    virtual void onLayerMerge() = 0;
    virtual void onLayerRemove() = 0;
    virtual void onLayerClear() = 0;
    virtual void onLayerConvert32() = 0;
    virtual void onColorSwap() = 0;
    virtual void editMaterialProperty() = 0;
    virtual void switchPenTail(bool tail) = 0;
    virtual void setGradTool() = 0;
    virtual void selectCustomGradation() = 0;
    // Returned by mutable reference, so a caller's edits change the list itself, without a call
    // that reports them to the host.
    virtual std::vector<vask::CGradient>& gradientList() = 0;
    virtual int gradientIndex() const = 0;
    virtual void setGradientIndex(int index) = 0;

protected:
    // Protected and non-virtual: code holding a CCommandHost pointer can run commands but cannot
    // delete through it, so the lifetime stays with the implementer.
    ~CCommandHost() = default;
};
