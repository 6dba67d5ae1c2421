// The 3D perspective stage of a vector object of kind 12 in its "S" element:
// the "culling" and "shadowing" flags and the children "ObjectCount" (the
// scene's naming counters), "Camera" (the view camera) and "Objects" (one
// "Object" per scene object, meshes with their "Vertices" and "Mesh").
#pragma once

class TiXmlElement;

namespace vask {

class CVectorObject;

// Appends the flags and the three children.
void WriteStage3D(TiXmlElement& element, const CVectorObject& object);
// The object becomes a stage (its name kept) with the element's box, flags,
// counters, view camera and scene objects, then renders the scene. Throws
// boost::bad_lexical_cast for a number that does not parse.
void ReadStage3D(const TiXmlElement& element, CVectorObject& object);

} // namespace vask
