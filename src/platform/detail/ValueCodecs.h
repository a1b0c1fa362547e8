// How the plain field types are read from content, written as JSON, copied and described: one
// Codec specialisation per type. The runtime's machinery behind TypeBuilder::field, the loader and
// the JSON writer; it sits in a header only because field() is a template. Included at the end of
// platform/Reflect.h; rely on Reflect.h, never on this file.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Reflect.h"

namespace dalawa::rt {

namespace detail {
std::string jsonKind(const Json& j);
// "expected WHAT, found KIND (VALUE)", the value cut to a readable length.
void expected(const ReadContext& ctx, const std::string& path, const std::string& what, const Json& j);
Json floatJson(float f);  // shortest text that reads back as the same float
// A string that is not UTF-8 is an error and keeps its text with U+FFFD for the broken bytes.
void readString(std::string& out, const Json& j, const ReadContext& c, const std::string& p);
// The JSON path ("$.objects[2].name") of the value or member name at a byte offset of a JSON
// text, found by reading the text up to there; "$" when the offset is outside any value.
std::string jsonPathAt(std::string_view text, std::size_t offset);
// When a JSON text holds bytes that are not UTF-8: true, with an error naming the first such place
// (its JSON path, line and column) in file. The parser refuses such a text with a message that
// echoes the broken bytes; this names the place in words.
bool invalidUtf8(std::string_view text, const std::string& file, ContentError& error);
}  // namespace detail

template <class T>
struct TrivialCopy {
    static void copy(void* d, const void* s, const CloneMap&) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
};

template <>
struct Codec<bool> : TrivialCopy<bool> {
    static std::string name() { return "boolean"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        if (j.is_boolean()) *static_cast<bool*>(v) = j.get<bool>();
        else detail::expected(c, p, "a boolean", j);
    }
    static Json write(const void* v) { return *static_cast<const bool*>(v); }
    static Json schema() { return {{"type", "boolean"}}; }
};

template <>
struct Codec<int> : TrivialCopy<int> {
    static std::string name() { return "integer"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v) { return *static_cast<const int*>(v); }
    static Json schema() { return {{"type", "integer"}}; }
};

template <>
struct Codec<float> : TrivialCopy<float> {
    static std::string name() { return "number"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v) { return detail::floatJson(*static_cast<const float*>(v)); }
    static Json schema() { return {{"type", "number"}}; }
};

template <>
struct Codec<std::string> : TrivialCopy<std::string> {
    static std::string name() { return "string"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        detail::readString(*static_cast<std::string*>(v), j, c, p);
    }
    static Json write(const void* v) { return *static_cast<const std::string*>(v); }
    static Json schema() { return {{"type", "string"}}; }
};

template <>
struct Codec<Vec2> : TrivialCopy<Vec2> {
    static std::string name() { return "vector of 2 numbers"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v);
    static Json schema();
};

template <>
struct Codec<Vec3> : TrivialCopy<Vec3> {
    static std::string name() { return "vector of 2 or 3 numbers"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v);
    static Json schema();
};

template <>
struct Codec<Vec4> : TrivialCopy<Vec4> {
    static std::string name() { return "vector of 4 numbers"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v);
    static Json schema();
};

template <>
struct Codec<Color> : TrivialCopy<Color> {
    static std::string name() { return "colour"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p);
    static Json write(const void* v) { return static_cast<const Color*>(v)->hex(); }
    static Json schema();
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : TrivialCopy<E> {
    static std::string name() {
        std::string n = "one of";
        for (auto& [k, v] : enumNames<E>()) n += " \"" + k + "\"";
        return n;
    }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        if (j.is_string()) {
            for (auto& [k, val] : enumNames<E>())
                if (k == j.get<std::string>()) {
                    *static_cast<E*>(v) = static_cast<E>(val);
                    return;
                }
        }
        detail::expected(c, p, name(), j);
    }
    static Json write(const void* v) {
        const int x = static_cast<int>(*static_cast<const E*>(v));
        for (auto& [k, val] : enumNames<E>())
            if (val == x) return k;
        return x;
    }
    static Json schema() {
        Json e = Json::array();
        for (auto& [k, v] : enumNames<E>()) e.push_back(k);
        return {{"enum", e}};
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string name() { return "list of " + Codec<T>::name(); }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        if (!j.is_array()) return detail::expected(c, p, "a list", j);
        auto& out = *static_cast<std::vector<T>*>(v);
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) Codec<T>::read(&out[i], j[i], c, p + "[" + std::to_string(i) + "]");
    }
    static Json write(const void* v) {
        Json a = Json::array();
        for (const T& e : *static_cast<const std::vector<T>*>(v)) a.push_back(Codec<T>::write(&e));
        return a;
    }
    static void copy(void* d, const void* s, const CloneMap& m) {
        auto& dst = *static_cast<std::vector<T>*>(d);
        const auto& src = *static_cast<const std::vector<T>*>(s);
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) Codec<T>::copy(&dst[i], &src[i], m);
    }
    static Json schema() { return {{"type", "array"}, {"items", Codec<T>::schema()}}; }
};

template <PlainRecord T>
struct Codec<T> {
    static std::string name() { return typeOf<T>().name; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        readPlainFields(typeOf<T>(), v, j, c, p);
    }
    static Json write(const void* v) { return writePlainFields(typeOf<T>(), v); }
    static void copy(void* d, const void* s, const CloneMap&) { *static_cast<T*>(d) = *static_cast<const T*>(s); }
    static Json schema() { return {{"$ref", "#/$defs/" + typeOf<T>().name}}; }
};

}  // namespace dalawa::rt
