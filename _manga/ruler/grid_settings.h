// The canvas grid: whether the grid and the pixel grid are shown, the unit the
// grid spacing is given in and the spacing of each unit. One record lives in
// the engine settings, so one grid applies to every canvas; the settings
// reader and writer store it under the "view/grid..." keys.
#pragma once

#include <cstdint>

namespace vask {

class CGridSettings {
public:
    // Record units (the settings file numbers them 0 px, 1 cm, 2 divisions, 3 mm).
    enum : int32_t { kUnitPixels = 0, kUnitCm = 1, kUnitMm = 2, kUnitDivisions = 3 };

    CGridSettings() = default;

    bool IsGridVisible() const { return m_showGrid != 0; }
    void SetGridVisible(bool on) { m_showGrid = on ? 1 : 0; }
    bool IsPixelGridVisible() const { return m_showPixelGrid != 0; }
    void SetPixelGridVisible(bool on) { m_showPixelGrid = on ? 1 : 0; }

    // No range check: the settings reader and writer go through these.
    int32_t GetUnit() const { return m_unit; }
    void SetUnit(int32_t unit) { m_unit = unit; }
    bool IsUnitPixels() const { return m_unit == kUnitPixels; }
    bool IsUnitCm() const { return m_unit == kUnitCm; }
    bool IsUnitMm() const { return m_unit == kUnitMm; }
    bool IsUnitDivisions() const { return m_unit == kUnitDivisions; }

    // Each pair setter selects its unit and clamps both sizes: pixels
    // 5..1000, centimetres 0.1..100, millimetres 1..1000, divisions 1..100.
    void SetPixelGrid(int32_t width, int32_t height);
    void SetCmGrid(double width, double height);
    void SetMmGrid(double width, double height);
    void SetDivisionGrid(int32_t x, int32_t y);
    // The same clamps, the unit unchanged.
    void SetPixelWidth(int32_t v);
    void SetPixelHeight(int32_t v);
    void SetCmWidth(double v);
    void SetCmHeight(double v);
    void SetMmWidth(double v);
    void SetMmHeight(double v);
    void SetDivisionsX(int32_t v);
    void SetDivisionsY(int32_t v);
    // Sub-lines per pixel-unit cell, clamped to 1..10.
    void SetSubdivisions(int32_t count);
    int32_t GetSubdivisions() const { return m_subdivisions; }

    int32_t GetPixelWidth() const { return m_pixelWidth; }
    int32_t GetPixelHeight() const { return m_pixelHeight; }
    double GetCmWidth() const { return m_cmWidth; }
    double GetCmHeight() const { return m_cmHeight; }
    double GetMmWidth() const { return m_mmWidth; }
    double GetMmHeight() const { return m_mmHeight; }
    int32_t GetDivisionsX() const { return m_divisionsX; }
    int32_t GetDivisionsY() const { return m_divisionsY; }
    // Every 8th pixel line is drawn stronger (every 64th stronger still).
    int32_t GetPixelGridInterval() const { return m_pixelGridInterval; }
    // The pixel grid shows from this zoom on.
    double GetPixelGridMinZoom() const { return m_pixelGridMinZoom; }

    // Both centimetre sizes exactly 1 and one centimetre at least 100 view
    // pixels wide at the zoom and resolution (dpi).
    bool IsFineCm(double zoom, int32_t dpi) const;

    // Every setting equal.
    bool operator==(const CGridSettings& other) const;

private:
    int32_t m_unit = kUnitCm;
    uint8_t m_showGrid = 1;
    int32_t m_pixelWidth = 100;
    int32_t m_pixelHeight = 100;
    double m_cmWidth = 1.0;
    double m_cmHeight = 1.0;
    double m_mmWidth = 10.0;
    double m_mmHeight = 10.0;
    int32_t m_divisionsX = 2;
    int32_t m_divisionsY = 2;
    int32_t m_subdivisions = 1;
    uint8_t m_showPixelGrid = 1;
    int32_t m_pixelGridInterval = 8;
    double m_pixelGridMinZoom = 6.0;
};

} // namespace vask
