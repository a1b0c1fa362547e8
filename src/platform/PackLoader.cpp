/*
 * Turns a content pack folder into a ContentPack and answers lookups on it afterwards.
 * ContentPack::load runs one PackLoader through its steps in a fixed order, because later steps
 * use what earlier ones stored: the default font check needs the settings, the document step needs
 * the build list. Problems go into the caller's error list and loading carries on; only a missing
 * folder or an unusable build.json yields no pack. Depending on the parsing mode, documents,
 * records and clip lengths can wait until first use, and then const lookups such as record() and
 * document() change the pack's own maps.
 */
#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "platform/ClipInfo.h"
#include "platform/ContentInternal.h"
#include "platform/Log.h"
#include "platform/PictureInfo.h"

namespace dalawa::rt {

using namespace detail;

// Reads a pack's files in order: the build list, the settings, the pictures, clips and fonts, the
// scene and resource documents, the records.
class PackLoader {
public:
    // root_ is copied from the pack's dir_, so dir_ must be set before the loader is built, as
    // load does. The pack and the error list are held by reference and must outlive the loader.
    PackLoader(ContentPack& pack, std::vector<ContentError>& errors) : pack_(pack), errors_(errors), root_(pack.dir_) {}

    bool readBuildList();
    void readSettings();
    void scanPictures();
    // now: every clip's length is read here; else each when it is first asked for.
    void scanClips(bool now);
    void scanFonts();
    void parseDocuments(bool now);
    // now: every record file is read here; else each when it is first asked for.
    void readRecords(bool now);

private:
    // rel is relative to the pack folder. path is a place inside that file, such as
    // "$.defaultFont", and stays empty when the problem concerns the file as a whole.
    void error(const std::string& rel, const std::string& path, const std::string& message) {
        addError(errors_, {pack_.pathOf(rel), path, message});
    }
    // Checks a file's extension against the accepted ones; notes are skipped silently.
    bool accepted(const std::string& folder, const FoundFile& f, std::initializer_list<const char*> exts,
                  const char* what);

    ContentPack& pack_;
    std::vector<ContentError>& errors_;
    fs::path root_;
};

bool PackLoader::accepted(const std::string& folder, const FoundFile& f, std::initializer_list<const char*> exts,
                          const char* what) {
    // A problem noted while the folder was listed is reported before the extension or the note
    // check is looked at, so a note file with a problem is not silent.
    if (!f.problem.empty()) {
        error(folder + "/" + f.rel, "", f.problem);
        return false;
    }
    if (std::any_of(exts.begin(), exts.end(), [&](const char* e) { return f.ext == e; })) return true;
    if (!isNoteFile(f.full)) {
        // The message is built from the caller's own list, so a picture is told "(use .png, .jpg,
        // .jpeg)" and a newly accepted extension appears there by itself.
        std::string list;
        for (const char* e : exts) list += (list.empty() ? "" : ", ") + std::string(e);
        error(folder + "/" + f.rel, "", std::string("unsupported ") + what + " file type \"" + f.ext + "\" (use " + list + ")");
    }
    return false;
}

// False means that build.json could not be parsed or is not an object, and load then gives up.
// With "scenes" missing or of the wrong kind the result is still true: the error is recorded, the
// build list stays empty, and the other files of the pack get checked in the same run.
bool PackLoader::readBuildList() {
    Json j;
    ContentError e;
    if (!parseJsonFile(root_, root_ / "build.json", pack_.pathOf("build.json"), j, e)) {
        addError(errors_, e);
        return false;
    }
    ReadContext ctx;
    ctx.file = pack_.pathOf("build.json");
    ctx.errors = &errors_;
    if (!j.is_object()) {
        detail::expected(ctx, "$", "an object with \"scenes\"", j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scenes" && it.key() != "$schema")
            ctx.error(member("$", it.key()), "unknown member " + shown(it.key()) + " of the build list");
    auto scenes = j.find("scenes");
    if (scenes == j.end()) {
        ctx.error("$", "missing \"scenes\" (the list of scenes)");
        return true;
    }
    if (!scenes->is_array()) {
        detail::expected(ctx, "$.scenes", "a list of scenes", *scenes);
        return true;
    }
    // Each map remembers where a value was first seen, so that a duplicate can name the earlier
    // place. A value is entered as soon as it is valid itself, even if its scene is refused for
    // another reason, so a clash with a refused scene is still reported.
    std::map<int, std::string> indexAt;
    std::map<std::string, std::string> nameAt;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const std::string p = index("$.scenes", i);
        const Json& s = (*scenes)[i];
        if (!s.is_object()) {
            detail::expected(ctx, p, "an object with \"index\", \"name\" and \"file\"", s);
            continue;
        }
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "index" && it.key() != "name" && it.key() != "file" && it.key() != "catalogue")
                ctx.error(member(p, it.key()),
                          "unknown member " + shown(it.key()) + " of a scene (index, name, file, catalogue)");
        SceneEntry entry;
        // The place in the file's list, refused scenes included. If the first scene is refused,
        // the second has position 1 but is the first element of buildList_.
        entry.position = i;
        if (auto x = s.find("catalogue"); x != s.end()) {
            if (x->is_object()) entry.catalogue = *x;
            else detail::expected(ctx, member(p, "catalogue"), "an object", *x);
        }
        // Each member is checked even after another has failed, so one load reports the problems
        // of a scene together. A "catalogue" of the wrong kind does not clear ok: the scene is
        // kept without it.
        bool ok = true;
        if (auto x = s.find("index"); x == s.end()) {
            ctx.error(member(p, "index"), "missing \"index\" (the build index)");
            ok = false;
        } else if (!x->is_number_integer()) {
            detail::expected(ctx, member(p, "index"), "an integer", *x);
            ok = false;
        } else if (x->is_number_unsigned() ? x->get<std::uint64_t>() > 1000000
                                           : x->get<std::int64_t>() < 0 || x->get<std::int64_t>() > 1000000) {
            ctx.error(member(p, "index"), "build index " + x->dump() + " is negative or too large");
            ok = false;
        } else {
            // The cast cannot lose anything, as the branch above lets through 0 to 1000000 only:
            // 1000000 passes, 1000001 does not. That test reads the number in the signedness it is
            // stored with, so a huge unsigned value is compared as it stands and not after
            // wrapping to a negative one.
            entry.buildIndex = static_cast<int>(x->get<std::int64_t>());
            if (auto d = indexAt.find(entry.buildIndex); d != indexAt.end()) {
                ctx.error(member(p, "index"), "duplicate build index " + std::to_string(entry.buildIndex) + " (also at " + d->second + ")");
                ok = false;
            } else {
                indexAt[entry.buildIndex] = p;
            }
        }
        if (auto x = s.find("name"); x == s.end() || !x->is_string() || x->get<std::string>().empty()) {
            if (x == s.end()) ctx.error(member(p, "name"), "missing \"name\" (the scene name)");
            else detail::expected(ctx, member(p, "name"), "a scene name", *x);
            ok = false;
        } else {
            entry.name = x->get<std::string>();
            if (auto d = nameAt.find(entry.name); d != nameAt.end()) {
                ctx.error(member(p, "name"), "duplicate scene name " + shown(entry.name) + " (also at " + d->second + ")");
                ok = false;
            } else {
                nameAt[entry.name] = p;
            }
        }
        if (auto x = s.find("file"); x == s.end() || !x->is_string()) {
            if (x == s.end()) ctx.error(member(p, "file"), "missing \"file\" (the scene file)");
            else detail::expected(ctx, member(p, "file"), "a file path", *x);
            ok = false;
        } else {
            // Normalised with forward slashes so that it equals the key parseDocuments gives the
            // same file: "scenes/./a.json" becomes "scenes/a.json". Without this one scene could
            // be registered under two keys.
            entry.file = fs::path(x->get<std::string>()).lexically_normal().generic_string();
            std::error_code ec;
            if (!isInsidePath(entry.file)) {
                ctx.error(member(p, "file"), shown(x->get<std::string>()) + " is not a path inside the pack");
                ok = false;
            } else if (!fs::is_regular_file(root_ / entry.file, ec)) {
                // ok is left alone here. The scene stays in the build list and can be found by
                // index or name, but parseDocuments registers no document for a path that does not
                // exist.
                ctx.error(member(p, "file"), "missing file \"" + entry.file + "\"");
            }
        }
        if (ok) pack_.buildList_.push_back(std::move(entry));
    }
    return true;
}

// A file that cannot be parsed or is not an object leaves the settings as they were, and loading
// goes on. Members are judged one by one, so a bad value is skipped while the good ones around it
// are still taken.
void PackLoader::readSettings() {
    Json j;
    ContentError e;
    if (!parseJsonFile(root_, root_ / "settings.json", pack_.pathOf("settings.json"), j, e)) {
        addError(errors_, e);
        return;
    }
    ReadContext ctx;
    ctx.file = pack_.pathOf("settings.json");
    ctx.errors = &errors_;
    if (!j.is_object()) return detail::expected(ctx, "$", "an object", j);
    ProjectSettings& s = pack_.settings_;
    // Set as soon as the file proves to be an object, even if it has no "tags" member. From then
    // on isKnownTag refuses unlisted tags; while it is unset, any tag passes, so a broken settings
    // file does not also make the tags used elsewhere unknown.
    pack_.haveTags_ = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        const std::string p = member("$", key);
        if (key == "fixedDeltaTime") {
            if (!v.is_number()) detail::expected(ctx, p, "a number of seconds", v);
            else if (v.get<double>() <= 0 || v.get<double>() > 1) ctx.error(p, "the fixed time step must be above 0 and at most 1 second");
            else s.fixedDeltaTime = v.get<double>();
        } else if (key == "tags") {
            if (!v.is_array()) {
                detail::expected(ctx, p, "a list of tags", v);
                continue;
            }
            // A bad or repeated tag is dropped alone; the others are kept in file order.
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string() || v[i].get<std::string>().empty()) {
                    detail::expected(ctx, index(p, i), "a tag", v[i]);
                } else if (std::find(s.tags.begin(), s.tags.end(), v[i].get<std::string>()) != s.tags.end()) {
                    ctx.error(index(p, i), "tag " + shown(v[i].get<std::string>()) + " is listed twice");
                } else {
                    s.tags.push_back(v[i].get<std::string>());
                }
            }
        } else if (key == "defaultFont") {
            if (!v.is_string()) detail::expected(ctx, p, "a font id", v);
            else s.defaultFont = v.get<std::string>();
        } else if (key != "$schema") {
            ctx.error(p, "unknown member " + shown(key) + " of the settings" +
                             suggestion(key, {"fixedDeltaTime", "tags", "defaultFont"}));
        }
    }
}

// The first file to claim an id, in the order of listFiles, keeps it; a later one is reported and
// skipped. Only the size is read from a picture here.
void PackLoader::scanPictures() {
    for (const FoundFile& f : listFiles(root_, root_ / "pictures")) {
        if (!accepted("pictures", f, {".png", ".jpg", ".jpeg"}, "picture")) continue;
        const std::string rel = "pictures/" + f.rel;
        if (pack_.sprites_.count(f.id)) {
            error(rel, "", "picture id \"" + f.id + "\" is already taken by " + pack_.sprites_[f.id]->path);
            continue;
        }
        auto s = std::make_unique<Sprite>();
        s->id = f.id;
        s->path = pack_.pathOf(rel);
        std::string why;
        // A bad header is reported here, once; the picture stays known so that its uses are not errors too.
        if (!detail::readPictureSize(f.full.string(), s->width, s->height, why)) {
            error(rel, "", why);
        } else if (s->width > detail::kMaxPictureSide || s->height > detail::kMaxPictureSide) {
            // Decoding it could take gigabytes; it is never decoded, and draws as the placeholder.
            error(rel, "", "the picture is " + std::to_string(s->width) + " x " + std::to_string(s->height) +
                               " pixels, more than the " + std::to_string(detail::kMaxPictureSide) + " x " +
                               std::to_string(detail::kMaxPictureSide) + " a picture may have");
            // The sprite is still stored under its id, so references to it resolve. A side of
            // exactly kMaxPictureSide is accepted.
            s->path.clear();
            s->width = s->height = 0;
        }
        pack_.sprites_[f.id] = std::move(s);
    }
}

void PackLoader::scanClips(bool now) {
    for (const FoundFile& f : listFiles(root_, root_ / "clips")) {
        if (!accepted("clips", f, {".wav", ".ogg"}, "clip")) continue;
        const std::string rel = "clips/" + f.rel;
        if (pack_.clips_.count(f.id)) {
            error(rel, "", "clip id \"" + f.id + "\" is already taken by " + pack_.clips_[f.id]->path);
            continue;
        }
        auto c = std::make_unique<AudioClip>();
        c->id = f.id;
        // The last part of the id: "ui/click" gets the name "click".
        c->name = fs::path(f.id).filename().string();
        c->path = pack_.pathOf(rel);
        if (!now) {
            // readClipInfo is not called on this branch, so an unreadable clip adds nothing to the
            // error list of the load.
            c->length = ClipLength::readWhenAsked(c->path);
            pack_.clips_[f.id] = std::move(c);
            continue;
        }
        std::string why;
        double seconds = 0;
        // Like a bad picture: reported once here, the clip stays known (with no length).
        if (!readClipInfo(f.full.string(), seconds, why)) error(rel, "", why);
        c->length = seconds;
        pack_.clips_[f.id] = std::move(c);
    }
}

void PackLoader::scanFonts() {
    for (const FoundFile& f : listFiles(root_, root_ / "fonts")) {
        if (!accepted("fonts", f, {".ttf", ".otf"}, "font")) continue;
        const std::string rel = "fonts/" + f.rel;
        if (pack_.fonts_.count(f.id)) {
            error(rel, "", "font id \"" + f.id + "\" is already taken by " + pack_.fonts_[f.id]->path);
            continue;
        }
        auto font = std::make_unique<Font>();
        font->id = f.id;
        font->path = pack_.pathOf(rel);
        pack_.fonts_[f.id] = std::move(font);
    }
    // This has to come after readSettings and after the loop above, since it compares the wanted
    // id with the complete set of fonts. An unknown id is reported but stays in the settings;
    // defaultFont() then returns null, just as when no font is set.
    const std::string& def = pack_.settings_.defaultFont;
    if (!def.empty() && !pack_.font(def)) {
        std::vector<std::string> ids;
        for (auto& [id, font] : pack_.fonts_) ids.push_back(id);
        error("settings.json", "$.defaultFont", "no font " + shown(def) + " in fonts/" + suggestion(def, ids));
    }
}

// Registers documents from three places: scenes/, the files named by the build list, and
// resources/. The key is the path relative to the pack, which is also what document() expects.
// Resources get a second entry that maps their id to that path.
void PackLoader::parseDocuments(bool now) {
    // Listed here, and parsed when first built (its errors are reported then) unless now.
    auto add = [&](const std::string& rel, const fs::path& full) {
        auto d = std::make_unique<ContentPack::Document>();
        d->file = pack_.pathOf(rel);
        d->full = full;
        // rfind from position 0 can match only at the very start, so this asks whether rel begins
        // with "resources/". "levels/resources/a.json" therefore counts as a scene.
        // releaseDocument relies on the flag.
        d->scene = rel.rfind("resources/", 0) != 0;
        pack_.documents_[rel] = std::move(d);
        if (!now) return;
        // Never null, because the entry was stored under rel just above. document() does the
        // parsing and keeps the error in the entry, from where it is copied into the list.
        const ContentPack::Document* parsed = pack_.document(rel);
        if (!parsed->ok) addError(errors_, parsed->parseError);
    };
    std::set<std::string> refused;  // reported once, as a file of scenes/
    for (const FoundFile& f : listFiles(root_, root_ / "scenes")) {
        if (accepted("scenes", f, {".json"}, "scene")) add("scenes/" + f.rel, f.full);
        else refused.insert("scenes/" + f.rel);
    }
    for (const SceneEntry& s : pack_.buildList_) {
        std::error_code ec;
        // Picks up build list scenes that live outside scenes/. A path that does not exist was
        // already reported by readBuildList and is passed over here.
        if (!pack_.documents_.count(s.file) && !refused.count(s.file) && fs::exists(root_ / s.file, ec))
            add(s.file, root_ / s.file);
    }
    for (const FoundFile& f : listFiles(root_, root_ / "resources")) {
        if (!accepted("resources", f, {".json"}, "resource")) continue;
        const std::string rel = "resources/" + f.rel;
        add(rel, f.full);
        pack_.resources_[f.id] = rel;
    }
}

namespace {
// A record file read as far as its type: the record exists (so that others may refer to it) but its
// fields are still to be read.
struct StartedRecord {
    // Borrowed: the record map owns the object through a unique_ptr, so the address holds for as
    // long as the map keeps the entry.
    Record* record;
    Json json;
    std::string file;
};

// On success the record is in the map with its id and type, and out carries the JSON from which
// readRecordFields fills it. On failure an error is added and the map is untouched, so the id
// stays unknown.
bool startRecord(const ContentPack& pack, std::map<std::string, std::unique_ptr<Record>>& records,
                 const std::string& id, const std::string& rel, const fs::path& full,
                 std::vector<ContentError>& errors, StartedRecord& out) {
    Json j;
    ContentError e;
    if (!parseJsonFile(fs::path(pack.dir()), full, pack.pathOf(rel), j, e)) {
        addError(errors, e);
        return false;
    }
    if (!j.is_object()) {
        addError(errors, {pack.pathOf(rel), "$", "expected an object with \"type\", found " + detail::jsonKind(j)});
        return false;
    }
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
        addError(errors, {pack.pathOf(rel), "$.type", "missing \"type\" (a record type name)"});
        return false;
    }
    const std::string typeName = t->get<std::string>();
    const TypeInfo* type = Registry::get().find(typeName);
    // A name that is not registered, one of another kind, and a record type that content may not
    // create all get the same message. The suggestion offers creatable record types only.
    if (!type || type->kind != TypeKind::Record || !creatableByContent(*type)) {
        addError(errors, {pack.pathOf(rel), "$.type",
                          "unknown record type " + shown(typeName) + suggestion(typeName, creatableTypes(TypeKind::Record))});
        return false;
    }
    std::unique_ptr<Record> r = type->makeRecord();
    r->id = id;
    // The raw pointer is taken before r is moved into the map; the move hands over ownership and
    // leaves the object where it is.
    out = {r.get(), std::move(j), pack.pathOf(rel)};
    records[id] = std::move(r);
    return true;
}

// The fields, references resolved against the whole pack.
void readRecordFields(const ContentPack& pack, const StartedRecord& s, std::vector<ContentError>& errors) {
    PackContext ctx(pack);
    ctx.errors = &errors;
    ctx.file = s.file;
    readFields(s.record->typeInfo(), static_cast<void*>(s.record), s.json, ctx, "$", s.record->typeInfo().name,
               {"type", "$schema"});
}

// Call it after readRecordFields, since validateContent judges the values of the fields. Its
// problems concern the record as a whole and are placed at "$".
void checkRecord(const StartedRecord& s, std::vector<ContentError>& errors) {
    std::vector<std::string> problems;
    s.record->validateContent(problems);
    for (const auto& problem : problems) addError(errors, {s.file, "$", problem, false});
}
}  // namespace

void PackLoader::readRecords(bool now) {
    std::deque<StartedRecord> started;  // stable addresses while the second pass reads
    // First pass: every record exists with its type, so that records may refer to each other.
    for (const FoundFile& f : listFiles(root_, root_ / "records")) {
        if (!accepted("records", f, {".json"}, "record")) continue;
        const std::string rel = "records/" + f.rel;
        if (!now) {
            // Only the paths are noted and the file is not parsed. ContentPack::record() takes the
            // entry out when the id is first asked for, and problems in the file then go to the
            // log instead of this load's error list.
            pack_.unreadRecords_[f.id] = {rel, f.full.string()};
            continue;
        }
        StartedRecord s;
        if (startRecord(pack_, pack_.records_, f.id, rel, f.full, errors_, s)) started.push_back(std::move(s));
    }
    for (const StartedRecord& s : started) readRecordFields(pack_, s, errors_);
    // A pass of its own, so that a record whose check looks at another record finds that one's
    // fields already read.
    for (const StartedRecord& s : started) checkRecord(s, errors_);
}

// ---- ContentPack ----

ContentPack::~ContentPack() = default;

// Null is returned for a missing folder or a failed readBuildList. Otherwise the caller gets a
// pack even when errors were added, so it has to look at the list as well as at the pointer.
std::unique_ptr<ContentPack> ContentPack::load(const std::string& dir, std::vector<ContentError>& errors,
                                               Parsing parsing) {
    std::unique_ptr<ContentPack> pack(new ContentPack());
    pack->dir_ = dir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back({dir, "", "no content pack folder here"});
        return nullptr;
    }
    PackLoader loader(*pack, errors);
    if (!loader.readBuildList()) return nullptr;
    loader.readSettings();
    loader.scanPictures();
    // The modes differ in what they postpone. Clip lengths and records wait only under WhenUsed,
    // whereas documents are parsed here only under AtLoad and otherwise wait for document().
    loader.scanClips(parsing != Parsing::WhenUsed);
    loader.scanFonts();
    loader.parseDocuments(parsing == Parsing::AtLoad);
    loader.readRecords(parsing != Parsing::WhenUsed);
    return pack;
}

// With dir_ "./packs/demo", the relative path "pictures/a.png" gives "packs/demo/pictures/a.png".
// Error messages and asset paths both use this form.
std::string ContentPack::pathOf(const std::string& relative) const {
    return (fs::path(dir_) / relative).lexically_normal().generic_string();
}

bool ContentPack::isKnownTag(const std::string& tag) const {
    if (tag == "Untagged" || tag == "MainCamera" || !haveTags_) return true;
    return std::find(settings_.tags.begin(), settings_.tags.end(), tag) != settings_.tags.end();
}

const SceneEntry* ContentPack::sceneAt(int buildIndex) const {
    for (const auto& s : buildList_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

const SceneEntry* ContentPack::sceneNamed(const std::string& name) const {
    for (const auto& s : buildList_)
        if (s.name == name) return &s;
    return nullptr;
}

// Decided by the key's prefix, so scenes that the build list names outside scenes/ are included,
// parsed or not.
std::vector<std::string> ContentPack::sceneFiles() const {
    std::vector<std::string> out;
    for (const auto& [rel, doc] : documents_)
        if (rel.rfind("resources/", 0) != 0) out.push_back(rel);
    return out;
}

namespace {
// Works on maps whose values are unique_ptr. The result is borrowed from the map, and an unknown
// id gives null.
template <class M>
auto lookup(const M& m, const std::string& id) -> decltype(m.begin()->second.get()) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.get();
}
}  // namespace

const Sprite* ContentPack::sprite(const std::string& id) const { return lookup(sprites_, id); }
const AudioClip* ContentPack::clip(const std::string& id) const { return lookup(clips_, id); }
const Font* ContentPack::font(const std::string& id) const { return lookup(fonts_, id); }
const Font* ContentPack::defaultFont() const { return settings_.defaultFont.empty() ? nullptr : font(settings_.defaultFont); }
// Although const, this moves an id from unreadRecords_ to records_ on first use. Say a refers to b
// and b back to a: record(a) drops the unread entry, stores a, and reads its fields, which asks
// for b; b's fields ask for a again, and the first lookup returns it, though its fields are still
// being read.
const Record* ContentPack::record(const std::string& id) const {
    if (const Record* r = lookup(records_, id)) return r;
    auto unread = unreadRecords_.find(id);
    if (unread == unreadRecords_.end()) return nullptr;
    // Copied first: id may be a key of the map the entry leaves.
    const std::string own = id;
    const auto [rel, full] = unread->second;
    unreadRecords_.erase(unread);  // first: a record that refers back to this one finds it started
    // Found late, its problems are logged as they would have been at load.
    std::vector<ContentError> errors;
    StartedRecord s;
    if (startRecord(*this, records_, own, rel, full, errors, s)) {
        readRecordFields(*this, s, errors);
        checkRecord(s, errors);
    }
    for (const ContentError& e : errors) log::error(e.str());
    // Null if the file could not be started. Its unread entry is gone by then, so asking again
    // returns null without reading the file or logging a second time.
    return lookup(records_, own);
}

// The loop ends because each record() call removes at least the entry it was asked for, even if
// the file fails. The ids of failed files are not in the result, which is sorted by id.
std::vector<std::string> ContentPack::recordIds() const {
    // Every record is read: the list holds only the files that are records.
    while (!unreadRecords_.empty()) record(unreadRecords_.begin()->first);
    std::vector<std::string> out;
    for (const auto& [id, r] : records_) out.push_back(id);
    return out;
}

std::vector<std::string> ContentPack::resourceIds() const {
    std::vector<std::string> out;
    for (const auto& [id, rel] : resources_) out.push_back(id);
    return out;
}

bool ContentPack::hasResource(const std::string& id) const { return resources_.count(id) != 0; }

// Parses on first request and marks the entry as parsed even on failure, so a bad file is not read
// again on each call. Null means an unknown path; a known file that failed comes back with ok
// false and its parseError.
const ContentPack::Document* ContentPack::document(const std::string& relative) const {
    auto it = documents_.find(relative);
    if (it == documents_.end()) return nullptr;
    Document& d = *it->second;
    if (!d.parsed) {
        d.parseError = {};
        d.ok = detail::parseJsonFile(fs::path(dir_), d.full, d.file, d.json, d.parseError);
        d.parsed = true;
    }
    return &d;
}

// Frees the JSON of a scene; the next document() call reads the file again. Unknown paths and
// resource documents are left as they are. The entry keeps its address, but references into its
// json must not be used after this.
void ContentPack::releaseDocument(const std::string& relative) const {
    auto it = documents_.find(relative);
    if (it == documents_.end() || !it->second->scene) return;
    Document& d = *it->second;
    d.json = Json();
    d.parsed = false;
}

}  // namespace dalawa::rt
