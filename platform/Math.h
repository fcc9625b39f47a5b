/*
 * Header-only vectors, rectangles and quaternions in single precision, passed and returned by
 * value. Rotations are quaternions: Euler and FromToRotation build them, the product chains them,
 * Rotate applies them to a vector and eulerAngles turns them back into degrees. The order z, then
 * x, then y is fixed in both Euler and eulerAngles, so the two have to change together.
 */
#pragma once
// Small vector and rotation types of the engine stand-in.
#include <cmath>

namespace Engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr bool operator==(const Vector2& o) const = default;
};

struct Vector3 {
    // Mesh loading copies three packed floats straight over this type, so it can hold no further
    // fields and their order matters; the same goes for the two of Vector2.
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 Scale(const Vector3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // At right angles to both, with twice the area of the triangle they span as its length. Cross
    // of {1,0,0} and {0,1,0} is {0,0,1}; swapping the arguments flips the sign.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    // Approximate equality: the squared distance is below 1e-5 squared (in single precision).
    bool ApproxEquals(const Vector3& o) const {
        const float dx = x - o.x, dy = y - o.y, dz = z - o.z;
        return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
    }
    // Tolerant, unlike the exact == of Vector2 and Vector4: x values 0 and 0.000005 are equal, 0
    // and 0.00002 are not. Such equality does not carry over a chain of near neighbours, so use
    // ExactlyEquals where the precise value counts.
    bool operator==(const Vector3& o) const { return ApproxEquals(o); }
    bool ExactlyEquals(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4& o) const = default;
};

// A rectangle by its lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr bool operator==(const Rect& o) const = default;
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation about the axes in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
    // The shortest rotation turning the direction from onto the direction to;
    // identity when either is zero, a half turn when they are opposite.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Angles in degrees, each in [0, 360), that Euler turns back into this rotation
    // (the z angle is 0 when x is a quarter turn).
    Vector3 eulerAngles() const;
    // The right-hand rotation is applied first: (a * b).Rotate(v) is a.Rotate(b.Rotate(v)), up to
    // rounding.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x,
                w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Dividing by the squared length makes this right for quaternions that are not of unit length
    // too; the zero quaternion gives identity.
    constexpr Quaternion Inverse() const {
        const float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quaternion{-x / n, -y / n, -z / n, w / n} : identity();
    }
    Vector3 Rotate(const Vector3& v) const;
    // Expects unit quaternions. The absolute value is there because q and -q are the same
    // rotation; the limit lets through rotations about 0.16 degrees apart.
    bool ApproxEquals(const Quaternion& q) const {
        const float dot = x * q.x + y * q.y + z * q.z + w * q.w;
        return std::fabs(dot) > 1.0f - 1e-6f;
    }
};

inline Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Degrees to radians, halved, because a quaternion holds the sine and cosine of half the
    // angle. Euler(0, 90, 0) gives about {0, 0.707, 0, 0.707}, which turns {0,0,1} onto {1,0,0}.
    constexpr float k = 3.14159265358979f / 360.0f;
    const float cx = std::cos(xDeg * k), sx = std::sin(xDeg * k);
    const float cy = std::cos(yDeg * k), sy = std::sin(yDeg * k);
    const float cz = std::cos(zDeg * k), sz = std::sin(zDeg * k);
    const Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    return qy * qx * qz;
}

inline Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const float lf = from.magnitude(), lt = to.magnitude();
    // Written as a negated comparison so that a NaN length also ends in identity.
    if (!(lf > 1e-12f) || !(lt > 1e-12f)) return identity();
    const Vector3 a = from * (1 / lf), b = to * (1 / lt);
    const float d = Vector3::Dot(a, b);
    // Near opposite directions the cross product and 1 + d both approach zero, leaving nothing to
    // normalise below.
    if (d < -1 + 1e-6f) {
        // Opposite: a half turn about any axis at right angles to from.
        Vector3 axis = Vector3::Cross(a, {1, 0, 0});
        // A from along the x axis has no cross product with it. For {1,0,0} the y axis steps in
        // and gives {0,0,1}, a half turn about z.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, {0, 1, 0});
        axis = axis * (1 / axis.magnitude());
        return {axis.x, axis.y, axis.z, 0};
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(t) and w is 1 + cos(t); scaled to unit length these become
    // sin(t/2) and cos(t/2). From x to y this is {0,0,1,1} before scaling, a quarter turn about z.
    Quaternion q{c.x, c.y, c.z, 1 + d};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

inline Vector3 Quaternion::eulerAngles() const {
    constexpr float kDeg = 180.0f / 3.14159265358979f;
    const float n = x * x + y * y + z * z + w * w;
    if (!(n > 0)) return {};
    // Takes the squared length into the matrix, so the quaternion need not be normalised first.
    const float s = 2 / n;
    // Elements of the rotation matrix Ry * Rx * Rz.
    const float m02 = s * (x * z + w * y), m12 = s * (y * z - w * x), m22 = 1 - s * (x * x + y * y);
    const float m10 = s * (x * y + w * z), m11 = 1 - s * (x * x + z * z);
    const float m20 = s * (x * z - w * y), m00 = 1 - s * (y * y + z * z);
    const float sx = -m12;
    Vector3 e;
    // With x at a quarter turn, y and z turn about the same axis and only their combination is
    // known, so y takes it all: Euler(90, 30, 10) reads back as (90, 20, 0). The limit also keeps
    // rounding from handing asin a value beyond 1.
    if (std::fabs(sx) > 0.999999f) {
        e.x = sx > 0 ? 90.0f : -90.0f;
        e.y = std::atan2(-m20, m00) * kDeg;
        e.z = 0;
    } else {
        // asin yields only -90 to 90, so other x angles come back as an equal rotation: Euler(100,
        // 0, 0) reads as about (80, 180, 180).
        e.x = std::asin(sx) * kDeg;
        e.y = std::atan2(m02, m22) * kDeg;
        e.z = std::atan2(m10, m11) * kDeg;
    }
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which would fall outside the
        // range.
        return a >= 360.0f ? 0.0f : a;
    };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

// Works as q * v * inverse(q), with v as a quaternion whose w is 0; the length of q cancels out.
inline Vector3 Quaternion::Rotate(const Vector3& v) const {
    const Quaternion p{v.x, v.y, v.z, 0};
    const Quaternion r = (*this) * p * Inverse();
    return {r.x, r.y, r.z};
}

}  // namespace Engine
