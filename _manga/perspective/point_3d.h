// Points, vectors and 4 x 4 matrices of the 3D scene. The frame has y up and
// the ground at y = 0. Points are row vectors multiplied from the left, so a
// matrix's translation is its fourth row and the product A B applies A first.
#pragma once

namespace vask {

// A point or a vector.
struct TPoint3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    TPoint3D() = default;
    TPoint3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void Set(double x_, double y_, double z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    TPoint3D& operator+=(const TPoint3D& p);
    TPoint3D& operator-=(const TPoint3D& p);
    TPoint3D& operator*=(double k);
    TPoint3D operator+(const TPoint3D& p) const;
    TPoint3D operator-(const TPoint3D& p) const;
    TPoint3D operator*(double k) const;
    void Negate();
    bool IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }

    double Dot(const TPoint3D& p) const;
    // This becomes a x b.
    void SetCross(const TPoint3D& a, const TPoint3D& b);
    // This becomes (p1 - p0) x (p2 - p1), not normalised.
    void SetTriangleNormal(const TPoint3D& p0, const TPoint3D& p1, const TPoint3D& p2);
    double Length() const;
    double LengthSq() const;
    double Distance(const TPoint3D& p) const;
    // Scales to the length; a zero vector stays zero.
    void SetLength(double length);
    // Turned about the origin by the matrices of TMatrix3D::SetRotateX/Y/Z.
    void RotateX(double angle);
    void RotateY(double angle);
    void RotateZ(double angle);
};

// 16 doubles, row-major: m[4 r + c].
struct TMatrix3D {
    double m[16] = {};

    // x' = x m0 + y m4 + z m8 + m12 and so on, without a w division.
    TPoint3D TransformPoint(const TPoint3D& p) const;
    // The same without the translation row.
    TPoint3D TransformVector(const TPoint3D& v) const;
    // This becomes a b.
    void SetProduct(const TMatrix3D& a, const TMatrix3D& b);
    void SetIdentity();
    void SetTranslate(double tx, double ty, double tz);
    void SetScale(double sx, double sy, double sz);
    // y' = y cos a + z sin a, z' = -y sin a + z cos a.
    void SetRotateX(double angle);
    // x' = x cos a - z sin a, z' = x sin a + z cos a.
    void SetRotateY(double angle);
    // x' = x cos a - y sin a, y' = x sin a + y cos a.
    void SetRotateZ(double angle);
    // About the unit axis (x, y, z).
    void SetRotateAxis(double x, double y, double z, double angle);
    // The placement of a scene object: RotX(rx) RotY(ry), then a turn by rz
    // about the z axis so turned, then the translation by pos.
    void SetObject(const TPoint3D& pos, double rx, double ry, double rz);
    // The same after the scale (sx, sy, sz).
    void SetObjectScaled(const TPoint3D& pos, double rx, double ry, double rz, double sx, double sy, double sz);
    // Every point drops onto y = 0.
    void SetFlattenY();

private:
    // Identity with cos on the diagonal of axes a and b, sign sin at (a, b)
    // and -sign sin at (b, a).
    void SetTurn(int a, int b, double angle, double sign);
};

} // namespace vask
