// The JSON writer for plain records: compact, declaration order, never null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Reflect.h"

using namespace dalawa::rt;

namespace {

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
    p.fapSesh.push_back({true, 3, {{"FAP6_1", 0.31f}, {"", 0.0f}, {"FAP6_2", 12.5f}}});
    const std::string text = toJson(p).dump();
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
    EXPECT_EQ(back.fapSesh[0].sessions[0].sessionDuration, 0.31f);
    EXPECT_EQ(back.fullName, p.fullName);
    EXPECT_EQ(toJson(back).dump(), text);
}

}  // namespace

// A string of a record that is not UTF-8 (a value made in memory; the parser refuses such files)
// is an error naming its place, and the field keeps the text with U+FFFD for each broken byte.
TEST(JsonReader, StringThatIsNotUtf8IsAnErrorAndKeepsARepairedText) {
    Json j = Json::object();
    j["fullName"] = std::string("Ni\xF1o");
    j["lastSync"] = "ok";
    JwPlayer back;
    std::vector<ContentError> errors;
    ReadContext ctx;
    ctx.errors = &errors;
    readPlainFields(typeOf<JwPlayer>(), &back, j, ctx, "$");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, "$.fullName");
    EXPECT_NE(errors[0].message.find("invalid UTF-8 (byte 0xF1 at 2"), std::string::npos) << errors[0].message;
    EXPECT_EQ(back.fullName, "Ni\xEF\xBF\xBDo");
    EXPECT_EQ(back.lastSync, "ok");
    EXPECT_FALSE(fromJson(j, back, errors));

    // Echoed in another field's error, the broken bytes are shown as U+FFFD instead of throwing.
    Json lesson = Json::object();
    lesson["sessionIndex"] = std::string("\xF1");
    JwLesson l;
    std::vector<ContentError> lessonErrors;
    EXPECT_FALSE(fromJson(lesson, l, lessonErrors));
    ASSERT_EQ(lessonErrors.size(), 1u);
    EXPECT_NE(lessonErrors[0].message.find("found a string (\"\xEF\xBF\xBD\")"), std::string::npos) << lessonErrors[0].message;
}
