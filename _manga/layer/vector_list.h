// The vector objects of a vector layer. Empty for now; the objects, their
// selection and their rendering come with the vector objects.
#pragma once

namespace vask {

class CVectorList {
};

} // namespace vask
