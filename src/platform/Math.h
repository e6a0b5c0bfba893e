/*
 * Small value types for vectors, colours, rectangles and 2D affine transforms, all computed in
 * floats. The operators return new values and leave their operands alone. Transforms are built
 * with translate, scale and rotate, chained with the product, and undone with inverse.
 */
#pragma once
#include <cmath>
#include <string>

namespace pelora {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    // Multiplies channel by channel, alpha included, so white leaves the other colour unchanged.
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

// Parses "#rgb", "#rrggbb" or "#rrggbbaa"; returns false on anything else.
bool parseColor(const std::string& text, Color& out);

// An axis-aligned rectangle in some local space: x, y is the lower-left corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

// 2D affine transform: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const Affine&, const Affine&) = default;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The right operand is applied first: translate(10, 0) * scale(2, 2) takes (1, 1) to (12, 2),
    // while the reverse order gives (22, 2).
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool inverse(Affine& out) const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse;
        // out is then left as it was.
        if (std::fabs(det) < 1e-12f) return false;
        float id = 1.0f / det;
        // For a scale of (2, 4) followed by a move of (10, 0), det is 8, and the result scales by
        // (0.5, 0.25) and moves by (-5, 0).
        out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
        return true;
    }
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn the x axis towards the y axis: 90 degrees takes (1, 0) to (0, 1), up to
    // rounding.
    static Affine rotate(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

// The reference canvas every scene is laid out on (portrait phone).
inline constexpr float kCanvasWidth = 750.0f;
inline constexpr float kCanvasHeight = 1334.0f;

}  // namespace pelora
