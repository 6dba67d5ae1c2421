// The geometry of a gradient: where it runs, its shape and how it repeats.
#pragma once

namespace vask {

// Values of TGradientShape::m_shape.
enum : int {
    GRADIENT_LINEAR = 0,
    // By the distance from the start point.
    GRADIENT_CIRCULAR = 1,
    // By the angle around the start point.
    GRADIENT_ANGULAR = 2,
};

// Values of TGradientShape::m_repeat.
enum : int {
    // Clamped at both ends.
    GRADIENT_REPEAT_NONE = 0,
    GRADIENT_REPEAT = 1,
    GRADIENT_REFLECT = 2,
};

struct TGradientShape {
    double m_x1;
    double m_y1;
    double m_x2;
    double m_y2;
    int m_shape;
    int m_repeat;
    // Anti-aliased evaluation.
    bool m_smooth;
    // Blend keeping the destination's alpha.
    bool m_keepAlpha;

    TGradientShape()
        : m_x1(100), m_y1(100), m_x2(200), m_y2(150), m_shape(GRADIENT_LINEAR), m_repeat(GRADIENT_REPEAT_NONE),
          m_smooth(true), m_keepAlpha(false)
    {
    }

    void Set(double x1, double y1, double x2, double y2, int shape, int repeat)
    {
        m_x1 = x1;
        m_y1 = y1;
        m_x2 = x2;
        m_y2 = y2;
        m_shape = shape;
        m_repeat = repeat;
    }
};

} // namespace vask
