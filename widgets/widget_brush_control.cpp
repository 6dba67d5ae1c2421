/*
 * Loads a size bar's position-to-size map with a curve that leaves small brushes the most room.
 */
#include "widgets/widget_brush_control.h"

#include "widgets/map_trackbar.h"

void setupSizeTrackbar(vask::CMapTrackbar& bar)
{
    static const double kPoints[][2] = {{0.0, 0.1},   {0.5, 25.0},   {0.75, 50.0}, {1.0, 150.0},
                                        {1.5, 500.0}, {1.75, 1000.0}, {2.0, 2000.0}};
    // Clearing first lets the setup run again on the same bar without the old points staying in
    // the map.
    bar.ClearMap();
    for (const auto& point : kPoints)
        bar.AddMapPoint(point[0], point[1]);
    bar.SetMinimum(0.1);
}
