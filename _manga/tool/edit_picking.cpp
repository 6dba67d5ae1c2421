// The edit context's picking: eyedropper, text and material hits, layer
// pick, shape permission and the snap-ruler helpers.
#include "_manga/tool/manga_edit.h"

namespace vask {

bool CMangaEdit::CanPickColorAt(int32_t, int32_t, bool) const
{
    return false;
}

bool CMangaEdit::CanPickColorHere(bool) const
{
    return false;
}

uint32_t CMangaEdit::SampleCanvasColor(int32_t, int32_t) const
{
    return 0;
}

uint32_t CMangaEdit::PickColorAt(int32_t, int32_t, bool)
{
    return 0;
}

bool CMangaEdit::HitVectorTextObject(int32_t& layerIndex, int32_t& objectIndex, bool)
{
    layerIndex = objectIndex = -1;
    return false;
}

bool CMangaEdit::HitTextLayer(int32_t& layerIndex) const
{
    layerIndex = -1;
    return false;
}

bool CMangaEdit::IsTextInsertPoint(double, double) const
{
    return false;
}

int32_t CMangaEdit::HitMaterialItem() const
{
    return -1;
}

std::vector<int32_t> CMangaEdit::GetLayersAtPoint(int32_t, int32_t) const
{
    return {};
}

uint32_t CMangaEdit::PickLayerAt(int32_t, int32_t, bool)
{
    return 0;
}

uint32_t CMangaEdit::PickLayerAtPress(bool)
{
    return 0;
}

bool CMangaEdit::IsShapeToolAllowed() const
{
    return false;
}

bool CMangaEdit::MakeEllipseSnapFromDrag(bool)
{
    return false;
}

int32_t CMangaEdit::HitSnapVertex() const
{
    return -1;
}

double CMangaEdit::GetSelectionMoveDx() const
{
    return 0.0;
}

double CMangaEdit::GetSelectionMoveDy() const
{
    return 0.0;
}

} // namespace vask
