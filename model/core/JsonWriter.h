#pragma once

// Streaming the pretty-printed text of a document without building its tree.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/Json.h"

namespace kavren::json {

// Writes, byte for byte, what serialize() gives for the tree the same events build: two spaces of
// indent, the keys of every object sorted (members written out of order are moved into place when
// their object closes, and a repeated key keeps its last value, as in a tree), numbers and
// escapes as the library prints them.
class TextWriter final : public Writer {
public:
    void beginObject() override;
    void key(std::string_view name) override;
    void endObject() override;
    void beginArray() override;
    void endArray() override;
    void number(double v) override;
    void integer(std::int64_t v) override;
    void boolean(bool v) override;
    void text(std::string_view v) override;

    // Room for a document of about this many bytes.
    void reserve(std::size_t bytes) { out_.reserve(bytes); }

    // The text of the one complete document written. Throws WriteError when any text written was
    // not UTF-8 (after the whole document, so a non-finite number, refused where it is written,
    // is the error reported when a document holds both, as serialize() does).
    std::string take();

private:
    struct Member {
        std::string_view key;
        std::size_t start;  // where its line starts, after the separator before it
    };
    struct Open {
        bool object;
        bool sorted;
        std::size_t count;
        std::size_t firstMember;  // index into members_
    };

    void beforeValue();
    void newLine(std::size_t depth);
    void quoted(std::string_view v);
    void open(bool object, char bracket);
    void close(char bracket);
    void sortMembers(const Open& object);

    std::string out_;
    std::vector<Open> open_;
    std::vector<Member> members_;  // of every object still open, outermost first
    std::string scratch_;          // an object's text while its members are put in order
    std::vector<std::size_t> order_;
    bool notUtf8_ = false;
};

}  // namespace kavren::json
