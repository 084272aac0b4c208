#pragma once
// Writes a JSON value piece by piece, for code that does not see the JSON library: the field
// codecs, when they describe a field's kind and write its value (the type dump). Members keep
// the order they are written in.
//   JsonWriter w(doc);
//   w.beginObject();
//   w.member("kind", "list");
//   w.key("item");
//   w.beginObject(); ... w.endObject();
//   w.endObject();
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace citydrive {

using OrderedJson = nlohmann::ordered_json;

class JsonWriter {
public:
    explicit JsonWriter(OrderedJson& target) : target_(target) {}

    void null();
    void value(bool b);
    void value(int i);
    // The shortest decimal text that reads back as the same float ("0.1", not 0.100000001).
    void value(float f);
    void value(std::string_view s);
    void value(const char* s) { value(std::string_view(s)); }
    void value(const std::string& s) { value(std::string_view(s)); }

    void beginList();
    void endList();
    void beginObject();
    void endObject();
    // Names the next value written into the open object.
    void key(std::string_view k);
    template <class V>
    void member(std::string_view k, const V& v) {
        key(k);
        value(v);
    }

private:
    OrderedJson& slot();

    OrderedJson& target_;
    std::vector<OrderedJson*> open_; // the lists and objects being written, innermost last
    std::string key_;
    bool started_ = false;
};

} // namespace citydrive
