// The slot table and the chosen slot of one choice controller C, whose records are R, over its
// family's base B (the one-picture choices, the picture questions, the questionnaires). B names its
// record type as Question and checks what its scene and each record need (validateLayout,
// validateRecord); C supplies the table (C::slots()), and may add beforeChoice(at), run before the
// slot is chosen, and a fallbackSlot(), the scene's own list played when the table chooses none.
#pragma once

#include <string>
#include <vector>

#include "shell/ActivityContext.h"
#include "shell/ContentSlots.h"
#include "shell/Shuffler.h"
#include "shell/SlotLanguages.h"

namespace dalawa {

template <class C, class R, class B>
class ChoicesOf : public B {
public:
    using Slots = ContentSlots<C, R>;
    using Slot = typename Slots::Slot;

    void AssetSetup() override {
        const ActivityContext at = ActivityContext::current();
        if constexpr (requires { C::beforeChoice(at); }) C::beforeChoice(at);
        C& self = static_cast<C&>(*this);
        chosen_ = C::slots().choose(self, at);
        if constexpr (requires { self.fallbackSlot(); })
            if (!chosen_) chosen_ = self.fallbackSlot();
    }
    std::size_t questionCount() const override { return chosen_.list().size(); }
    void validateContent(std::vector<std::string>& problems) const override {
        this->validateLayout(problems);
        C::slots().validate(static_cast<const C&>(*this), problems,
                            [this](const R& r, const std::string& where, std::vector<std::string>& out) {
                                // A family whose answers are names in the lesson's language checks
                                // them in the languages the slot is played in.
                                if constexpr (requires { this->validateRecord(r, where, std::vector<int>{}, out); })
                                    this->validateRecord(r, where, slotLanguages(C::slots(), where), out);
                                else
                                    this->validateRecord(r, where, out);
                            });
    }

protected:
    void shuffleChosen() override { Shuffler::Shuffle(chosen_.list()); }
    const typename B::Question* questionAt(std::size_t i) const override {
        return i < chosen_.list().size() ? chosen_.list()[i] : nullptr;
    }
    const std::string& chosenSlotName() const override { return chosen_.name(); }

    ChosenSlot<R> chosen_;
};

}  // namespace dalawa
