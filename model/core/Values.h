#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "model/core/Json.h"

namespace kavren {

// A colour, sRGB-encoded, nominally 0–1 per channel; stored as given, never clamped here.
struct RGBA {
    double r = 0, g = 0, b = 0, a = 0;

    static const RGBA white, black, clear, gold, charcoal;

    friend bool operator==(const RGBA&, const RGBA&) = default;
    static RGBA fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

struct Vec2 {
    double x = 0, y = 0;

    double length() const;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend bool operator==(const Vec2&, const Vec2&) = default;
    static Vec2 fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

// Composition pixel space: x right, y down, z away from the viewer.
struct Vec3 {
    double x = 0, y = 0, z = 0;

    static const Vec3 zero;

    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const;
    // Self over its length, or `fallback` when the length is below 1e-10 (NaN propagates).
    Vec3 normalized(const Vec3& fallback) const;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator/(Vec3 a, double s) { return {a.x / s, a.y / s, a.z / s}; }
    friend bool operator==(const Vec3&, const Vec3&) = default;
    static Vec3 fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

// A 4×4 transform, column-major: row r, column c is m[4c + r]. Points are column vectors.
struct Mat4 {
    std::array<double, 16> m;

    Mat4();  // identity
    explicit Mat4(const std::array<double, 16>& entries) : m(entries) {}
    // Any length other than 16 gives the identity.
    explicit Mat4(std::span<const double> entries);

    static const Mat4& identity();
    static Mat4 translation(const Vec3& v);
    static Mat4 scale(const Vec3& v);
    static Mat4 rotationX(double degrees);
    static Mat4 rotationY(double degrees);
    static Mat4 rotationZ(double degrees);

    // Gauss-Jordan with partial pivoting; absent when a pivot is below 1e-12.
    std::optional<Mat4> inverse() const;
    // Divides by w unless w lies within 1e-12 of 0 or of 1.
    Vec3 transformPoint(const Vec3& p) const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    friend bool operator==(const Mat4&, const Mat4&) = default;
};

// lo when v is below lo (or NaN), hi when not below hi; hi wins when lo > hi.
double clampDouble(double v, double lo, double hi);

// A whole number in 0…9999 from the text (FNV-1a with this program's own offset basis).
double stableSeed(std::string_view text);
// Seeds the upper-case canonical text, so an id read in lower case seeds the same.
double stableSeed(const Uuid& id);

}  // namespace kavren
