#pragma once

#include <string_view>

namespace kavren::text {

// Whether the bytes read as text, judged by their start as a person's tools judge a file: decoded
// as UTF-8 (or as the UTF-16 or UTF-32 that a byte-order mark or the zero bytes of an ASCII first
// character show), they hold no zero character and few control characters other than the white
// space of text. Bytes that are not UTF-8 in an 8-bit text still count as text, so a file saved in
// another 8-bit encoding reads as text that is not UTF-8. Empty bytes are text. For telling a
// movie, an image or an archive from a document that is merely faulty.
bool looksLikeText(std::string_view bytes);

}  // namespace kavren::text
