// Events with listeners: the click of a button, the value change of a slider.
//
// Content binds persistent calls, each a named operation of a component with an argument:
//   "onClick": [{"target": "Canvas/Panel", "component": "GuideHandler", "op": "GuideClose"},
//               {"target": "Managers", "component": "GameManager", "op": "LoadScene", "arg": 2}]
// Code adds listeners at run time. Invoking runs the persistent calls first, then the listeners.
// A registered Event or EventOf<T> field holds the calls bound in content.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa::rt {

struct PersistentCall {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    Argument argument;
    std::string description;  // "GameManager.LoadScene(2)", for logs
};

class Event {
public:
    using Listener = std::function<void()>;
    std::vector<PersistentCall> persistentCalls;

    void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }  // persistent calls stay, as bound in content
    std::size_t listenerCount() const { return listeners_.size(); }
    // A call whose target was destroyed is skipped.
    void invoke() const;

private:
    std::vector<Listener> listeners_;
};

// An event that hands its listeners a value (the slider's new value). Persistent calls take the
// argument bound in content, not the value.
template <class T>
class EventOf {
public:
    using Listener = std::function<void(T)>;
    std::vector<PersistentCall> persistentCalls;

    void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    void invoke(T value) const;

private:
    std::vector<Listener> listeners_;
};

namespace detail {
void invokePersistent(const std::vector<PersistentCall>& calls);
}  // namespace detail

template <class T>
void EventOf<T>::invoke(T value) const {
    detail::invokePersistent(persistentCalls);
    auto copy = listeners_;  // a listener may add listeners
    for (auto& l : copy) l(value);
}

}  // namespace dalawa::rt

#include "platform/detail/EventCodecs.h"
