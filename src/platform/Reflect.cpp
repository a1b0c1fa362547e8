/*
 * Turns C++ values into JSON and back through tables of fields, and reports each content problem
 * with its file and JSON path. A type is first declared by name, then built when it is looked up,
 * and its TypeInfo goes into the one shared Registry behind a mutex. readPlainFields walks a JSON
 * object and hands each member to that field's codec, which either stores a value or reports
 * through ReadContext to addError; writePlainFields makes the reverse trip, and writeJson turns
 * the result into text. Readers report and carry on instead of throwing, so one pass can collect
 * several errors.
 */
#include "platform/Reflect.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include "platform/Utf8.h"
#include "platform/Charconv.h"

namespace dalawa::rt {

// Joins the parts as "file: path: message", for example "a.json: $.hp: expected an integer, found
// null". An empty path is left out with its separator, and an empty file reads as "<data>".
std::string ContentError::str() const {
    std::string s = file.empty() ? std::string("<data>") : file;
    if (!path.empty()) s += ": " + path;
    return s + ": " + message;
}

// Walks back from the end over the unbroken run of entries from e's file. It stops at a counting
// entry, at another file's entry or after kMaxErrorsPerFile entries, so the cost of an append
// stays bounded however long the list grows.
void addError(std::vector<ContentError>& errors, ContentError e) {
    const std::size_t count = e.more > 0 ? e.more : 1;  // a counting entry handed on counts as all it stands for
    std::size_t run = 0;
    for (auto it = errors.rbegin(); it != errors.rend() && it->file == e.file && run < kMaxErrorsPerFile; ++it) {
        if (it->more > 0) {  // the counting entry is the last of its file's run
            it->more += count;
            it->blocking = it->blocking || e.blocking;
            it->message = "and " + std::to_string(it->more) + " more errors in this file";
            return;
        }
        // Only ordinary entries are counted. With 40 of them at the end, the 41st error becomes
        // "and 1 more error in this file", and the 42nd finds that entry first and turns it into
        // "and 2 more errors in this file".
        ++run;
    }
    // A counting entry handed on while there is still room is appended as it stands, with its own
    // total; later errors of the same file are then added to it.
    if (run < kMaxErrorsPerFile) {
        errors.push_back(std::move(e));
        return;
    }
    ContentError more{e.file, "", count == 1 ? "and 1 more error in this file"
                                             : "and " + std::to_string(count) + " more errors in this file",
                      e.blocking};
    more.more = count;
    errors.push_back(std::move(more));
}

// A start position at or past the end of the list gives false.
bool anyBlocking(const std::vector<ContentError>& errors, std::size_t from) {
    for (std::size_t i = from; i < errors.size(); ++i)
        if (errors[i].blocking) return true;
    return false;
}

// Without an error list the report is dropped silently. Errors made here keep the default blocking
// = true.
void ReadContext::error(const std::string& path, const std::string& message) const {
    if (errors) addError(*errors, {file, path, message});
}

// The first match wins. Base fields are copied in ahead of a type's own, so a base field hides a
// later one of the same name. The pointer refers into the fields vector and is good only while
// that vector does not grow.
const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Several operations may share a name, so all matches are returned, inherited ones first. Like
// field(), it hands out pointers into the type's own vector.
std::vector<const OperationInfo*> TypeInfo::operationsNamed(const std::string& n) const {
    std::vector<const OperationInfo*> out;
    for (const auto& o : operations)
        if (o.name == n) out.push_back(&o);
    return out;
}

// A static inside the function is constructed on first call, so registrars in different source
// files can use it during static initialization, whatever order they run in.
Registry& Registry::get() {
    static Registry r;
    return r;
}

// A built type is returned at once; a type that is only declared is built here; an unknown name
// gives nullptr.
const TypeInfo* Registry::find(const std::string& name) const {
    const TypeInfo& (*build)() = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (auto it = types_.find(name); it != types_.end()) return it->second;
        auto d = declared_.find(name);
        if (d == declared_.end()) return nullptr;
        build = d->second.build;
    }
    // The lock must be released by now: build() ends in add(), which takes the same non-recursive
    // mutex, as do the builds of its bases. Two threads may both get here for one type, but the
    // static inside typeOf lets just one of them build it while the other waits.
    return &build();  // adds it
}

// Works in three steps, collect, build, read, so that no build runs under the lock or while
// declared_ is being iterated.
std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo& (*)()> builds;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, d] : declared_)
            if (!types_.count(name)) builds.push_back(d.build);
    }
    // Building a derived type also builds its bases, so a later entry may already exist; its
    // build() then simply returns the finished TypeInfo.
    for (auto* build : builds) build();
    std::vector<const TypeInfo*> out;
    {
        std::lock_guard lock(mutex_);
        for (auto& [k, v] : types_) out.push_back(v);
    }
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

namespace {
// Gives a readable type name where the C++ ABI header is available, else the raw type_info name.
// The readable text is allocated with malloc, hence the deleter is free and not delete.
std::string cppName(const std::type_info* type) {
    if (!type) return "a type of unknown name";
#if __has_include(<cxxabi.h>)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && readable) return readable.get();
#endif
    return type->name();
}

// Content names types without their namespace, so two classes of one name in two namespaces
// would leave every scene bound to whichever registered first. A programmer's mistake, found
// while the program starts: stop there, in every build.
[[noreturn]] void twoTypesOfOneName(const std::string& name, const std::type_info* first, const std::type_info* second) {
    std::fprintf(stderr,
                 "dalawa: two types are registered as \"%s\": %s and %s. Content names a type by its class "
                 "name alone, so rename one of the two classes.\n",
                 name.c_str(), cppName(first).c_str(), cppName(second).c_str());
    std::abort();
}

// One type may have more than one type_info object, for example across shared libraries, so equal
// addresses are only the quick test and the contents decide. Two null pointers count as the same;
// one null does not match a real type.
bool sameCppType(const std::type_info* a, const std::type_info* b) { return a == b || (a && b && *a == *b); }
}  // namespace

// Checks both maps, because a type can be built through typeOf without having been declared.
// Adding the same TypeInfo again changes nothing.
void Registry::add(TypeInfo* t) {
    std::lock_guard lock(mutex_);
    if (auto d = declared_.find(t->name); d != declared_.end() && !sameCppType(d->second.cppType, t->cppType))
        twoTypesOfOneName(t->name, d->second.cppType, t->cppType);
    const auto [it, added] = types_.emplace(t->name, t);
    if (!added && it->second != t) twoTypesOfOneName(t->name, it->second->cppType, t->cppType);
}

// The mirror of add(): a typeOf call during static initialization may build the type before its
// registrar runs, so the name is compared with built types as well as declared ones. Declaring one
// C++ type twice keeps the first entry.
void Registry::declare(const char* name, const std::type_info& cppType, const TypeInfo& (*build)()) {
    std::lock_guard lock(mutex_);
    if (auto t = types_.find(name); t != types_.end() && !sameCppType(t->second->cppType, &cppType))
        twoTypesOfOneName(name, t->second->cppType, &cppType);
    const auto [it, added] = declared_.emplace(name, Declared{&cppType, build});
    if (!added && !sameCppType(it->second.cppType, &cppType)) twoTypesOfOneName(name, it->second.cppType, &cppType);
}

namespace detail {

// The copied base fields still work on a derived object, because their accessors start from the
// canonical Component or Record pointer, not from a pointer to the derived class. The copy is
// taken once, so the base must have all its fields and operations before this call; typeOf ensures
// that by building the base first.
TypeInfo* newTypeInfo(const char* name, const std::type_info& cppType, const TypeInfo* base) {
    auto* t = new TypeInfo();  // lives for the whole run, like the registry
    t->name = name;
    t->cppType = &cppType;
    if (base) {
        t->base = base;
        t->fields = base->fields;
        t->operations = base->operations;
    }
    return t;
}

std::string jsonKind(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "a value of another kind";
    }
}

// Shows the kind found and, for single values, the value itself, as in "expected an integer, found
// a string (...)". Lists and objects are named by kind alone, which keeps their contents out of
// the message.
void expected(const ReadContext& ctx, const std::string& path, const std::string& what, const Json& j) {
    std::string got = jsonKind(j);
    // A string made in memory may hold bytes that are not UTF-8, which dump() would throw on.
    if (j.is_primitive() && !j.is_null()) got += " (" + utf8::shorten(j.dump(-1, ' ', false, Json::error_handler_t::replace)) + ")";
    ctx.error(path, "expected " + what + ", found " + got);
}

// Going through the float's own short text avoids the digits that widening adds: 0.1f is stored as
// the double 0.1, not 0.10000000149011612.
Json floatJson(float f) {
    if (!std::isfinite(f)) return 0;  // JSON has no infinities; never write null
    char buf[32];
    auto res = toChars(buf, buf + sizeof buf, f);
    const std::string text(buf, res.ptr);
    double d = 0;
    fromChars(text.data(), text.data() + text.size(), d);
    // Whole values become JSON integers, so 3.0f is written as 3. Below 1e15 a whole double is
    // exact and fits easily in 64 bits.
    if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
    return d;
}

void readString(std::string& out, const Json& j, const ReadContext& c, const std::string& p) {
    if (!j.is_string()) return expected(c, p, "a string", j);
    const std::string& s = j.get_ref<const std::string&>();
    const std::size_t bad = utf8::firstInvalid(s);
    if (bad == std::string::npos) {
        out = s;
        return;
    }
    // The repaired text is stored even though an error follows, unlike the case of a value that is
    // not a string, which leaves out untouched.
    out = utf8::repaired(s);
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(s[bad]));
    c.error(p, "invalid UTF-8 (byte " + std::string(byte) + " at " + std::to_string(bad) + " in the string)");
}

// Finds the path of a byte offset with a small scanner instead of the parser, since the text may
// be one the parser would refuse. In {"a":[1,"x"]}, offset 9 is the x: the object has key a, the
// comma has moved the list index to 1, and the result is "$.a[1]".
std::string jsonPathAt(std::string_view text, std::size_t offset) {
    struct Level {
        bool object;
        std::string key;  // the member being read (objects)
        std::size_t index = 0;  // the element being read (lists)
        bool wantKey = false;
    };
    std::vector<Level> levels;
    auto path = [&](const std::string* memberName) {
        std::string out = "$";
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const Level& l = levels[k];
            // The innermost object adds nothing while it waits for a key, since the key it still
            // holds belongs to the member before the comma. Outer objects always add theirs,
            // because the scan is inside that member.
            if (l.object && (k + 1 < levels.size() || !l.wantKey)) out += "." + l.key;
            else if (!l.object) out += "[" + std::to_string(l.index) + "]";
        }
        if (memberName) out += "." + *memberName;
        return out;
    };
    for (std::size_t i = 0; i < text.size() && i <= offset; ++i) {
        const char ch = text[i];
        if (ch == '"') {
            // Strings are skipped whole so that brackets and commas inside them do not count as
            // structure. A backslash takes the next byte with it, so an escaped quote does not end
            // the string; this can carry end past the text, hence the std::min below.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            const bool isKey = !levels.empty() && levels.back().object && levels.back().wantKey;
            const std::string name(text.substr(i + 1, std::min(end, text.size()) - i - 1));
            // An offset inside a key names that very member, although the key has not yet been
            // stored in its level.
            if (offset <= end) return isKey ? path(&name) : path(nullptr);
            if (isKey) {
                levels.back().key = name;
                levels.back().wantKey = false;
            }
            i = end;
        } else if (ch == '{') {
            levels.push_back({true, "", 0, true});
        } else if (ch == '[') {
            levels.push_back({false, "", 0, false});
        } else if ((ch == '}' || ch == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (ch == ',' && !levels.empty()) {
            if (levels.back().object) levels.back().wantKey = true;
            else ++levels.back().index;
        }
    }
    return levels.empty() ? "$" : path(nullptr);
}

// Fills error and returns true at the first bad byte; for valid text error is left alone.
bool invalidUtf8(std::string_view text, const std::string& file, ContentError& error) {
    const std::size_t bad = utf8::firstInvalid(text);
    if (bad == std::string_view::npos) return false;
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < bad; ++i) {
        if (text[i] == '\n') {
            // Only a line feed starts a line. Bytes of the form 10xxxxxx continue a character and
            // are not counted, so a bad byte straight after a two-byte letter at the start of a
            // line is at column 2, not 3.
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // columns count characters, not bytes
        }
    }
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
    // The path is repaired as well, since the bad byte may lie in a key that is part of it.
    error = {file, utf8::repaired(jsonPathAt(text, bad)),
             "invalid UTF-8 at line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " + byte +
                 "): the file must be saved as UTF-8"};
    return true;
}

}  // namespace detail

namespace {

void writeJsonTo(const Json& j, std::string& out) {
    switch (j.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ',';
            first = false;
            // The key goes through the string case below, which quotes and escapes it.
            writeJsonTo(Json(it.key()), out);
            out += ':';
            writeJsonTo(it.value(), out);
        }
        out += '}';
        break;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& e : j) {
            if (!first) out += ',';
            first = false;
            writeJsonTo(e, out);
        }
        out += ']';
        break;
    }
    case Json::value_t::number_float: {
        // The JSON library's own writer is not always shortest (0.31999996f came out as
        // 0.31999996000000003); the shortest round trip is.
        const double d = j.get<double>();
        if (!std::isfinite(d)) {
            out += '0';  // JSON has no infinities; never write null
            break;
        }
        char buf[32];
        const auto res = toChars(buf, buf + sizeof buf, d);
        out.append(buf, res.ptr);
        break;
    }
    // Strings, integers, booleans and null. The replace handler is what keeps dump() from throwing
    // on bytes that are not UTF-8.
    default: out += j.dump(-1, ' ', false, Json::error_handler_t::replace); break;
    }
}

}  // namespace

std::string writeJson(const Json& j) {
    std::string out;
    writeJsonTo(j, out);
    return out;
}

namespace {

// A JSON number as a float: false when it is not a number or beyond the float range.
enum class AsFloat { Ok, NotANumber, OutOfRange };
// The range is checked on the double, before the cast, because converting a double beyond the
// float range is undefined. out is written only on Ok.
AsFloat toFloat(const Json& j, float& out) {
    if (!j.is_number()) return AsFloat::NotANumber;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return AsFloat::OutOfRange;
    out = static_cast<float>(d);
    return AsFloat::Ok;
}
void outOfRange(const ReadContext& c, const std::string& p, const Json& j, const char* what) {
    c.error(p, "number " + utf8::shorten(j.dump()) + " is out of range for " + what);
}
}  // namespace

// Accepts integers and also floats without a fraction, so 3.0 and 1e3 are read as 3 and 1000 while
// 2.5 is refused. On an error the old value stays.
void Codec<int>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    constexpr auto lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto hi = static_cast<double>(std::numeric_limits<int>::max());
    // The unsigned test has to come first: the library also counts unsigned numbers as integers,
    // and one above the signed 64-bit range would turn negative when read as int64 below.
    if (j.is_number_unsigned()) {
        const auto x = j.get<std::uint64_t>();
        if (x > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return outOfRange(c, p, j, "an integer");
        *static_cast<int*>(v) = static_cast<int>(x);
    } else if (j.is_number_integer()) {
        const auto x = j.get<std::int64_t>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
            return outOfRange(c, p, j, "an integer");
        *static_cast<int*>(v) = static_cast<int>(x);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        const double d = j.get<double>();  // finite: the parser refuses what a double cannot hold
        if (d < lo || d > hi) return outOfRange(c, p, j, "an integer");
        *static_cast<int*>(v) = static_cast<int>(d);
    } else {
        detail::expected(c, p, "an integer", j);
    }
}

// The target keeps its old value unless the number fits.
void Codec<float>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    float f = 0;
    switch (toFloat(j, f)) {
    case AsFloat::Ok: *static_cast<float*>(v) = f; break;
    case AsFloat::NotANumber: detail::expected(c, p, "a number", j); break;
    case AsFloat::OutOfRange: outOfRange(c, p, j, "a number"); break;
    }
}

namespace {
// Reads a list of minN to maxN numbers; a wrong shape is false, a number out of range is reported
// at its place (and true, so that only one error is given).
bool readFloats(const Json& j, float* out, std::size_t minN, std::size_t maxN, const ReadContext& c,
                const std::string& p) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        switch (toFloat(j[i], out[i])) {
        case AsFloat::Ok: break;
        case AsFloat::NotANumber: return false;
        case AsFloat::OutOfRange:
            outOfRange(c, p + "[" + std::to_string(i) + "]", j[i], "a number");
            // The element becomes 0 and reading goes on, so the caller still stores the whole
            // value although an error was reported.
            out[i] = 0;
            break;
        }
    }
    return true;
}
Json floats(const float* v, std::size_t n) {
    Json a = Json::array();
    for (std::size_t i = 0; i < n; ++i) a.push_back(detail::floatJson(v[i]));
    return a;
}
Json numberArraySchema(int minN, int maxN) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", minN}, {"maxItems", maxN}};
}
}  // namespace

void Codec<Vec2>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    float f[2] = {0, 0};
    if (!readFloats(j, f, 2, 2, c, p)) return detail::expected(c, p, "a list of 2 numbers", j);
    *static_cast<Vec2*>(v) = {f[0], f[1]};
}
Json Codec<Vec2>::write(const void* v) {
    auto& x = *static_cast<const Vec2*>(v);
    float f[2] = {x.x, x.y};
    return floats(f, 2);
}
Json Codec<Vec2>::schema() { return numberArraySchema(2, 2); }

// A list of two numbers sets z to 0 instead of keeping the value it had.
void Codec<Vec3>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    float f[3] = {0, 0, 0};
    if (!readFloats(j, f, 2, 3, c, p)) return detail::expected(c, p, "a list of 2 or 3 numbers", j);
    *static_cast<Vec3*>(v) = {f[0], f[1], f[2]};
}
Json Codec<Vec3>::write(const void* v) {
    auto& x = *static_cast<const Vec3*>(v);
    float f[3] = {x.x, x.y, x.z};
    return floats(f, 3);
}
Json Codec<Vec3>::schema() { return numberArraySchema(2, 3); }

void Codec<Vec4>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    float f[4] = {0, 0, 0, 0};
    if (!readFloats(j, f, 4, 4, c, p)) return detail::expected(c, p, "a list of 4 numbers", j);
    *static_cast<Vec4*>(v) = {f[0], f[1], f[2], f[3]};
}
Json Codec<Vec4>::write(const void* v) {
    auto& x = *static_cast<const Vec4*>(v);
    float f[4] = {x.x, x.y, x.z, x.w};
    return floats(f, 4);
}
Json Codec<Vec4>::schema() { return numberArraySchema(4, 4); }

// Text that is not a valid hex colour falls through to the list reader, which refuses anything but
// a list, so both forms end in the same message. A list of three numbers gets alpha 1.
void Codec<Color>::read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
    Color col;
    if (j.is_string() && Color::parse(j.get<std::string>(), col)) {
        *static_cast<Color*>(v) = col;
        return;
    }
    float f[4] = {1, 1, 1, 1};
    if (readFloats(j, f, 3, 4, c, p)) {
        *static_cast<Color*>(v) = {f[0], f[1], f[2], f[3]};
        return;
    }
    detail::expected(c, p, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or a list of 3 or 4 numbers from 0 to 1)", j);
}
Json Codec<Color>::schema() {
    return {{"oneOf",
             Json::array({{{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}},
                          numberArraySchema(3, 4)})}};
}

// "#FF8000" gives the bytes 255, 128, 0 and the preset alpha 255, so about (1, 0.502, 0, 1). out
// is set only when every pair is valid.
bool Color::parse(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        auto r = std::from_chars(text.data() + 1 + 2 * i, text.data() + 3 + 2 * i, v[i], 16);
        // The end pointer must be checked too: for "1G" from_chars succeeds after the 1 and stops
        // early.
        if (r.ec != std::errc() || r.ptr != text.data() + 3 + 2 * i) return false;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Always writes alpha, so "#FF8000" comes back as "#FF8000FF". Values outside 0 to 1 are clamped
// first, which keeps each channel to two digits; 0.5 becomes 127.5, rounded to 128, or 80.
std::string Color::hex() const {
    auto byte = [](float f) { return static_cast<unsigned>(std::lround(clamp01(f) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

// self must be the canonical pointer that FieldInfo::at expects. Fields missing from j keep the
// value they had, and a bad member does not stop the members after it from being read.
void readPlainFields(const TypeInfo& t, void* self, const Json& j, const ReadContext& c, const std::string& p) {
    if (!j.is_object()) return detail::expected(c, p, "an object (" + t.name + ")", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = t.field(it.key());
        if (!f && t.unknownMembers) {
            Json& kept = *t.unknownMembers(self);
            // The store may still be null, or hold something else, before the first unknown member
            // arrives.
            if (!kept.is_object()) kept = Json::object();
            kept[it.key()] = it.value();
            continue;
        }
        if (!f) {
            const std::string key = utf8::shorten(it.key());
            c.error(p + "." + key, "unknown field \"" + key + "\" of " + t.name);
            continue;
        }
        f->type->read(f->at(self), it.value(), c, p + "." + it.key());
    }
}

// Known fields come first, in registration order, since this JSON type keeps insertion order. A
// kept member is added only if no field has its name, so stale text cannot replace a current
// value. The const_cast is there because the accessor takes a plain void*; the value is only read.
Json writePlainFields(const TypeInfo& t, const void* self) {
    Json o = Json::object();
    for (const auto& f : t.fields) o[f.name] = f.type->write(f.at(self));
    if (t.unknownMembers)
        if (const Json* kept = t.unknownMembers(const_cast<void*>(self)); kept->is_object())
            for (auto it = kept->begin(); it != kept->end(); ++it)
                if (!o.contains(it.key())) o[it.key()] = it.value();
    return o;
}

// Extra members are allowed exactly when the type keeps unknown ones, in step with
// readPlainFields. No field is listed as required, since reading accepts an object that leaves
// some out.
Json plainSchema(const TypeInfo& t) {
    Json props = Json::object();
    for (const auto& f : t.fields) props[f.name] = f.type->schema();
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", static_cast<bool>(t.unknownMembers)}};
}

}  // namespace dalawa::rt
