// The geometry a gradation renderer receives with a colour table: where the
// gradient runs, its shape, how it continues past its ends, and two flags.
#pragma once

namespace vask {

// Values of TGradationShape::type.
enum : int {
    GRADIENT_LINEAR = 0,
    // By the distance from the start point.
    GRADIENT_CIRCULAR = 1,
    // By the angle around the start point.
    GRADIENT_ANGULAR = 2,
};

// Values of TGradationShape::spread.
enum : int {
    // Clamped at both ends.
    GRADIENT_REPEAT_NONE = 0,
    GRADIENT_REPEAT = 1,
    GRADIENT_REFLECT = 2,
};

struct TGradationShape {
    // Start point.
    double x0;
    double y0;
    // End point.
    double x1;
    double y1;
    int type;
    int spread;
    // Anti-aliased evaluation.
    bool antiAlias;
    // Blend keeping the destination's alpha.
    bool protectAlpha;

    TGradationShape() { Reset(); }

    void Reset()
    {
        Set(100, 100, 200, 150, GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
        antiAlias = true;
        protectAlpha = false;
    }

    // The flags stay as they are.
    void Set(double startX, double startY, double endX, double endY, int shapeType, int spreadMode)
    {
        x0 = startX;
        y0 = startY;
        x1 = endX;
        y1 = endY;
        type = shapeType;
        spread = spreadMode;
    }
};

} // namespace vask
