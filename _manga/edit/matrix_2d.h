// A 3 x 3 matrix of plane transforms acting on column vectors (x, y, 1): the
// mapping of the gradation renderers from image pixels to the gradient's
// own axis.
#pragma once

namespace vask {

struct TMatrix2D {
    // Row-major.
    double m[3][3];

    // The identity.
    TMatrix2D();

    // Rows (cos a, -sin a, 0), (sin a, cos a, 0), (0, 0, 1).
    void SetRotate(double a);
    // Rows (1, 0, dx), (0, 1, dy), (0, 0, 1).
    void SetTranslate(double dx, double dy);
    // Rows (sx, 0, 0), (0, sy, 0), (0, 0, 1).
    void SetScale(double sx, double sy);
    // This becomes this x other.
    void Multiply(const TMatrix2D& other);
};

} // namespace vask
