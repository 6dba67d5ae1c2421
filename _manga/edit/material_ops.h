// The edit operations on the current layer's materials: pictures and comic
// frames lying over a raster layer. Each records one undo step.
#pragma once

#include "_manga/core/geometry_d.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

class CImage32;
class CMangaEdit;

// "Delete Material": the current item goes; the item taking its index, or
// the topmost selected one, becomes current and selected. Nothing for an
// empty list.
void DeleteCurrentMaterial(CMangaEdit* edit);
// The current item one place up (drawn later) / down, recorded with the
// caption; nothing for the last (first) item.
void MoveCurrentMaterialUp(CMangaEdit* edit, const std::string& caption);
void MoveCurrentMaterialDown(CMangaEdit* edit, const std::string& caption);
// The current item's scales back to 1 and / or its rotation to 0.
void ResetCurrentMaterialPlacement(CMangaEdit* edit, bool scale, bool rotation, const std::string& caption);
// "Add Material (Koma)": a frame of the band width over the rectangle, a
// polygon frame when shape holds points. Black, or with useForeground the foreground colour;
// an 8-bit layer takes its grey, a one-bit layer white or, for a dark
// colour, black. Raster layers only; a full list adds and records nothing.
void AddFrameMaterial(CMangaEdit* edit, double x, double y, double w, double h, const std::vector<TPointD>& shape,
                      bool useForeground, int32_t frameWidth = 1);
// "Add Material": a picture centred at (x, y), grey on 8-bit and one-bit
// layers. Raster layers only; a full list adds and records nothing.
void AddImageMaterial(CMangaEdit* edit, const CImage32& image, double x, double y);

} // namespace vask
