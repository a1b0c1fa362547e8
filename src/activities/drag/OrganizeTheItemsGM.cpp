/*
 * Supplies the picture side of the ordering game: which slot a visit plays, and how a picture
 * record becomes a key and a card face. chooseContent() picks and shuffles the slot, load() sets
 * currentLoaded, and entryCount(), keyOf() and show() then read from it. The base class drives
 * these calls, so currentLoaded has to match the record being laid out.
 */
#include "activities/drag/OrganizeTheItemsGM.h"

#include "platform/UI.h"
#include "shell/ActivityContext.h"
#include "shell/Shuffler.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableOrganizeTheItemsChoices)
void ScriptableOrganizeTheItemsChoices::reflect(rt::TypeBuilder<ScriptableOrganizeTheItemsChoices>& t) {
    using R = ScriptableOrganizeTheItemsChoices;
    t.field("question", &R::question);
    t.field("scriptableImageAssets", &R::scriptableImageAssets);
    t.field("answers", &R::answers);
}

// Maps track, lesson and visit to a slot name; visits count from 0, so the second visit of FAP
// lesson 37 plays "FAP37_3_AssetPool".
const OrganizeTheItemsGM::Slots& OrganizeTheItemsGM::slots() {
    // FAP lessons not named here, and visits of lesson 37 after the third, choose no slot.
    static const Slots table{
        {Track::FAP, 33, kAnyVisit, "FAP33_3_AssetPool"},
        {Track::FAP, 37, 0, "FAP37_1_AssetPool"},
        {Track::FAP, 37, 1, "FAP37_3_AssetPool"},
        {Track::FAP, 37, 2, "FAP37_5_AssetPool"},
        {Track::FAP, 44, kAnyVisit, "FAP44_4_AssetPool"},
        {Track::CSP, 5, kAnyVisit, "CSP5_AssetPool"},
        {Track::CSP, 6, kAnyVisit, "CSP6_AssetPool"},
        {Track::CSP, 7, kAnyVisit, "CSP7_AssetPool"},
        {Track::CSP, 25, kAnyVisit, "CSP25_2_AssetPool"},
        {Track::CSP, kOtherLesson, kAnyVisit, "CSP7_AssetPool", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(OrganizeTheItemsGM)
void OrganizeTheItemsGM::reflect(rt::TypeBuilder<OrganizeTheItemsGM>& t) {
    slots().reflect(t);
    t.field("choicesHandlers", &OrganizeTheItemsGM::choicesHandlers);
    t.field("pairHandlers", &OrganizeTheItemsGM::pairHandlers);
    // The cast gives the inherited method the type of a member of this class, which is the class
    // the builder describes.
    t.op("SetupGame", static_cast<void (OrganizeTheItemsGM::*)()>(&OrganizeGame::SetupGame));
    t.op("GameEndChecker", static_cast<void (OrganizeTheItemsGM::*)()>(&OrganizeGame::GameEndChecker));
}

void OrganizeTheItemsGM::AssetSetup() { assetPool_ = slots().choose(*this, ActivityContext::current()); }

void OrganizeTheItemsGM::chooseContent() {
    AssetSetup();
    // Shuffles the order of the records only; the pictures inside each record keep their right
    // order.
    Shuffler::Shuffle(assetPool());
}

// A position past the end clears currentLoaded, so entryCount() falls to 0 instead of describing
// the previous record.
const rt::Record* OrganizeTheItemsGM::load(std::size_t at) {
    currentLoaded = at < assetPool().size() ? assetPool()[at] : nullptr;
    return currentLoaded;
}

std::size_t OrganizeTheItemsGM::entryCount() const { return currentLoaded ? currentLoaded->scriptableImageAssets.size() : 0; }

// A missing picture yields an empty key, which makes layOut() hide that card and slot. Two entries
// with the same picture get equal keys, so by name either card matches either slot.
std::string OrganizeTheItemsGM::keyOf(std::size_t i) const {
    const ScriptableImageAssets* picture = i < entryCount() ? currentLoaded->scriptableImageAssets[i] : nullptr;
    return picture ? picture->name() : std::string();
}

// Dereferences the record and picture unchecked: layOut() calls this only for an entry whose key
// is not blank, and keyOf() gives such a key only when both exist.
void OrganizeTheItemsGM::show(OrganizeHandler& card, std::size_t i) {
    const ScriptableImageAssets* picture = currentLoaded->scriptableImageAssets[i];
    rt::Transform* first = card.transform().child(0);
    rt::Transform* face = first ? first->child(0) : nullptr;
    if (auto* image = face ? face->gameObject().getComponent<rt::Image>() : nullptr) image->sprite = picture->imageAsset;
}

// Copies one by one because a vector of derived pointers does not convert to a vector of base
// pointers. Nulls stay in, so positions still agree with choicesHandlers.
std::vector<OrganizeHandler*> OrganizeTheItemsGM::cards() const {
    std::vector<OrganizeHandler*> out;
    for (OrganizeItemsHandler* h : raw(choicesHandlers)) out.push_back(h);
    return out;
}

std::vector<OrganizePair*> OrganizeTheItemsGM::slotMarkers() const {
    std::vector<OrganizePair*> out;
    for (OrganizeItemsPair* p : raw(pairHandlers)) out.push_back(p);
    return out;
}

// Reorders the references, not the cards on screen. If the third card comes first in the list, it
// shows entry 0 and fits slot 0; pairHandlers must stay unshuffled for that.
void OrganizeTheItemsGM::shuffleCards() { Shuffler::Shuffle(choicesHandlers); }

void OrganizeTheItemsGM::validateContent(std::vector<std::string>& problems) const {
    validateField(problems, "choicesHandlers", "pairHandlers", false);
    slots().validate(*this, problems, [&](const ScriptableOrganizeTheItemsChoices& r, const std::string& where,
                                          std::vector<std::string>& out) {
        const std::string record = where + ": record " + quotedRecordId(&r);
        if (const std::string s = shortfall(r.scriptableImageAssets.size()); !s.empty()) out.push_back(record + " " + s);
        for (std::size_t i = 0; i < r.scriptableImageAssets.size(); ++i) {
            // A null entry is hidden in play, but a picture without an image still has a name as
            // its key, so its card would be played with no picture to show.
            const ScriptableImageAssets* p = r.scriptableImageAssets[i];
            if (!p) out.push_back(record + ": picture " + std::to_string(i + 1) + " names no record");
            else if (!p->imageAsset) out.push_back(record + ": picture " + quotedRecordId(p) + " has no imageAsset");
        }
    });
}

}  // namespace dalawa
