/*
 * Shows a story page by page and ends the activity after the last one. start() stores the lesson's
 * slot in chosen_, which selectedPool() reads, so the choice has to come before any use of the
 * pages. SetupThePlayingField() displays the page at currentPage, and MoveToNextPage() advances
 * that index and calls it again, or completes the activity. finished_ closes both endings, the
 * normal one and the one for a slot without pages. storyTextShown() also serves the song lyrics.
 */
#include "activities/narrative/StoryScene.h"

#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableStoryItem)
void ScriptableStoryItem::reflect(rt::TypeBuilder<ScriptableStoryItem>& t) {
    t.field("storyImage", &ScriptableStoryItem::storyImage);
    t.field("title", &ScriptableStoryItem::title);
    t.field("text", &ScriptableStoryItem::text);
}

namespace {

// Works on its own copy and goes on searching behind each replacement, so inserted text is never
// matched again. `from` must not be empty, because an empty string is found at every position and
// the loop would not move forward as intended.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace

std::string storyTextShown(const std::string& text) {
    // Each escape is two characters in the record and one on screen: a, backslash-t, b,
    // backslash-n, c is seven characters long and comes out as five.
    return replaceAll(replaceAll(text, "\\t", "\t"), "\\n", "\n");
}

const StoryScene::Slots& StoryScene::slots() {
    // Visits count from 0 within a lesson: FAP lesson 34 has FAP34_2 for visit 0 and FAP34_9 for
    // visit 3.
    static const Slots table{
        {Track::FAP, 11, kAnyVisit, "FAP11_2"},
        {Track::FAP, 32, 0, "FAP32_1"},
        {Track::FAP, 32, 1, "FAP32_3"},
        {Track::FAP, 33, kAnyVisit, "FAP33_1"},
        {Track::FAP, 34, 0, "FAP34_2"},
        {Track::FAP, 34, 1, "FAP34_4"},
        {Track::FAP, 34, 2, "FAP34_7"},
        {Track::FAP, 34, 3, "FAP34_9"},
        {Track::FAP, 35, kAnyVisit, "FAP35_2"},
        {Track::FAP, 36, kAnyVisit, "FAP36_2"},
        {Track::FAP, 37, 0, "FAP37_2"},
        {Track::FAP, 37, 1, "FAP37_4"},
        {Track::FAP, 38, 0, "FAP38_1"},
        {Track::FAP, 38, 1, "FAP38_3"},
        {Track::FAP, 43, 0, "FAP43_1"},
        {Track::FAP, 43, 1, "FAP43_3"},
        {Track::FAP, 44, 0, "FAP44_1"},
        {Track::FAP, 44, 1, "FAP44_3"},
        {Track::FAP, kOtherLesson, kAnyVisit, "FAP44_1"},
        {Track::CSP, 3, kAnyVisit, "CSP3_3"},
        {Track::CSP, 22, kAnyVisit, "CSP22_1"},
        {Track::CSP, 24, kAnyVisit, "CSP24_1"},
        {Track::CSP, 30, kAnyVisit, "CSP30_1"},
        {Track::CSP, 32, kAnyVisit, "CSP32_1"},
        {Track::CSP, 36, kAnyVisit, "CSP36_1"},
        {Track::CSP, 43, 0, "CSP43_1"},
        {Track::CSP, 43, 1, "CSP43_3"},
        {Track::CSP, 43, 2, "CSP43_5"},
        {Track::CSP, kOtherLesson, kAnyVisit, "FAP11_2", "CESP"},
    };
    return table;
}

DALAWA_REGISTER(StoryScene)
void StoryScene::reflect(rt::TypeBuilder<StoryScene>& t) {
    slots().reflect(t);
    t.field("storyImage", &StoryScene::storyImage);
    t.field("title", &StoryScene::title);
    t.field("storyDescription", &StoryScene::storyDescription);
    t.op("MoveToNextPage", &StoryScene::MoveToNextPage);
}

void StoryScene::start() {
    end_.hideNext(*this);
    chosen_ = slots().choose(*this, ActivityContext::current());
    // There is no list stored with the scene to fall back on, so a slot without pages ends the
    // activity here, with the labels and the picture cleared.
    if (!anyRecord(selectedPool())) {
        const ActivityContext at = ActivityContext::current();
        if (title) title->setText("");
        if (storyDescription) storyDescription->setText("");
        if (storyImage) storyImage->sprite = nullptr;
        finished_ = true;
        end_.cannotPlay(chosen_.name(), "content slot " + chosen_.name() + " has no pages for lesson " +
                                            std::to_string(at.lesson) + ", visit " + std::to_string(at.visit));
        return;
    }
    SetupThePlayingField();
}

void StoryScene::SetupThePlayingField() {
    const Slot& pages = selectedPool();
    // Null for a position outside the story and for an entry that names no page.
    const ScriptableStoryItem* page =
        currentPage >= 0 && static_cast<std::size_t>(currentPage) < pages.size() ? pages[static_cast<std::size_t>(currentPage)] : nullptr;
    // A missing page is shown blank but does not end the story: the next call of MoveToNextPage()
    // simply goes past it.
    if (!page) {
        rt::log::error(typeName() + ": content slot " + chosen_.name() + " has no page at position " +
                       std::to_string(currentPage) + "; the page stays blank");
        if (storyImage) storyImage->sprite = nullptr;
        if (title) title->setText("");
        if (storyDescription) storyDescription->setText("");
        return;
    }
    if (storyImage) storyImage->sprite = page->storyImage;
    if (title) title->setText(page->title);
    if (storyDescription) storyDescription->setText(storyTextShown(page->text));
}

void StoryScene::MoveToNextPage() {
    // Tested before the increment, so taps after the end do not push currentPage any further.
    if (finished_) return;
    ++currentPage;
    // With three pages, the tap on page 2 makes currentPage 3, which is not below 3, so the story
    // ends with the last page still on display.
    if (static_cast<std::size_t>(currentPage) < selectedPool().size()) {
        SetupThePlayingField();
        return;
    }
    finished_ = true;
    end_.complete(chosen_.name(), 0);  // nothing to answer wrongly
}

void StoryScene::validateContent(std::vector<std::string>& problems) const {
    if (!storyDescription) problems.push_back("storyDescription names no text label");
    slots().validate(*this, problems, [](const ScriptableStoryItem& r, const std::string& where, std::vector<std::string>& out) {
        // A page with only a title or only a text is accepted; it is reported when both are empty.
        if (r.title.empty() && r.text.empty())
            out.push_back(where + ": page " + quotedRecordId(&r) + " has neither a title nor a text");
        if (!r.storyImage) out.push_back(where + ": page " + quotedRecordId(&r) + " has no picture");
    });
}

}  // namespace dalawa
