/*
 * Makes random version-4 ids from a per-thread 64-bit Mersenne Twister and reads the hyphenated
 * 36-character text through a hex lookup table that maps both digit cases. Writes that text in
 * upper case and hashes the 16 bytes FNV-1a style for unordered containers.
 */
#include "model/core/Uuid.h"

#include <random>

namespace kavren {

namespace {

std::mt19937_64& generator() {
    // Each thread gets its own engine, seeded once from eight random_device draws, so no generator
    // state is shared between threads.
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seq);
    }();
    return engine;
}

// Each byte's value as a hex digit, -1 for the others: ids are read by the hundred thousand.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        if (c >= '0' && c <= '9')
            values[c] = std::int8_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            values[c] = std::int8_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            values[c] = std::int8_t(c - 'A' + 10);
        else
            values[c] = -1;
    }
    return values;
}();

int hexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

}  // namespace

Uuid Uuid::random() {
    std::array<std::uint8_t, 16> bytes{};
    auto& engine = generator();
    const std::uint64_t hi = engine();
    const std::uint64_t lo = engine();
    for (int i = 0; i < 8; ++i) {
        // Each 64-bit draw fills eight bytes most significant first: hi gives bytes 0–7 and lo
        // gives bytes 8–15.
        bytes[i] = static_cast<std::uint8_t>(hi >> (56 - 8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(lo >> (56 - 8 * i));
    }
    // These two overwrites leave 122 random bits.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    // Where each byte's two digits start: hyphens stand between the groups.
    static constexpr std::array<std::uint8_t, 16> kDigitsAt{0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    // With hyphens at 8, 13, 18 and 23, byte i's two digits sit at kDigitsAt[i] and the index
    // after it, e.g. byte 4 at 9 and 10.
    if (text.size() != 36) return std::nullopt;
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexValue(text[kDigitsAt[i]]);
        const int low = hexValue(text[kDigitsAt[i] + 1u]);
        // Any non-hex character, such as a space or a sign, makes the whole parse absent.
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return Uuid(bytes);
}

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

bool Uuid::isNil() const {
    for (auto b : bytes_)
        if (b != 0) return false;
    return true;
}

}  // namespace kavren

std::size_t std::hash<kavren::Uuid>::operator()(const kavren::Uuid& id) const noexcept {
    std::uint64_t h = 1469598103934665603ULL;
    // Each byte is xored in, then the value is multiplied by 1099511628211, wrapping modulo 2^64.
    for (auto b : id.bytes()) h = (h ^ b) * 1099511628211ULL;
    return static_cast<std::size_t>(h);
}
