/*
 * Implements the model's value types: JSON reading and writing of colours and vectors through the
 * json helpers, and vector length and normalization. Provides a column-major 4×4 transform with
 * builders, product, inverse and point mapping, plus a NaN-aware clamp and a text hash folded into
 * 0–9999. Every matrix function indexes m[4c + r], so the builders, the product and the inverse
 * agree on layout.
 */
#include "model/core/Values.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace kavren {

const RGBA RGBA::white{1, 1, 1, 1};
const RGBA RGBA::black{0, 0, 0, 1};
const RGBA RGBA::clear{0, 0, 0, 0};
const RGBA RGBA::gold{0.93, 0.72, 0.28, 1};
const RGBA RGBA::charcoal{0.12, 0.12, 0.13, 1};

const Vec3 Vec3::zero{0, 0, 0};

RGBA RGBA::fromJson(const Json& j) { return json::readChannels<RGBA, double>(j); }

void RGBA::write(json::Writer& out) const { json::writeChannels(out, r, g, b, a); }

double Vec2::length() const { return std::sqrt(x * x + y * y); }

Vec2 Vec2::fromJson(const Json& j) { return {json::required<double>(j, "x"), json::required<double>(j, "y")}; }

void Vec2::write(json::Writer& out) const {
    json::put(out, "x", x);
    json::put(out, "y", y);
}

double Vec3::length() const { return std::sqrt(x * x + y * y + z * z); }

Vec3 Vec3::normalized(const Vec3& fallback) const {
    const double len = length();
    // A NaN length fails this test and is divided through, so NaN components come back rather than
    // the fallback.
    if (len < 1e-10) return fallback;
    return {x / len, y / len, z / len};
}

Vec3 Vec3::fromJson(const Json& j) {
    return {json::required<double>(j, "x"), json::required<double>(j, "y"), json::required<double>(j, "z")};
}

void Vec3::write(json::Writer& out) const {
    json::put(out, "x", x);
    json::put(out, "y", y);
    json::put(out, "z", z);
}

Mat4::Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

// Delegating to Mat4() leaves the identity whenever the span is not exactly 16 entries long.
Mat4::Mat4(std::span<const double> entries) : Mat4() {
    if (entries.size() == 16)
        for (std::size_t i = 0; i < 16; ++i) m[i] = entries[i];
}

const Mat4& Mat4::identity() {
    static const Mat4 id;
    return id;
}

Mat4 Mat4::translation(const Vec3& v) {
    Mat4 t;
    t.m[12] = v.x;
    t.m[13] = v.y;
    t.m[14] = v.z;
    return t;
}

Mat4 Mat4::scale(const Vec3& v) {
    // Starts from zeros, not the identity, so only the diagonal is set; (2, 3, 4) gives diag(2, 3,
    // 4, 1).
    Mat4 s(std::array<double, 16>{});
    s.m[0] = v.x;
    s.m[5] = v.y;
    s.m[10] = v.z;
    s.m[15] = 1;
    return s;
}

namespace {

// Sets the upper-left 3×3 block from rows.
Mat4 fromRows(double r00, double r01, double r02, double r10, double r11, double r12, double r20, double r21,
              double r22) {
    // The identity start keeps row 3 and column 3 as they are; r01, row 0 column 1, lands at m[4].
    Mat4 out;
    out.m[0] = r00, out.m[4] = r01, out.m[8] = r02;
    out.m[1] = r10, out.m[5] = r11, out.m[9] = r12;
    out.m[2] = r20, out.m[6] = r21, out.m[10] = r22;
    return out;
}

}  // namespace

Mat4 Mat4::rotationX(double degrees) {
    // For example, 90 degrees gives c ≈ 0 and s = 1, so rotationX turns +y into +z.
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    return fromRows(1, 0, 0, 0, c, -s, 0, s, c);
}

Mat4 Mat4::rotationY(double degrees) {
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    return fromRows(c, 0, s, 0, 1, 0, -s, 0, c);
}

Mat4 Mat4::rotationZ(double degrees) {
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    return fromRows(c, -s, 0, s, c, 0, 0, 0, 1);
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out(std::array<double, 16>{});
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            double sum = 0;
            // Entry (i, j) sums a(i, k)·b(k, j), with a(i, k) stored at a.m[4k + i]; a*b applies b
            // to a point first.
            for (int k = 0; k < 4; ++k) sum += a.m[4 * k + i] * b.m[4 * j + k];
            out.m[4 * j + i] = sum;
        }
    return out;
}

std::optional<Mat4> Mat4::inverse() const {
    // Row-major working copies: A[r][c] = m[4c + r].
    double A[4][4], I[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            A[r][c] = m[4 * c + r];
            I[r][c] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        // The row with the largest magnitude at or below row c becomes the pivot, which limits
        // rounding error.
        int pivot = c;
        double best = std::fabs(A[c][c]);
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(A[r][c]) > best) {
                best = std::fabs(A[r][c]);
                pivot = r;
            }
        // `!(best >= …)` also refuses a NaN pivot.
        if (!(best >= 1e-12)) return std::nullopt;
        if (pivot != c)
            for (int k = 0; k < 4; ++k) {
                std::swap(A[c][k], A[pivot][k]);
                std::swap(I[c][k], I[pivot][k]);
            }
        const double d = A[c][c];
        for (int k = 0; k < 4; ++k) {
            A[c][k] /= d;
            I[c][k] /= d;
        }
        // Column c is cleared above as well as below the pivot, so no back substitution is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = A[r][c];
            if (f == 0) continue;
            for (int k = 0; k < 4; ++k) {
                A[r][k] -= f * A[c][k];
                I[r][k] -= f * I[c][k];
            }
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[4 * c + r] = I[r][c];
    return out;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const double z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Near 0 the division would blow up and near 1 it changes nothing, so both cases return x, y,
    // z as computed; w = 2 halves each coordinate.
    if (std::fabs(w) < 1e-12 || std::fabs(w - 1) < 1e-12) return {x, y, z};
    return {x / w, y / w, z / w};
}

double clampDouble(double v, double lo, double hi) {
    // A NaN v fails lo <= v and becomes lo; when lo > hi, t is at least lo, so it is not below hi,
    // and hi is returned.
    const double t = lo <= v ? v : lo;
    return t < hi ? t : hi;
}

double stableSeed(std::string_view text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char b : text) h = (h ^ b) * 1099511628211ULL;
    // The product wraps modulo 2^64; the remainder by 10000 converts to double exactly.
    return static_cast<double>(h % 10000);
}

double stableSeed(const Uuid& id) { return stableSeed(id.text()); }

}  // namespace kavren
