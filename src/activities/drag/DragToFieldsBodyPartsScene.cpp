#include "activities/drag/DragToFieldsBodyPartsScene.h"

#include "activities/drag/DraggingPair.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "shell/Shuffler.h"

namespace dalawa {

namespace {

DraggingHandler* handlerOf(const rt::Text* label) {
    rt::Transform* parent = label ? label->transform().parent() : nullptr;
    return parent ? parent->gameObject().getComponent<DraggingHandler>() : nullptr;
}

}  // namespace

DALAWA_REGISTER(DragToFieldsBodyPartsScene)
void DragToFieldsBodyPartsScene::reflect(rt::TypeBuilder<DragToFieldsBodyPartsScene>& t) {
    t.field("scriptableImageAssets", &DragToFieldsBodyPartsScene::scriptableImageAssets);
    t.field("choices", &DragToFieldsBodyPartsScene::choices);
    t.field("partsName", &DragToFieldsBodyPartsScene::partsName);
    t.op("CorrectAnswers", static_cast<void (DragToFieldsBodyPartsScene::*)()>(&DragToFieldsBodyPartsScene::CorrectAnswers));
}

void DragToFieldsBodyPartsScene::start() {
    end_.hideNext(*this);
    Shuffler::Shuffle(partsName);
    if (choices.size() < partsName.size())
        rt::log::error("DragToFieldsBodyPartsScene: " + std::to_string(choices.size()) + " cards for " +
                       std::to_string(partsName.size()) + " part names; the activity ends when the cards are placed");
    goal_ = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        rt::Text* label = choices[i].get();
        if (!label) continue;
        DraggingHandler* card = handlerOf(label);
        if (i >= partsName.size()) {
            // A card without a name fits no field: it is left out of the activity.
            rt::log::error("DragToFieldsBodyPartsScene: no part name for card " + std::to_string(i + 1) + " of " +
                           std::to_string(choices.size()) + "; the card is hidden");
            label->transform().parent() ? label->transform().parent()->gameObject().setActive(false)
                                        : label->gameObject().setActive(false);
            continue;
        }
        label->setText(partsName[i]);
        if (card) {
            card->SetHandlerName(partsName[i]);
            ++goal_;
        } else {
            rt::log::error("DragToFieldsBodyPartsScene: the card of label " + label->gameObject().path() +
                           " has no DraggingHandler");
        }
    }
}

void DragToFieldsBodyPartsScene::CorrectAnswers() {
    ++correctAnswers;
    if (correctAnswers == goal_) end_.showEndPanel();
}

void DragToFieldsBodyPartsScene::validateContent(std::vector<std::string>& problems) const {
    if (choices.size() != partsName.size())
        problems.push_back(std::to_string(choices.size()) + " cards for " + std::to_string(partsName.size()) +
                           " part names; they must be as many");
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] && !handlerOf(choices[i].get()))
            problems.push_back("choices[" + std::to_string(i) + "]: the label's parent has no DraggingHandler");
    // Every name needs a field of the same name, in the playing field that holds the cards.
    const rt::Text* first = nullptr;
    for (const auto& c : choices) first = first ? first : c.get();
    if (!first) return;
    rt::Transform* root = &first->transform();
    while (root->parent()) root = root->parent();
    const auto pairs = root->gameObject().getComponentsInChildren<DraggingPair>(true);
    for (const std::string& name : partsName) {
        bool found = false;
        for (const DraggingPair* p : pairs) found = found || rt::utf8::sameWord(p->pairName, name);
        if (!found) problems.push_back("no field (DraggingPair) is named \"" + name + "\"");
    }
}

}  // namespace dalawa
