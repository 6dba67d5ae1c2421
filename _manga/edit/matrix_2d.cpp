/*
 * Builds rotations, translations and scalings and chains them. The setters start again from the
 * identity, so transforms are combined through Multiply, not by calling setters in turn.
 */
#include "_manga/edit/matrix_2d.h"

#include <cmath>

namespace vask {

TMatrix2D::TMatrix2D() : m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

void TMatrix2D::SetRotate(double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    *this = TMatrix2D();
    m[0][0] = c;
    m[0][1] = -s;
    m[1][0] = s;
    m[1][1] = c;
}

void TMatrix2D::SetTranslate(double dx, double dy)
{
    *this = TMatrix2D();
    m[0][2] = dx;
    m[1][2] = dy;
}

void TMatrix2D::SetScale(double sx, double sy)
{
    *this = TMatrix2D();
    m[0][0] = sx;
    m[1][1] = sy;
}

void TMatrix2D::Multiply(const TMatrix2D& other)
{
    // Gathered apart because the old cells are still being read, also when other is this matrix.
    TMatrix2D product;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            product.m[r][c] = m[r][0] * other.m[0][c] + m[r][1] * other.m[1][c] + m[r][2] * other.m[2][c];
    }
    *this = product;
}

} // namespace vask
