// The materials of a layer: pictures and comic frames lying on it without
// being part of its pixels. Empty for now; the items, their cache and their
// rendering come with the materials.
#pragma once

namespace vask {

class CMaterialList {
};

} // namespace vask
