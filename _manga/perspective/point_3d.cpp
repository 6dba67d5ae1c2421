/*
 * Does the vector arithmetic of the scene and builds the matrices that place its objects. The
 * matrix setters overwrite all 16 values and never add to what was there, so transforms are
 * combined through SetProduct, whose left factor acts first. Turning a point builds such a matrix
 * and applies it without translation. SetObject chains turns, roll and move in this way, and
 * SetObjectScaled puts a scale in front.
 */
#include "_manga/perspective/point_3d.h"

#include <cmath>

namespace vask {

TPoint3D& TPoint3D::operator+=(const TPoint3D& p)
{
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
}

TPoint3D& TPoint3D::operator-=(const TPoint3D& p)
{
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
}

TPoint3D& TPoint3D::operator*=(double k)
{
    x *= k;
    y *= k;
    z *= k;
    return *this;
}

TPoint3D TPoint3D::operator+(const TPoint3D& p) const
{
    return TPoint3D(x + p.x, y + p.y, z + p.z);
}

TPoint3D TPoint3D::operator-(const TPoint3D& p) const
{
    return TPoint3D(x - p.x, y - p.y, z - p.z);
}

TPoint3D TPoint3D::operator*(double k) const
{
    return TPoint3D(x * k, y * k, z * k);
}

void TPoint3D::Negate()
{
    x = -x;
    y = -y;
    z = -z;
}

double TPoint3D::Dot(const TPoint3D& p) const
{
    return x * p.x + y * p.y + z * p.z;
}

void TPoint3D::SetCross(const TPoint3D& a, const TPoint3D& b)
{
    // All three components are worked out before Set stores any, so a or b may be this very
    // vector.
    Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void TPoint3D::SetTriangleNormal(const TPoint3D& p0, const TPoint3D& p1, const TPoint3D& p2)
{
    // The order of the points decides the side: (0, 0, 0), (1, 0, 0), (1, 1, 0) give (0, 0, 1),
    // and the reverse order gives (0, 0, -1). Points on one line give zero.
    SetCross(p1 - p0, p2 - p1);
}

double TPoint3D::Length() const
{
    return std::sqrt(LengthSq());
}

double TPoint3D::LengthSq() const
{
    return x * x + y * y + z * z;
}

double TPoint3D::Distance(const TPoint3D& p) const
{
    return (*this - p).Length();
}

void TPoint3D::SetLength(double length)
{
    const double current = Length();
    // Guards the division. (3, 0, 4) set to length 10 is multiplied by 10 / 5 and becomes (6, 0,
    // 8).
    if (current != 0.0)
        *this *= length / current;
}

void TPoint3D::RotateX(double angle)
{
    TMatrix3D r;
    r.SetRotateX(angle);
    *this = r.TransformVector(*this);
}

void TPoint3D::RotateY(double angle)
{
    TMatrix3D r;
    r.SetRotateY(angle);
    *this = r.TransformVector(*this);
}

void TPoint3D::RotateZ(double angle)
{
    TMatrix3D r;
    r.SetRotateZ(angle);
    *this = r.TransformVector(*this);
}

TPoint3D TMatrix3D::TransformPoint(const TPoint3D& p) const
{
    TPoint3D out = TransformVector(p);
    out += TPoint3D(m[12], m[13], m[14]);
    return out;
}

TPoint3D TMatrix3D::TransformVector(const TPoint3D& v) const
{
    return TPoint3D(v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                    v.x * m[2] + v.y * m[6] + v.z * m[10]);
}

void TMatrix3D::SetProduct(const TMatrix3D& a, const TMatrix3D& b)
{
    // Collected in a local array so that a or b may be this matrix; writing straight into m would
    // change factors still to be read.
    double product[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * i + k] * b.m[4 * k + j];
            product[4 * i + j] = sum;
        }
    }
    for (int i = 0; i < 16; ++i)
        m[i] = product[i];
}

void TMatrix3D::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0 : 0.0;
}

void TMatrix3D::SetTranslate(double tx, double ty, double tz)
{
    SetIdentity();
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
}

void TMatrix3D::SetScale(double sx, double sy, double sz)
{
    SetIdentity();
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
}

void TMatrix3D::SetTurn(int a, int b, double angle, double sign)
{
    SetIdentity();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // 5 * a is the diagonal element of axis a, and 4 * a + b is row a, column b. For SetRotateY,
    // with axes 0 and 2, the sines land in m[2] and m[8].
    m[5 * a] = c;
    m[5 * b] = c;
    m[4 * a + b] = sign * s;
    m[4 * b + a] = -sign * s;
}

void TMatrix3D::SetRotateX(double angle)
{
    // The negative sign makes a quarter turn take (0, 0, 1) to (0, 1, 0).
    SetTurn(1, 2, angle, -1.0);
}

void TMatrix3D::SetRotateY(double angle)
{
    SetTurn(0, 2, angle, 1.0);
}

void TMatrix3D::SetRotateZ(double angle)
{
    SetTurn(0, 1, angle, 1.0);
}

void TMatrix3D::SetRotateAxis(double x, double y, double z, double angle)
{
    // The axis must have length 1, or the result also distorts. About the x and y axes this
    // matches SetRotateX and SetRotateY, but about (0, 0, 1) it turns the opposite way to
    // SetRotateZ.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    for (double& v : m)
        v = 0.0;
    m[0] = c + x * x * t;
    m[1] = t * x * y - z * s;
    m[2] = t * x * z + y * s;
    m[4] = t * x * y + z * s;
    m[5] = c + y * y * t;
    m[6] = t * y * z - x * s;
    m[8] = t * x * z - y * s;
    m[9] = t * y * z + x * s;
    m[10] = c + z * z * t;
    m[15] = 1.0;
}

void TMatrix3D::SetObject(const TPoint3D& pos, double rx, double ry, double rz)
{
    TMatrix3D turnX;
    TMatrix3D turnY;
    turnX.SetRotateX(rx);
    turnY.SetRotateY(ry);
    TMatrix3D turn;
    turn.SetProduct(turnX, turnY);
    // Turns keep lengths, so the axis has the unit length SetRotateAxis needs. With rx = 0 and ry
    // a quarter turn it is (-1, 0, 0), and rz then rolls about the x direction.
    const TPoint3D axis = turn.TransformPoint(TPoint3D(0.0, 0.0, 1.0));
    TMatrix3D roll;
    roll.SetRotateAxis(axis.x, axis.y, axis.z, rz);
    TMatrix3D move;
    move.SetTranslate(pos.x, pos.y, pos.z);
    TMatrix3D turned;
    turned.SetProduct(turn, roll);
    // The move comes last, so the turns do not swing pos around the origin.
    SetProduct(turned, move);
}

void TMatrix3D::SetObjectScaled(const TPoint3D& pos, double rx, double ry, double rz, double sx, double sy,
                                double sz)
{
    TMatrix3D scale;
    scale.SetScale(sx, sy, sz);
    TMatrix3D placement;
    placement.SetObject(pos, rx, ry, rz);
    // Scaling first stretches along the object's own axes and leaves pos unscaled.
    SetProduct(scale, placement);
}

void TMatrix3D::SetFlattenY()
{
    SetIdentity();
    m[5] = 0.0;
}

} // namespace vask
