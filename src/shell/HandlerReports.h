// What the shared drag and line handlers tell the controller of their scene, and the keys a
// controller writes into them. The handlers live with the drag activities and the controllers in
// several families; a controller implements the report it receives, and a handler finds it by type
// name when the scene starts. A controller of another family reaches a handler's key through the
// key interfaces below (keyOn), never through the handler's own header.
#pragma once

#include <string>

#include "platform/GameObject.h"

namespace dalawa {

// Told after each item dropped on its right place.
class DraggingController {
public:
    virtual ~DraggingController() = default;
    virtual void CorrectAnswers() = 0;
    // Told after each item sent back from a wrong place, for the journal's count of wrong answers.
    virtual void wrongDrop() {}
};

// Told after each line released on its right end.
class LineMatchController {
public:
    virtual ~LineMatchController() = default;
    virtual void CorrectMatch() = 0;
    // Told after each line released on a wrong end or on nothing, for the journal's count.
    virtual void wrongLine() {}
};

// The name key of a line start or a line end: a line joins a start and an end of the same name.
class LineKey {
public:
    virtual ~LineKey() = default;
    virtual const std::string& CorrectAnswer() const = 0;
    virtual void SetCorrectAnswer(const std::string& answer) = 0;
};

// The index key of a drag item or of a drop target: an item fits a target of the same index.
class DragIndexKey {
public:
    virtual ~DragIndexKey() = default;
    virtual int indexKey() const = 0;
    virtual void setIndexKey(int index) = 0;
};

// The first component of o (not destroyed) that carries the key K, or nullptr.
template <class K>
K* keyOn(const rt::GameObject* o) {
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (!c->isDestroyed())
            if (auto* k = dynamic_cast<K*>(c.get())) return k;
    return nullptr;
}

}  // namespace dalawa
