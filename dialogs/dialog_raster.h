// The options of rasterizing into a new canvas ("Rasterize Option"): output
// depth, three check boxes and the area. Only its values exist yet: the
// choices remembered from the last accepted run, the area combo enabled
// unless the document has a selection or its comic guide is hidden;
// running it accepts them.
#pragma once

#include <QDialog>

class WidgetCanvas;

// The choices kept from one accepted run to the next in a run of the program.
struct RasterChoices {
    int output = 0;  // 0 colour, 1 grey, 2 monochrome
    bool forceBlackWhite = false;
    bool excludeText = false;
    bool noHalftone = false;
    int area = 0;  // 0 canvas, 1 crop marks, 2 finish line, 3 safe line
};

class DialogRaster : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    static RasterChoices& remembered()
    {
        static RasterChoices choices;
        return choices;
    }
    // The area choice follows the document of the canvas window.
    void setAreaEnabled(bool enabled) { m_areaEnabled = enabled; }
    bool isAreaEnabled() const { return m_areaEnabled; }
    RasterChoices choices() const { return remembered(); }
    int exec() override { return QDialog::Accepted; }

private:
    bool m_areaEnabled = true;
};
