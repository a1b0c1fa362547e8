// The JSON writer for plain records: compact, declaration order, never null.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "platform/Reflect.h"

using namespace dalawa::rt;

namespace {

// Turns small reflected records into JSON text with toJson and writeJson, compares that text
// character by character, and reads it back through fromJson. The records nest three deep, from
// player to lessons to visits, and the order of the field calls in their reflect functions matches
// the order of keys the tests expect. Floats get the closest look: the text must be the shortest
// one that gives back the same float. The last test compares the writer with the Json type's own
// dump.
struct JwVisit {
    DALAWA_PLAIN(JwVisit)
    std::string sessionName;
    float sessionDuration = 0;
};
void JwVisit::reflect(TypeBuilder<JwVisit>& t) {
    t.field("sessionName", &JwVisit::sessionName);
    t.field("sessionDuration", &JwVisit::sessionDuration);
}

struct JwLesson {
    DALAWA_PLAIN(JwLesson)
    bool isFap = false;
    int sessionIndex = 0;
    std::vector<JwVisit> sessions;
};
void JwLesson::reflect(TypeBuilder<JwLesson>& t) {
    t.field("isFap", &JwLesson::isFap);
    t.field("sessionIndex", &JwLesson::sessionIndex);
    t.field("sessions", &JwLesson::sessions);
}

// Fields declared in an order that is not alphabetical, so a sorted writer would show.
struct JwPlayer {
    DALAWA_PLAIN(JwPlayer)
    std::vector<JwLesson> fapSesh;
    std::vector<JwLesson> cspSesh;
    std::string documentId;
    std::string fullName;
    std::string lastSync;
};
// Sorted keys would start with cspSesh and put documentId ahead of fapSesh, so the expected text
// tells the two orders apart.
void JwPlayer::reflect(TypeBuilder<JwPlayer>& t) {
    t.field("fapSesh", &JwPlayer::fapSesh);
    t.field("cspSesh", &JwPlayer::cspSesh);
    t.field("documentId", &JwPlayer::documentId);
    t.field("fullName", &JwPlayer::fullName);
    t.field("lastSync", &JwPlayer::lastSync);
}

TEST(JsonWriter, PlainRecordIsCompactOrderedAndHasNoNull) {
    JwPlayer p;
    p.documentId = "8f14e45f-ceea-467a-9a36-dedd4b2bd4f2";
    p.fullName = "Juan \"Jun\" dela Cruz";
    // Aggregate initialisation follows declaration order: isFap, sessionIndex, then the visits.
    // Reordering the members would change what this line means. The visits include an empty name
    // and a zero duration, which must still be written out.
    p.fapSesh.push_back({true, 3, {{"FAP6_1", 0.31f}, {"", 0.0f}, {"FAP6_2", 12.5f}}});
    const std::string text = writeJson(toJson(p));
    EXPECT_EQ(text,
              R"({"fapSesh":[{"isFap":true,"sessionIndex":3,"sessions":[{"sessionName":"FAP6_1","sessionDuration":0.31},)"
              R"({"sessionName":"","sessionDuration":0},{"sessionName":"FAP6_2","sessionDuration":12.5}]}],)"
              R"("cspSesh":[],"documentId":"8f14e45f-ceea-467a-9a36-dedd4b2bd4f2","fullName":"Juan \"Jun\" dela Cruz",)"
              R"("lastSync":""})");
    EXPECT_EQ(text.find("null"), std::string::npos);

    // What was written reads back as the same record.
    JwPlayer back;
    std::vector<ContentError> errors;
    ASSERT_TRUE(fromJson(Json::parse(text), back, errors)) << (errors.empty() ? "" : errors[0].str());
    ASSERT_EQ(back.fapSesh.size(), 1u);
    ASSERT_EQ(back.fapSesh[0].sessions.size(), 3u);
    // Exact equality is intended: the text 0.31 has to give back the very same float.
    EXPECT_EQ(back.fapSesh[0].sessions[0].sessionDuration, 0.31f);
    EXPECT_EQ(back.fullName, p.fullName);
    // Writing the record again also covers the fields that are not compared one by one above.
    EXPECT_EQ(writeJson(toJson(back)), text);
}

// Without a precision argument, to_chars gives the shortest text that reads back as the same
// float. It writes no terminating zero, so r.ptr marks the end.
std::string shortest(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// The text of a duration between `"sessionDuration":` and the closing brace.
std::string durationText(const std::string& json) {
    // Works because sessionDuration is the last field of JwVisit, so a closing brace follows its
    // value. In {"sessionName":"s","sessionDuration":0.1} the key starts at 19 and is 18 long, and
    // the brace is at 40, which leaves 3 characters.
    const std::string key = "\"sessionDuration\":";
    const auto at = json.find(key);
    if (at == std::string::npos) return "<none>";
    return json.substr(at + key.size(), json.find('}', at) - at - key.size());
}

TEST(JsonWriter, FloatIsTheShortestTextThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.31999996f is what the session counter holds after 32 steps of 0.01f.
    for (Case c : {Case{0.31999996f, "0.31999996"}, Case{0.1f, "0.1"}, Case{12.5f, "12.5"}, Case{3.0f, "3"},
                   Case{-0.25f, "-0.25"}, Case{1e-7f, "1e-07"}, Case{16777216.0f, "16777216"}}) {
        EXPECT_EQ(durationText(writeJson(toJson(JwVisit{"s", c.value}))), c.text) << c.text;
    }

    // Every value the session counter passes through in half an hour of play.
    float counter = 0;
    int wrong = 0;
    // Stops after five mismatches so that a broken writer does not flood the log.
    for (int step = 0; step < 60000 && wrong < 5; ++step) {
        // The sum is kept in a float, so rounding errors build up and yield values with many
        // digits, not just neat hundredths.
        counter += 0.01f;
        const std::string text = writeJson(toJson(JwVisit{"s", counter}));
        const std::string written = durationText(text);
        JwVisit back;
        std::vector<ContentError> errors;
        const bool read = fromJson(Json::parse(text), back, errors);
        if (written != shortest(counter) || !read || back.sessionDuration != counter) {
            ADD_FAILURE() << "step " << step << ": " << shortest(counter) << " written as " << written;
            ++wrong;
        }
    }
}

TEST(JsonWriter, TextMatchesTheLibrarysCompactFormOtherwise) {
    // Escapes, nesting, integers and an invalid UTF-8 byte (replaced, never thrown).
    Json j = Json::parse(R"({"a":[1,-2,true,false,"x\"y\\z\n\u0001"],"b":{},"c":[],"d":"é"})");
    EXPECT_EQ(writeJson(j), j.dump());
    j["e"] = std::string("bad \xff byte");
    // The byte FF can't occur in valid UTF-8. EF BF BD is the encoding of U+FFFD, the replacement
    // character.
    EXPECT_EQ(writeJson(j).substr(writeJson(j).find("\"e\"")), "\"e\":\"bad \xEF\xBF\xBD byte\"}");
}

}  // namespace
