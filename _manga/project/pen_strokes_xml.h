// The recorded strokes of a pen layer in the project XML: the "Pen" child of
// the layer's element holds one "Obj" per stroke with its size, colour,
// anti-aliasing and eraser flag, its brush as an "Info" child and one "V"
// per pen sample (position and, unless 1, pressure).
#pragma once

class TiXmlElement;

namespace vask {

class CMangaLayer;

// Appends one "Obj" per recorded stroke of the layer to the "Pen" element.
void WritePenStrokesXml(CMangaLayer& layer, TiXmlElement* pen);
// Records the strokes under the first "Pen" child of the layer element anew
// (after those the layer holds), then starts re-rendering the layer from
// its strokes, also without a "Pen" child. A number that does not parse
// throws boost::bad_lexical_cast; the strokes recorded before it stay.
void ReadPenStrokesXml(CMangaLayer& layer, const TiXmlElement* layerElement);

} // namespace vask
