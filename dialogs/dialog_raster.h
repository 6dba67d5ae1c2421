// "Rasterize Option": the output depth, the area taken from the canvas or
// the comic guide, and whether layer colours are forced to black or white,
// text layers left out and halftoning not applied. The panel starts from the
// choices of the last completed rasterization of the run.
#pragma once

#include "dialogs/option_dialog.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace vask {
class CMangaDoc;
struct TRasterizeRequest;
} // namespace vask

// The choices kept from one completed rasterization to the next in a run.
struct RasterChoices {
    int output = 0;  // 0 colour, 1 grey, 2 monochrome
    bool forceBlackWhite = false;
    bool excludeText = false;
    bool noHalftone = false;
    int area = 0;  // 0 canvas, 1 crop marks, 2 finish line, 3 safe line
};

class WidgetRasterOption : public QWidget
{
    Q_OBJECT

public:
    WidgetRasterOption();

    static RasterChoices& remembered();
    // Fills the area choice for the document (null: no document): the two
    // guide frames only when its comic guide is no spread; the choice fixed
    // at "Canvas" while it has a selection or its guide is hidden.
    void setDocument(vask::CMangaDoc* doc);
    // The panel's choices, the area index as the combo shows it.
    RasterChoices choices() const;
    // The options of the rasterize operation; the area only while its combo
    // is enabled.
    void getOptions(vask::TRasterizeRequest& request) const;

    QComboBox* m_output;
    QCheckBox* m_force;
    QCheckBox* m_excludeText;
    QCheckBox* m_noHalftone;
    QComboBox* m_area;
};

class DialogRaster : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogRaster(QWidget* parent = nullptr);

    WidgetRasterOption* m_options;
};
