// Any bytes as JSON text: our reader gives the library's parser's verdict, and where both read the
// text, the same tree down to each number's type and bits.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/core/Json.h"

namespace {

bool same(const kavren::Json& a, const kavren::Json& b) {
    using kavren::Json;
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Json::value_t::array:
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    case Json::value_t::object:
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !same(i.value(), j.value())) return false;
        return true;
    case Json::value_t::number_float:
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
    default: return a == b;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kavren::Json theirs;
    bool theyRead = true;
    try {
        theirs = kavren::Json::parse(text);
    } catch (const kavren::Json::exception&) {
        theyRead = false;
    }
    kavren::Json ours;
    try {
        ours = kavren::json::parse(text);
    } catch (const kavren::json::ReadError& e) {
        // Refused beyond the library's verdict only for nesting past our limit, or for a zero byte:
        // the library's lexer takes one as the end of the text and ignores whatever follows it.
        const bool tooDeep = std::string_view(e.what()).rfind("The data is nested too deeply", 0) == 0;
        if (theyRead && !tooDeep && text.find('\0') == std::string_view::npos) std::abort();
        return 0;
    }
    if (!theyRead || !same(ours, theirs)) std::abort();
    kavren::json::release(ours);
    return 0;
}
