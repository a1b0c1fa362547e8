// A letter slot of the letter tiles: the controller adds one to each slot it creates. A tile whose
// letter equals the slot's fits it while it is empty (ScrabbleGameHandler); the slot then shows spriteDone
// and its letter.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace dalawa {

class ScrabbleAnswerData : public rt::Component {
    DALAWA_TYPE(ScrabbleAnswerData, rt::Component)
public:
    std::string letter;                         // one letter, upper case ("NG" is one Filipino letter)
    const rt::AudioClip* letterClip = nullptr;  // not set by the activity
    const rt::Sprite* spriteDone = nullptr;     // the picture of a filled slot
    std::string rowLoc;                         // "first" or "second"
    bool filled = false;                        // a tile is in it; it takes no second one

    const std::string& Letter() const { return letter; }
    void Letter(const std::string& l) { letter = l; }
    const rt::AudioClip* LetterAudio() const { return letterClip; }
    void LetterAudio(const rt::AudioClip* c) { letterClip = c; }
    const rt::Sprite* SpriteFin() const { return spriteDone; }
    void SpriteFin(const rt::Sprite* s) { spriteDone = s; }
    const std::string& RowLocation() const { return rowLoc; }
    void RowLocation(const std::string& r) { rowLoc = r; }
};

}  // namespace dalawa
