// How an event field's persistent calls are read from content, written, copied with their object
// and described. The runtime's machinery behind TypeBuilder::field; included at the end of
// platform/Event.h. Rely on Event.h, never on this file.
#pragma once

#include <string>
#include <vector>

#include "platform/Event.h"

namespace dalawa::rt {

namespace detail {
void readPersistentCalls(std::vector<PersistentCall>& out, const Json& j, const ReadContext& c, const std::string& p);
Json writePersistentCalls(const std::vector<PersistentCall>& calls);
void copyPersistentCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src, const CloneMap& m);
Json persistentCallsSchema();
}  // namespace detail

template <>
struct Codec<Event> {
    static std::string name() { return "list of bound operations"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        detail::readPersistentCalls(static_cast<Event*>(v)->persistentCalls, j, c, p);
    }
    static Json write(const void* v) { return detail::writePersistentCalls(static_cast<const Event*>(v)->persistentCalls); }
    static void copy(void* d, const void* s, const CloneMap& m) {
        detail::copyPersistentCalls(static_cast<Event*>(d)->persistentCalls, static_cast<const Event*>(s)->persistentCalls, m);
    }
    static Json schema() { return detail::persistentCallsSchema(); }
};

template <class T>
struct Codec<EventOf<T>> {
    static std::string name() { return "list of bound operations"; }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        detail::readPersistentCalls(static_cast<EventOf<T>*>(v)->persistentCalls, j, c, p);
    }
    static Json write(const void* v) {
        return detail::writePersistentCalls(static_cast<const EventOf<T>*>(v)->persistentCalls);
    }
    static void copy(void* d, const void* s, const CloneMap& m) {
        detail::copyPersistentCalls(static_cast<EventOf<T>*>(d)->persistentCalls,
                                    static_cast<const EventOf<T>*>(s)->persistentCalls, m);
    }
    static Json schema() { return detail::persistentCallsSchema(); }
};

}  // namespace dalawa::rt
