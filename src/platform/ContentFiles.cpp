/*
 * Finds, checks and parses the files of a content folder, and fills the fields of registered types
 * from the parsed JSON. listFiles gives the files below a folder in a fixed order, parseJsonFile
 * turns one file into JSON or an error, and readFields writes JSON members into an object through
 * its TypeInfo. A misspelt name goes to suggestion, which ranks the candidates by editDistance.
 * The functions keep no state between calls.
 */
#include <algorithm>

#include "platform/ContentInternal.h"
#include "platform/Files.h"
#include "platform/JsonFile.h"

namespace dalawa::rt {

bool creatableByContent(const TypeInfo& t) {
    // A factory is required, but it is not enough: the two transforms are refused by name because
    // an object gets its transform when it is created, from "rect" or "transform".
    if (t.kind == TypeKind::Component)
        return t.makeComponent && t.name != "Component" && t.name != "Transform" && t.name != "RectTransform";
    if (t.kind == TypeKind::Record) return t.makeRecord && t.name != "Record";
    return false;
}

// readTransform hands these names to readFields as forbidden, so content that uses one gets the
// same "unknown field" error as for a name that does not exist.
std::vector<std::string> refusedTransformFields(bool rect) {
    // A rect is placed by its anchors: its "position" field would be ignored, so it is refused.
    if (rect) return {"enabled", "position"};
    return {"enabled"};
}

namespace detail {

bool parseJsonFile(const fs::path& root, const fs::path& p, const std::string& shownAs, Json& out, ContentError& error) {
    std::error_code ec;
    // status follows links, so a link whose target is gone is reported as missing.
    const fs::file_status st = fs::status(p, ec);
    if (!fs::exists(st)) {
        error = {shownAs, "", "missing file"};
        return false;
    }
    // Checked before anything is read, so that no byte of an outside file is ever echoed.
    if (!staysInside(root, p)) {
        error = {shownAs, "", kLeadsOutside};
        return false;
    }
    if (!fs::is_regular_file(st)) {
        error = {shownAs, "", kNotRegular};
        return false;
    }
    // When the size cannot be read, file_size returns the largest value of its type, so the file
    // is refused here as well. The shift turns bytes into MiB: 8388608 would print as 8.
    if (fs::file_size(p, ec) > kMaxReadBytes) {
        error = {shownAs, "", "the file is larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB"};
        return false;
    }
    std::string text, why;
    if (!readFile(p, text, why)) {
        error = {shownAs, "", "cannot read the file"};
        return false;
    }
    if (detail::invalidUtf8(text, shownAs, error)) return false;
    if (!parseJson(text, out, why)) {
        error = {shownAs, "", why};
        return false;
    }
    return true;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, and a plain char above 127 may be negative, hence
    // the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Edits between two words, a swap of neighbours counting as one (a common typing slip).
std::size_t editDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the number of edits between the first i letters of a and the first j of b. Row 0
    // and column 0 compare with an empty word, so they simply count letters.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // "tset" against "test": at i = 3, j = 3 the pairs "se" and "es" cross, so the cost is
            // d[1][1] + 1 = 1, where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string suggestion(const std::string& word, const std::vector<std::string>& candidates) {
    if (word.size() > kMaxSuggestedName) return {};
    const std::string w = lower(word);
    std::string best;
    // One more than the edits allowed, since a candidate must come in strictly below it. A word of
    // 5 letters allows 1 edit, one of 6 to 8 allows 2. On a tie the earlier candidate stays.
    std::size_t bestD = std::max<std::size_t>(1, w.size() / 3) + 1;
    for (const auto& c : candidates) {
        // The lengths alone already differ by more edits than the best so far.
        if ((c.size() > w.size() ? c.size() - w.size() : w.size() - c.size()) >= bestD) continue;
        const std::size_t d = editDistance(w, lower(c));
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

// Judges the text alone, without touching the disk. "a/../b" is refused although it would end up
// inside, while "a..b" passes, because whole parts are compared.
bool isInsidePath(const std::string& rel) {
    const fs::path p(rel);
    if (rel.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool isNoteFile(const fs::path& p) {
    const std::string ext = lower(p.extension().string());
    return ext.empty() || ext == ".md" || ext == ".txt";
}


std::vector<FoundFile> listFiles(const fs::path& root, const fs::path& folder) {
    std::vector<FoundFile> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    if (!staysInside(root, folder)) {
        out.push_back({"", "", "", folder, kLeadsOutside});
        return out;
    }
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf[0] == '.') {
            // Without this the walk would still go down into a hidden folder and list its files.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        FoundFile f;
        f.full = it->path();
        f.rel = it->path().lexically_relative(folder).generic_string();
        f.ext = lower(it->path().extension().string());
        // For "ui/Menu.JSON" rel has 12 characters and the extension 5, which leaves "ui/Menu" as
        // the id and ".json" as ext.
        f.id = f.rel.substr(0, f.rel.size() - it->path().extension().string().size());
        // Links are tested first because is_directory and is_regular_file look at a link's target,
        // not at the link.
        if (it->is_symlink(ec)) {
            // Links are not followed into folders; a link to a file is content only inside the pack.
            if (!staysInside(root, f.full)) f.problem = kLeadsOutside;
            else if (!it->is_regular_file(ec)) continue;
        } else if (it->is_directory(ec)) {
            continue;
        } else if (!it->is_regular_file(ec)) {
            f.problem = kNotRegular;  // a named pipe, a device or a socket
        }
        out.push_back(std::move(f));
    }
    // Directory order differs between file systems; sorting gives the same list on each of them.
    std::sort(out.begin(), out.end(), [](const FoundFile& a, const FoundFile& b) { return a.rel < b.rel; });
    return out;
}

std::vector<std::string> creatableTypes(TypeKind kind) {
    std::vector<std::string> out;
    for (const TypeInfo* t : Registry::get().all())
        if (t->kind == kind && creatableByContent(*t)) out.push_back(t->name);
    return out;
}

std::vector<std::string> fieldNames(const TypeInfo& t, const std::vector<std::string>& skip) {
    std::vector<std::string> out;
    for (const auto& f : t.fields)
        if (std::find(skip.begin(), skip.end(), f.name) == skip.end()) out.push_back(f.name);
    return out;
}

// j must be a JSON object, since the loop asks for keys. A field that j does not mention keeps the
// value it had. An unknown key is reported and the remaining keys are still read.
void readFields(const TypeInfo& type, void* self, const Json& j, const ReadContext& ctx, const std::string& path,
                const std::string& what, std::initializer_list<const char*> skip, const std::vector<std::string>& forbidden) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::any_of(skip.begin(), skip.end(), [&](const char* s) { return key == s; })) continue;
        const bool isForbidden = std::find(forbidden.begin(), forbidden.end(), key) != forbidden.end();
        // A forbidden key is treated as if the type had no such field, and it is left out of the
        // suggestions too, so that an error does not recommend a name that is then refused.
        const FieldInfo* f = isForbidden ? nullptr : type.field(key);
        if (!f) {
            ctx.error(member(path, key),
                      "unknown field " + shown(key) + " of " + what + suggestion(key, fieldNames(type, forbidden)));
            continue;
        }
        f->type->read(f->at(self), it.value(), ctx, member(path, key));
    }
}

}  // namespace detail
}  // namespace dalawa::rt
