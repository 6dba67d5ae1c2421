/*
 * Finds the neighbouring size in one pass over an unsorted list; strict comparisons skip entries
 * equal to the current size.
 */
#include "panels/brush_size_steps.h"

double stepBrushSize(double size, const std::vector<double>& sizes, bool up)
{
    bool found = false;
    double target = size;
    for (double entry : sizes) {
        const bool beyond = up ? entry > size : entry < size;
        if (beyond && (!found || (up ? entry < target : entry > target))) {
            target = entry;
            found = true;
        }
    }
    return target;
}
