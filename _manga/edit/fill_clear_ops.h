// The edit operations that fill or clear the selected area of the current
// layer, of its mask or of several layers in one step, and that paint a
// layer's materials into its bitmap. With no selection content the whole
// bitmap is filled or cleared. Fill and clear return the UpdateFlags 545
// (LAYER, NAVI_R, CHILD_R), 0 when refused (no record, no change).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

class CMangaEdit;

// "Fill (Selected)"; refused for a locked or hidden layer, a 16-bit grey
// pixel target and while the mouse is down. The colour is 0xAARRGGBB; with
// protect alpha a colour layer keeps every alpha.
int32_t FillSelected(CMangaEdit* edit, uint32_t colour);
// FillSelected with the brush environment's stored foreground colour.
int32_t FillSelectedStoredColor(CMangaEdit* edit);
// "Clear (Selected)": layer pixels erased by the coverage (grey and one-bit
// lowered), a mask scaled by one minus the coverage; refused for a locked or
// hidden layer and a 16-bit grey pixel target.
int32_t ClearSelected(CMangaEdit* edit);
// "ClearMany (Selected)" / "ClearMany (Whole)" over the listed layers
// (locked, hidden and missing ones skipped); masks lowered by the coverage.
// Always 0.
int32_t ClearMany(CMangaEdit* edit, const std::vector<int32_t>& indices);
// The layer menu's clear: the pending pen stroke dropped, then ClearMany of
// the marked layers when more than one is marked, else ClearSelected; 0
// while the mouse is down.
int32_t ClearLayer(CMangaEdit* edit);
// ClearMany of every shown, unlocked layer whose content meets the
// selection; 0, nothing recorded, when none does.
int32_t ClearThrough(CMangaEdit* edit);
// The current raster layer's materials painted into its bitmap and removed
// (one undo step with the caption); nothing without materials or on a
// 16-bit grey layer.
void RasterizeMaterials(CMangaEdit* edit, const std::string& caption);

} // namespace vask
