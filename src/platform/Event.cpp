/*
 * Runs bound calls and listeners when an event fires, and loads, prints and copies the bound
 * calls. Loading looks up the component type and operation in the Registry, picks the form that
 * fits the JSON argument, converts that argument and then finds the target component, reporting
 * problems to the ReadContext as it goes. Firing needs no names or JSON any more: it follows the
 * stored target and operation.
 */
#include "platform/Event.h"

#include "platform/Log.h"
#include "platform/Utf8.h"

namespace dalawa::rt {

void Event::invoke() const {
    detail::invokePersistent(persistentCalls);
    auto copy = listeners_;  // a listener may add or remove listeners
    // A listener added during this round first runs at the next invoke; one removed during it
    // still runs now.
    for (auto& l : copy) l();
}

namespace detail {

void invokePersistent(const std::vector<PersistentCall>& calls) {
    for (const PersistentCall& call : calls) {
        Component* target = call.target.get();
        if (!target || !call.operation) continue;
        call.operation->invoke(*target, call.argument);
    }
}

namespace {

// Picks the overload whose argument kind fits the JSON value.
const OperationInfo* chooseOperation(const std::vector<const OperationInfo*>& ops, const Json* arg) {
    // A lone form is taken without looking at the argument, which leaves a mismatch to the reader
    // of that kind in readPersistentCalls.
    if (ops.size() == 1) return ops[0];
    auto pick = [&](std::initializer_list<ArgKind> kinds) -> const OperationInfo* {
        // Kinds are the outer loop, so their order decides and not the order of ops.
        for (ArgKind k : kinds)
            for (auto* o : ops)
                if (o->arg == k) return o;
        return nullptr;
    };
    if (!arg || arg->is_null()) return pick({ArgKind::None});
    if (arg->is_boolean()) return pick({ArgKind::Bool});
    // 2 takes an Int form before a Float one, while 2.5 fits only Float on the next line.
    if (arg->is_number_integer() || arg->is_number_unsigned()) return pick({ArgKind::Int, ArgKind::Float});
    if (arg->is_number()) return pick({ArgKind::Float});
    // A string may be text or a path; text wins when the operation has both forms.
    if (arg->is_string()) return pick({ArgKind::String, ArgKind::Object, ArgKind::Component});
    return nullptr;
}

// A string argument keeps its JSON quotes, as in Type.Op("Menu"); a missing and a null argument
// both give empty brackets.
std::string describe(const std::string& type, const std::string& op, const Json* arg) {
    return type + "." + op + "(" + (arg && !arg->is_null() ? arg->dump() : std::string()) + ")";
}

}  // namespace

// Replaces out. An entry with wrong members, an unknown name or no fitting form is dropped, but
// one whose argument or target fails is still appended after its error. So out can be shorter than
// the JSON list.
void readPersistentCalls(std::vector<PersistentCall>& out, const Json& j, const ReadContext& c, const std::string& p) {
    out.clear();
    if (!j.is_array()) return expected(c, p, "a list of bound operations", j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string ip = p + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object()) {
            expected(c, ip, "an object with \"target\", \"component\" and \"op\"", e);
            continue;
        }
        bool ok = true;
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg") {
                const std::string key = utf8::shorten(it.key());
                c.error(ip + "." + key, "unknown member \"" + key + "\" of a bound operation");
                ok = false;
            }
        // Past this check the string reads below cannot meet a missing or wrongly typed member.
        for (const char* key : {"target", "component", "op"})
            if (!e.contains(key) || !e[key].is_string()) {
                c.error(ip + "." + key, std::string("missing \"") + key + "\" (a string)");
                ok = false;
            }
        if (!ok) continue;
        const std::string typeName = e["component"].get<std::string>();
        const std::string opName = e["op"].get<std::string>();
        const Json* arg = e.contains("arg") ? &e["arg"] : nullptr;
        const TypeInfo* type = Registry::get().find(typeName);
        if (!type || type->kind != TypeKind::Component) {
            c.error(ip + ".component", "unknown component type \"" + utf8::shorten(typeName) + "\"");
            continue;
        }
        auto ops = type->operationsNamed(opName);
        if (ops.empty()) {
            c.error(ip + ".op", typeName + " has no bindable operation \"" + utf8::shorten(opName) + "\"");
            continue;
        }
        const OperationInfo* op = chooseOperation(ops, arg);
        if (!op) {
            c.error(ip + ".arg", "no form of " + typeName + "." + opName + " takes this argument");
            continue;
        }
        PersistentCall call;
        call.operation = op;
        call.description = describe(typeName, opName, arg);
        const std::string ap = ip + ".arg";
        // Every case but None stores a value of the kind in op->arg even after an error, so the
        // argument held always matches the chosen operation.
        switch (op->arg) {
        case ArgKind::None:
            // An argument gets here only when the operation has a single form, since among several
            // a None form is picked just for a missing or null one.
            if (arg && !arg->is_null()) c.error(ap, typeName + "." + opName + " takes no argument");
            break;
        case ArgKind::Int: {
            int v = 0;
            if (!arg) c.error(ap, typeName + "." + opName + " needs an integer argument");
            else Codec<int>::read(&v, *arg, c, ap);
            call.argument = v;
            break;
        }
        case ArgKind::Float: {
            float v = 0;
            if (!arg) c.error(ap, typeName + "." + opName + " needs a number argument");
            else Codec<float>::read(&v, *arg, c, ap);
            call.argument = v;
            break;
        }
        case ArgKind::Bool: {
            bool v = false;
            if (!arg) c.error(ap, typeName + "." + opName + " needs a boolean argument");
            else Codec<bool>::read(&v, *arg, c, ap);
            call.argument = v;
            break;
        }
        case ArgKind::String: {
            std::string v;
            if (!arg) c.error(ap, typeName + "." + opName + " needs a string argument");
            else Codec<std::string>::read(&v, *arg, c, ap);
            call.argument = v;
            break;
        }
        case ArgKind::Object: {
            GameObject* o = arg ? readObjectPath(*arg, c, ap, "object path") : nullptr;
            if (!arg) c.error(ap, typeName + "." + opName + " needs an object path argument");
            call.argument = Ref<GameObject>(o);
            break;
        }
        case ArgKind::Component: {
            GameObject* o = arg ? readObjectPath(*arg, c, ap, "object path") : nullptr;
            if (!arg) c.error(ap, typeName + "." + opName + " needs the path of an object with a " + op->argTypeName);
            Component* comp = o ? op->findArgComponent(*o) : nullptr;
            if (o && !comp) c.error(ap, "object \"" + o->path() + "\" has no " + op->argTypeName);
            call.argument = Ref<Component>(comp);
            break;
        }
        }
        GameObject* targetObject = readObjectPath(e["target"], c, ip + ".target", "object path");
        if (targetObject) {
            Component* comp = targetObject->getComponent(*type);
            if (!comp) c.error(ip + ".target", "object \"" + targetObject->path() + "\" has no " + typeName);
            // comp may be null here; invokePersistent then skips the call.
            call.target = comp;
        } else if (e["target"].get<std::string>().empty()) {
            c.error(ip + ".target", "a bound operation needs a target object");
        }
        out.push_back(std::move(call));
    }
}

// Gives the descriptions as plain strings, not the objects that readPersistentCalls takes, so this
// output is for people and cannot be loaded again.
Json writePersistentCalls(const std::vector<PersistentCall>& calls) {
    Json a = Json::array();
    for (auto& call : calls) a.push_back(call.description);
    return a;
}

// Copies the calls, then redirects what m maps from original to copy. References outside the
// copied hierarchy are not in m and stay: a copied button that closes its own panel closes the
// copied panel, but one that calls a shared manager still calls that manager.
void copyPersistentCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src, const CloneMap& m) {
    dst = src;
    for (auto& call : dst) {
        if (auto it = m.find(static_cast<const void*>(call.target.get())); it != m.end())
            call.target = static_cast<Component*>(it->second);
        if (auto* r = std::get_if<Ref<Component>>(&call.argument))
            if (auto it = m.find(static_cast<const void*>(r->get())); it != m.end())
                *r = static_cast<Component*>(it->second);
        if (auto* r = std::get_if<Ref<GameObject>>(&call.argument))
            if (auto it = m.find(static_cast<const void*>(r->get())); it != m.end())
                *r = static_cast<GameObject*>(it->second);
    }
}

// Must agree with the member checks in readPersistentCalls. "arg" has no type here because its
// kind depends on the operation.
Json persistentCallsSchema() {
    return {{"type", "array"},
            {"items",
             {{"type", "object"},
              {"required", Json::array({"target", "component", "op"})},
              {"additionalProperties", false},
              {"properties",
               {{"target", {{"type", "string"}, {"description", "path of the object that carries the component"}}},
                {"component", {{"type", "string"}, {"description", "component type name"}}},
                {"op", {{"type", "string"}, {"description", "bindable operation of the component"}}},
                {"arg", {{"description", "the argument: integer, number, boolean, string, or an object path"}}}}}}}};
}

}  // namespace detail
}  // namespace dalawa::rt
