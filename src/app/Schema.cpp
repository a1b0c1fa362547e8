/*
 * Builds the JSON Schema of content pack files from the runtime's type registry, and a Markdown
 * reference from that schema. contentSchema sorts the registered types into components, records
 * and plain values, adds hand-written definitions for the file kinds, and joins them all by name
 * under $defs. typeReference takes only the finished Json and finds the type names again in the
 * enums that dispatchDef wrote, so the two halves must agree on definition names and layout. The
 * schema covers the types the registry holds at the time of the call.
 */
#include "app/Schema.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "platform/Content.h"
#include "platform/GameObject.h"

namespace dalawa::app {

using rt::Json;

namespace {

// The words an operation's argument is shown with in descriptions. The switch has no default case,
// so a compiler can warn when a new kind is not handled; the last return covers a value outside
// the enum.
const char* argName(rt::ArgKind k) {
    switch (k) {
    case rt::ArgKind::None: return "";
    case rt::ArgKind::Int: return "integer";
    case rt::ArgKind::Float: return "number";
    case rt::ArgKind::Bool: return "boolean";
    case rt::ArgKind::String: return "string";
    case rt::ArgKind::Object: return "object path";
    case rt::ArgKind::Component: return "component";
    }
    return "";
}

bool isCreatableComponent(const rt::TypeInfo& t) { return t.kind == rt::TypeKind::Component && rt::creatableByContent(t); }

bool isCreatableRecord(const rt::TypeInfo& t) { return t.kind == rt::TypeKind::Record && rt::creatableByContent(t); }

// The target must be a key of $defs. fieldTable cuts this same prefix off again, so the two change
// together.
Json ref(const std::string& def) { return {{"$ref", "#/$defs/" + def}}; }

// Definitions used as the root of a file list this member, because they refuse unknown ones:
// without it a file that names its schema would fail the check.
Json schemaKeyword() { return {{"type", "string"}, {"description", "the schema that checks this file"}}; }

// The schema of one field: its type's schema, described by the type's name, with the default value.
Json fieldSchema(const rt::FieldInfo& f, const void* defaults) {
    Json s = f.type->schema();
    // A type's own description wins; the type name only fills the gap. fieldTable prints this text
    // in its value column.
    if (!s.contains("description")) s["description"] = f.type->name();
    // defaults is a bare pointer, so it must point to an object of the type that owns f. Null
    // means there is no such object, and the field gets no default.
    if (defaults) s["default"] = f.type->write(f.at(defaults));
    return s;
}

// Fields named in skip are left out. As the definitions refuse unknown members, a file that sets a
// skipped field then fails the check.
Json fieldsOf(const rt::TypeInfo& t, const void* defaults, const std::vector<std::string>& skip = {}) {
    Json props = Json::object();
    for (const auto& f : t.fields)
        if (std::find(skip.begin(), skip.end(), f.name) == skip.end())
            props[f.name] = fieldSchema(f, defaults);
    return props;
}

// Gives a list such as "Show(), SetValue(number)", in the order of registration; empty when the
// type has no operations.
std::string operationsText(const rt::TypeInfo& t) {
    std::vector<std::string> ops;
    for (const auto& o : t.operations) {
        std::string arg = argName(o.arg);
        // The bare word would not say which component is needed, so the text names its type.
        if (o.arg == rt::ArgKind::Component) arg = "path of an object with a " + o.argTypeName;
        const std::string text = o.name + "(" + arg + ")";
        // Overloads that read the same are listed once; Set(integer) and Set(number) differ and
        // both stay.
        if (std::find(ops.begin(), ops.end(), text) == ops.end()) ops.push_back(text);
    }
    std::string s;
    for (const auto& o : ops) s += (s.empty() ? "" : ", ") + o;
    return s;
}

Json componentDef(const rt::TypeInfo& t) {
    // A freshly made component supplies the defaults, so the schema shows the values a new one
    // starts with.
    std::unique_ptr<rt::Component> defaults = t.makeComponent();
    Json props = Json::object();
    props["type"] = {{"const", t.name}};
    // The fields are merged in after "type", so a field of that name would replace the const that
    // ties the definition to its type.
    const Json fields = fieldsOf(t, static_cast<const void*>(defaults.get()));
    for (auto it = fields.begin(); it != fields.end(); ++it) props[it.key()] = it.value();
    std::string description = "The " + t.name + " component.";
    if (const std::string ops = operationsText(t); !ops.empty()) description += " Bindable operations: " + ops + ".";
    return {{"type", "object"},
            {"description", description},
            {"properties", props},
            {"required", Json::array({"type"})},
            {"additionalProperties", false}};
}

// Built like componentDef, but a record is a whole file, so it also accepts $schema, and it lists
// no operations.
Json recordDef(const rt::TypeInfo& t) {
    std::unique_ptr<rt::Record> defaults = t.makeRecord();
    Json props = Json::object();
    props["$schema"] = schemaKeyword();
    props["type"] = {{"const", t.name}};
    const Json fields = fieldsOf(t, static_cast<const void*>(defaults.get()));
    for (auto it = fields.begin(); it != fields.end(); ++it) props[it.key()] = it.value();
    return {{"type", "object"},
            {"description", "A " + t.name + " record: one file in records/."},
            {"properties", props},
            {"required", Json::array({"type"})},
            {"additionalProperties", false}};
}

// One definition that dispatches on "type" to the definition of that type.
Json dispatchDef(const std::vector<std::string>& names, const std::string& what, const std::string& description) {
    // Each case applies only when "type" equals its name. The "required" inside the condition
    // matters: "properties" alone also passes when the member is absent, so an object without a
    // type would be held against every definition at once. An unknown name matches no case and is
    // caught by the enum below.
    Json cases = Json::array();
    for (const auto& n : names)
        cases.push_back({{"if", {{"properties", {{"type", {{"const", n}}}}}, {"required", Json::array({"type"})}}},
                         {"then", ref(n)}});
    Json def = {{"type", "object"},
                {"description", description},
                {"required", Json::array({"type"})},
                {"properties", {{"type", {{"enum", names}, {"description", what}}}}}};
    // JSON Schema does not allow an empty allOf, so with no names it is left out.
    if (!cases.empty()) def["allOf"] = cases;
    return def;
}

// Has no "type" member: the key the value stands under, rect or transform, already tells which it
// is. If the type is not registered or has no maker, the properties stay empty and only an empty
// object passes.
Json transformDef(const std::string& typeName, const std::vector<std::string>& skip, const std::string& description) {
    const rt::TypeInfo* t = rt::Registry::get().find(typeName);
    Json props = Json::object();
    if (t && t->makeComponent) {
        std::unique_ptr<rt::Component> defaults = t->makeComponent();
        props = fieldsOf(*t, static_cast<const void*>(defaults.get()), skip);
    }
    return {{"type", "object"}, {"description", description}, {"properties", props}, {"additionalProperties", false}};
}

}  // namespace

Json contentSchema() {
    std::vector<std::string> components, records;
    std::vector<const rt::TypeInfo*> plain;
    // Types that fit none of the three groups, such as components that content may not create, get
    // no definition from this loop.
    for (const rt::TypeInfo* t : rt::Registry::get().all()) {
        if (isCreatableComponent(*t)) components.push_back(t->name);
        else if (isCreatableRecord(*t)) records.push_back(t->name);
        else if (t->kind == rt::TypeKind::Plain) plain.push_back(t);
    }

    Json defs = Json::object();
    defs["buildList"] = {
        {"type", "object"},
        {"description", "build.json: the scenes of the app with their build indices."},
        {"required", Json::array({"scenes"})},
        {"additionalProperties", false},
        {"properties", {{"$schema", schemaKeyword()}, {"scenes", {{"type", "array"}, {"items", ref("sceneEntry")}}}}}};
    // The schema checks that an index is a whole number from 0 up, but that indices and names are
    // unique stands only in the descriptions. Index 0 is the scene runProgram enters first.
    defs["sceneEntry"] = {
        {"type", "object"},
        {"required", Json::array({"index", "name", "file"})},
        {"additionalProperties", false},
        {"properties",
         {{"index", {{"type", "integer"}, {"minimum", 0}, {"description", "build index, unique"}}},
          {"name", {{"type", "string"}, {"minLength", 1}, {"description", "scene name, unique"}}},
          {"file", {{"type", "string"}, {"description", "scene file, relative to the pack folder"}}}}}};
    // Nothing is required, so an empty object is a valid settings file. The time step must be
    // above 0 and may be 1 at most; the default 0.02 makes 50 steps a second.
    defs["settings"] = {
        {"type", "object"},
        {"description", "settings.json: project settings."},
        {"additionalProperties", false},
        {"properties",
         {{"$schema", schemaKeyword()},
          {"fixedDeltaTime",
           {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", 1}, {"default", 0.02},
            {"description", "the fixed physics time step, seconds"}}},
          {"tags",
           {{"type", "array"}, {"items", {{"type", "string"}, {"minLength", 1}}}, {"uniqueItems", true},
            {"description", "the tags objects may carry, besides Untagged and MainCamera"}}},
          {"defaultFont", {{"type", "string"}, {"description", "font id (path below fonts/) of the default font"}}}}}};
    defs["scene"] = {
        {"type", "object"},
        {"description", "scenes/**.json: the root objects of a scene."},
        {"required", Json::array({"objects"})},
        {"additionalProperties", false},
        {"properties", {{"$schema", schemaKeyword()}, {"objects", {{"type", "array"}, {"items", ref("object")}}}}}};
    // Refers to itself through children, so objects nest to any depth. An object needs a name, a
    // prefab or both, and may have rect or transform but not both. The pattern keeps "/" out of
    // names, since object paths use it as the separator.
    defs["object"] = {
        {"type", "object"},
        {"description",
         "An object of a scene, or a resource (resources/**.json, one object each). With \"prefab\" it is a copy of "
         "that resource; name, tag, active and rect given here override the resource's, and components and children "
         "are added."},
        {"additionalProperties", false},
        {"anyOf", Json::array({{{"required", Json::array({"name"})}}, {{"required", Json::array({"prefab"})}}})},
        {"not", {{"required", Json::array({"rect", "transform"})}}},
        {"properties",
         {{"$schema", schemaKeyword()},
          {"name", {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^/]*$"}}},
          {"tag", {{"type", "string"}, {"description", "Untagged, MainCamera or a tag of settings.json"}, {"default", "Untagged"}}},
          {"active", {{"type", "boolean"}, {"default", true}}},
          {"rect", ref("rect")},
          {"transform", ref("transform")},
          {"prefab", {{"type", "string"}, {"description", "resource id (path below resources/)"}}},
          {"components", {{"type", "array"}, {"items", ref("component")}}},
          {"children", {{"type", "array"}, {"items", ref("object")}}}}}};
    defs["rect"] = transformDef("RectTransform", rt::refusedTransformFields(true),
                                "The rectangle of a UI object, laid out against its parent's rectangle.");
    defs["transform"] = transformDef("Transform", rt::refusedTransformFields(false), "The position, rotation and scale of a non-UI object.");
    defs["component"] = dispatchDef(components, "component type name", "A component of an object.");
    defs["record"] = dispatchDef(records, "record type name", "records/**.json: one content record.");
    // These share one set of keys with the fixed definitions above, so a type named like one of
    // them, such as "scene", would replace it. The names came from the same registry, so the
    // result of find is used without a test.
    for (const auto& n : components) defs[n] = componentDef(*rt::Registry::get().find(n));
    for (const auto& n : records) defs[n] = recordDef(*rt::Registry::get().find(n));
    defs["resource"] = {{"description", "resources/**.json: one object, created by the app or copied into scenes with "
                                        "\"prefab\"."},
                        {"$ref", "#/$defs/object"}};
    // A file does not carry its folder, so the root tells its kind by its members. "type" comes first:
    // only a record has it, and a record's own fields may be named like another kind's members (a
    // question's "objects"). An editor that maps folders to $defs skips this guess.
    auto when = [](const char* key, Json then, Json otherwise) {
        // Looks only at whether the key is present, not at its value, so a file with a bad value
        // is still checked as the kind its key points to.
        return Json{{"if", {{"required", Json::array({key})}}}, {"then", std::move(then)}, {"else", std::move(otherwise)}};
    };
    // A file with "name" and "components" passes by the first three tests and is checked as a
    // resource. One with none of the five keys, even an empty object, ends up as settings.
    defs["anyFile"] =
        when("type", ref("record"),
             when("scenes", ref("buildList"),
                  when("objects", ref("scene"), when("name", ref("resource"), when("prefab", ref("resource"), ref("settings"))))));
    // Plain values are given no object to read defaults from, so their fields carry none. They
    // have no "type" member either.
    for (const rt::TypeInfo* t : plain) {
        defs[t->name] = {{"type", "object"},
                         {"description", "A " + t->name + " value: an object of its fields."},
                         {"properties", fieldsOf(*t, nullptr)},
                         {"additionalProperties", false}};
    }

    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "dalawa content pack file"},
            {"description",
             "Any file of a content pack: build.json, settings.json, scenes/**.json, resources/**.json or "
             "records/**.json, told apart by their members (\"type\" first: only records have it). Each kind of file "
             "also has its own definition under $defs, for editors that map folders to schemas: buildList, settings, "
             "scene, resource and record."},
            {"$ref", "#/$defs/anyFile"},
            {"$defs", defs}};
}

int runSchema(std::ostream& out) {
    out << contentSchema().dump(2) << '\n';
    return 0;
}

namespace {

// Keeps a text inside one table cell: a bare bar would end the cell and a line break would end the
// row. "a|b" becomes "a\|b".
std::string cell(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

// The "type" and "$schema" members are dropped, so a definition with nothing else counts as having
// no fields.
void fieldTable(std::ostringstream& md, const Json& def) {
    std::vector<std::pair<std::string, const Json*>> fields;
    if (auto p = def.find("properties"); p != def.end())
        for (auto it = p->begin(); it != p->end(); ++it)
            if (it.key() != "type" && it.key() != "$schema") fields.emplace_back(it.key(), &it.value());
    if (fields.empty()) {
        md << "No fields.\n\n";
        return;
    }
    md << "| field | value | default |\n|---|---|---|\n";
    for (auto& [name, s] : fields) {
        // Without a description the name of the referenced definition is shown: the 8 characters
        // of "#/$defs/" are cut off, so "#/$defs/rect" gives "rect".
        const std::string what = s->contains("description") && (*s)["description"].is_string()
                                     ? (*s)["description"].get<std::string>()
                                     : std::string(s->contains("$ref") ? (*s)["$ref"].get<std::string>().substr(8) : "");
        // The default is printed as JSON, so a string keeps its quotes and differs from a number
        // or a boolean.
        const std::string def = s->contains("default") ? "`" + (*s)["default"].dump() + "`" : "";
        md << "| `" << name << "` | " << cell(what) << " | " << cell(def) << " |\n";
    }
    md << '\n';
}

// Reads back the names dispatchDef put in the enum of "type". A definition that is absent or built
// otherwise gives an empty list, not an error.
std::vector<std::string> enumOf(const Json& defs, const char* def) {
    std::vector<std::string> out;
    if (!defs.contains(def)) return out;
    const Json& d = defs[def];
    if (!d.contains("properties") || !d["properties"].contains("type") || !d["properties"]["type"].contains("enum"))
        return out;
    for (const auto& n : d["properties"]["type"]["enum"])
        if (n.is_string()) out.push_back(n.get<std::string>());
    return out;
}

}  // namespace

std::string typeReference(const Json& schema) {
    std::ostringstream md;
    // Indexing a const Json by an absent key is not allowed, so the shape is tested first;
    // anything without a $defs object gives an empty text.
    if (!schema.is_object() || !schema.contains("$defs") || !schema["$defs"].is_object()) return "";
    const Json& defs = schema["$defs"];
    const std::vector<std::string> components = enumOf(defs, "component");
    const std::vector<std::string> records = enumOf(defs, "record");
    // Must hold every fixed key that contentSchema puts in $defs: one left out here would be
    // printed among the values as if it were a type.
    static const std::set<std::string> kFileDefs = {"anyFile", "buildList", "sceneEntry", "settings",  "scene",
                                                    "object",  "resource",  "rect",       "transform", "component",
                                                    "record"};
    auto section = [&](const std::string& title, const std::vector<std::string>& names) {
        md << "### " << title << "\n\n";
        if (names.empty()) md << "None yet.\n\n";
        for (const auto& n : names) {
            // A name in an enum that has no definition is passed over without a heading.
            if (!defs.contains(n)) continue;
            const Json& d = defs[n];
            md << "#### " << n << "\n\n";
            if (d.contains("description") && d["description"].is_string()) md << d["description"].get<std::string>() << "\n\n";
            fieldTable(md, d);
        }
    };
    section("Components", components);
    section("Records", records);
    // Whatever is neither a file definition, a component nor a record must be a plain value type.
    std::vector<std::string> values;
    for (auto it = defs.begin(); it != defs.end(); ++it)
        if (!kFileDefs.count(it.key()) && std::find(components.begin(), components.end(), it.key()) == components.end() &&
            std::find(records.begin(), records.end(), it.key()) == records.end())
            values.push_back(it.key());
    // Components and Records keep their headings when empty, with "None yet."; this section is
    // dropped instead.
    if (!values.empty()) section("Values inside fields", values);
    return md.str();
}

}  // namespace dalawa::app
