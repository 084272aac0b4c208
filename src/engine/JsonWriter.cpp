/*
 * Builds a JSON tree in place through slot(), which finds where the next value goes: the target
 * itself, the end of the open list, or the member named by key(). Lists and objects also stay on
 * open_ until their end call. A missing key, a second top-level value or a mismatched end throws
 * std::logic_error.
 */
#include "engine/JsonWriter.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "engine/Json.h"

namespace citydrive {

OrderedJson& JsonWriter::slot() {
    if (open_.empty()) {
        if (started_) throw std::logic_error("JsonWriter: a second value at the top level");
        started_ = true;
        return target_;
    }
    // The pointers in open_ stay valid because just the innermost container grows; its parents are
    // left alone until it is closed.
    OrderedJson& container = *open_.back();
    if (container.is_array()) {
        container.push_back(nullptr);
        return container.back();
    }
    // An empty name counts as no key. The key is cleared after use, so the next member needs its
    // own.
    if (key_.empty()) throw std::logic_error("JsonWriter: a value in an object needs a key");
    OrderedJson& v = container[key_];
    key_.clear();
    return v;
}

void JsonWriter::null() { slot() = nullptr; }
void JsonWriter::value(bool b) { slot() = b; }
void JsonWriter::value(int i) { slot() = i; }

// The bounds are tested before the cast, as casting NaN or a huge value to long long is undefined.
void JsonWriter::value(float f) {
    // Whole numbers stay integers in the text; others take the float's shortest form, read
    // back as a double so that the library prints the same digits.
    if (f > -1e15f && f < 1e15f && f == static_cast<float>(static_cast<long long>(f))) {
        slot() = static_cast<long long>(f);
        return;
    }
    char text[32];
    // 0.1f becomes "0.1" and then the double 0.1; a direct cast to double would give
    // 0.10000000149.
    const auto r = std::to_chars(text, text + sizeof text, f);
    *r.ptr = '\0';
    slot() = std::strtod(text, nullptr);
}

void JsonWriter::value(std::string_view s) { slot() = std::string(s); }

void JsonWriter::beginList() {
    OrderedJson& v = slot();
    v = OrderedJson::array();
    open_.push_back(&v);
}

void JsonWriter::beginObject() {
    OrderedJson& v = slot();
    v = OrderedJson::object();
    open_.push_back(&v);
}

void JsonWriter::endList() {
    if (open_.empty() || !open_.back()->is_array()) throw std::logic_error("JsonWriter: endList without a list");
    open_.pop_back();
}

void JsonWriter::endObject() {
    if (open_.empty() || !open_.back()->is_object()) throw std::logic_error("JsonWriter: endObject without an object");
    open_.pop_back();
}

void JsonWriter::key(std::string_view k) { key_ = std::string(k); }

} // namespace citydrive
