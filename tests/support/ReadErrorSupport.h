#pragma once

// Checks that a read fails with a ReadError naming the key path where the fault lies.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/Json.h"

namespace kavren::test {

// `read()` throws a json::ReadError whose path is `path`.
template <class Read>
::testing::AssertionResult failsAt(Read&& read, const std::string& path) {
    try {
        read();
    } catch (const json::ReadError& e) {
        if (e.path() == path) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the error names \"" << e.path() << "\", not \"" << path << "\" (" << e.what() << ")";
    }
    return ::testing::AssertionFailure() << "read, expected a read error at \"" << path << "\"";
}

template <class T>
::testing::AssertionResult readFailsAt(const Json& j, const std::string& path) {
    return failsAt([&] { json::fromJson<T>(j); }, path);
}

// Each of `keys`, taken out of `good` or set to null, fails the read naming that key.
template <class T, class Keys>
void expectEachKeyRequired(const Json& good, const Keys& keys) {
    for (const char* k : keys) {
        SCOPED_TRACE(k);
        Json missing = good;
        missing.erase(k);
        EXPECT_TRUE(readFailsAt<T>(missing, k));
        Json null = good;
        null[k] = nullptr;
        EXPECT_TRUE(readFailsAt<T>(null, k));
    }
}

template <class T>
void expectEachKeyRequired(const Json& good, std::initializer_list<const char*> keys) {
    expectEachKeyRequired<T, std::initializer_list<const char*>>(good, keys);
}

// One bad form of a good record: `key` set to `value` (none: taken out), and the key path the read
// error must name.
struct BadKey {
    const char* name;
    const char* key;
    std::optional<Json> value;
    std::string path;
};

// Each bad form of `good` fails the read naming its path.
template <class T>
void expectEachFailsAt(const Json& good, const std::vector<BadKey>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json j = good;
        if (c.value)
            j[c.key] = *c.value;
        else
            j.erase(c.key);
        EXPECT_TRUE(readFailsAt<T>(j, c.path));
    }
}

// One change to a good record: `key` set to `value` (null: taken out), and whether it still reads.
struct KeyEdit {
    const char* name;
    const char* key;
    Json value;
    bool ok;
};

// Each edit of `good` reads through `read(json)` or is refused with a read error, as it says.
template <class Read>
void expectEditsReadOrRefused(const Json& good, const std::vector<KeyEdit>& edits, Read&& read) {
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        Json j = good;
        if (e.value.is_null())
            j.erase(e.key);
        else
            j[e.key] = e.value;
        if (e.ok)
            EXPECT_NO_THROW(read(j));
        else
            EXPECT_THROW(read(j), json::ReadError);
    }
}

}  // namespace kavren::test
