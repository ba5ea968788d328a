#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavren {

// A 128-bit identifier. New ids are random version-4; text is the canonical
// 36-character form, written upper-case and read in either case.
class Uuid {
public:
    Uuid() = default;  // all zero: the nil id
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    static Uuid random();
    // Absent unless the text is exactly 8-4-4-4-12 hexadecimal digits.
    static std::optional<Uuid> parse(std::string_view text);

    std::string text() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    bool isNil() const;

    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace kavren

template <>
struct std::hash<kavren::Uuid> {
    std::size_t operator()(const kavren::Uuid& id) const noexcept;
};
