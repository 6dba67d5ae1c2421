// The hue/saturation/value picker model behind every colour picker of the
// program, and the swatch drawing helpers of the colour panel and the brush
// thumbnails.
//
// The model knows no widget: it is laid out for a widget size and UI scale,
// paints into its display image, follows integer mouse positions and maps an
// outside colour back onto its markers by a nearest-colour search. Two kinds:
// 0 a saturation/value square with a vertical hue bar on its right, 1 a hue
// ring with the square inside it (at the widget's top-left corner).
//
// Colours are 0xAARRGGBB; a picked colour always has alpha 255.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"

#include <cstdint>

namespace vask {

class CColorPicker {
public:
    CColorPicker();
    ~CColorPicker();
    CColorPicker(const CColorPicker&) = delete;
    CColorPicker& operator=(const CColorPicker&) = delete;

    // Clears the drag flags and puts the markers back to the start.
    void Reset();
    // Slot 0 at the black corner, slot 1 at the top-left; hue row and angle 0.
    // The colours stay.
    void ResetMarkers();
    // Clamped to 0..1; changes nothing else (the owner follows with Resize).
    void SetKind(int kind);
    int GetKind() const { return m_kind; }
    // The active slot's colour.
    uint32_t GetColor() const { return m_colors[m_active]; }
    // Moves the markers to the nearest colour the picker can show. Before the
    // first layout the colour is only stored; the search runs at that layout.
    void SetColor(uint32_t color);
    // Lays the picker out for a widget of w x h at the UI scale.
    void Resize(int w, int h, double scale);
    // Composes the display image over the background colour.
    void Render(uint32_t background);
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    // Rebuilds the square (when rebuild or a hue drag) and the marked copies.
    void UpdateImages(bool rebuild);
    // The square's pixel under the active marker, alpha 255.
    uint32_t GetBoxColor() const;
    // Kind 1: the ring colour in the direction of the angle (radians).
    uint32_t GetHueColorOfAngle(double angle) const;
    // Kind 1: the angle (-pi..pi) of the point as seen from the ring's centre.
    double GetAngleAt(int x, int y) const;
    bool IsInitialised() const { return m_initialised; }

    // Kind 1 measures of a ring mask of width s.
    static int RingThickness(int s);
    static int RingInnerRadius(int s);
    static int RingMarkerRadius(int s);
    static int WheelBoxSide(int s);

    int m_active;
    int m_kind;
    uint32_t m_colors[2];
    CImageView m_view;
    double m_scale;
    CImage32 m_hueBar;
    CImage32 m_box;
    CImage32 m_hueBarMarked;
    CImage32 m_boxMarked;
    CImage8 m_ringMask;
    CImage32 m_ring;
    bool m_initialised;
    TRect m_hueBarRect;
    TRect m_boxRect;
    int m_hueRow[2];
    int m_boxX[2];
    int m_boxY[2];
    double m_hueAngle[2];
    bool m_dragBox;
    bool m_dragHue;

private:
    void LayoutBar(int w, int h);
    void LayoutWheel(int w, int h);
    void ClampMarkers(int boxW, int boxH, int barH);
    void MoveBar(int x, int y);
    void MoveWheel(int x, int y);
    void SearchMarkers();
    // Best (x, y) of the colour in the square of the hue colour; true when
    // strictly nearer than best, which then takes the distance.
    bool FindInBox(uint32_t hueColor, uint32_t color, CImage32& work, uint32_t& best, int& x, int& y) const;
    int RingCentre() const { return m_ringMask.GetWidth() / 2; }

    // SetColor ran before the first layout: the marker search waits for it.
    bool m_searchPending;
};

// The hue colour (full saturation and value, alpha 255) of a direction; red
// points right and the hue grows clockwise on screen.
uint32_t GetHueColorAt(int dx, int dy);
// The saturation/value square of the hue colour: white top-left, the colour
// top-right, black along the bottom.
void FillColorBox(uint32_t color, CImage32& image);
// The round marker at (x, y): the pixel's colour inside a white ring with a
// grey rim, darker on light pixels. For CImage32 and CImageView.
template <class TImage>
void DrawPickerMarker(TImage& image, int x, int y, double scale);

// Swatches. Frames are t nested outlines, t = 1, 2 from UI scale 2, 4 from 4.
// The fore square (0, 0, d, d) over the back square at size - d; active: the
// fore square carries a red border 2t wide.
template <class TImage>
void DrawForeBackColor(TImage& image, uint32_t fore, uint32_t back, int size, int d, bool active, double scale);
// A checkerboard inside the margin with a grey frame; selected: a red frame
// 2t wide around the whole image.
template <class TImage>
void DrawTransparentColor(TImage& image, int margin, bool selected, double scale);
template <class TImage>
void DrawTransparentBadge(TImage& image, double scale);
// The colour with a faint black frame.
template <class TImage>
void DrawColorBadge(TImage& image, uint32_t color, double scale);

} // namespace vask
