#pragma once

// The model's UTF-8 texts as the views show them.

#include <string_view>

#include <QString>

namespace kavren {

inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace kavren
