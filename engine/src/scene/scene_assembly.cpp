/*
 * Merges a scene document and the area files it includes, at any depth, into one JSON document.
 * assembleScene hands the root to an Assembler, whose add copies a file's own lists and then calls
 * include for each entry; include reads and parses that file and calls add again, so the walk is
 * recursive. Lists, name owners and include records are shared by the whole walk, which is how
 * clashes between distant files are found. A problem at any depth is thrown as a Failure, and
 * assembleScene turns it into a null result and a message.
 */
#include "scene/scene_assembly.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "scene/scene_loader.h"

namespace engine {

namespace {

struct Failure {
    std::string message;
};

// An include names a file inside the scene folder: plain path segments ending in ".json".
// Anything else ("..", an absolute path, odd characters) could reach files the game does not
// own, so it is refused rather than resolved.
bool validIncludePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || !path.ends_with(".json")) return false;
    std::string_view rest = path;
    while (!rest.empty()) {
        // Without a further slash, find gives npos and substr takes the whole rest as the last
        // segment. "main//a.json" yields "main", then an empty segment, and is refused.
        size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") return false;
        // The cast matters: isalnum is undefined for negative values, which a plain char may hold
        // for non-ASCII bytes.
        for (char ch : segment)
            if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' ||
                  ch == '.'))
                return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

// Serves one assembly: its members only accumulate, and after a Failure the chain is left
// unpopped, so an instance is not to be reused.
class Assembler {
public:
    explicit Assembler(std::filesystem::path sceneDir) : sceneDir_(std::move(sceneDir)) {}

    // Adds the file's own objects and templates, then those of its includes, depth first.
    void add(const Json& document, const std::string& file, bool isScene) {
        if (!document.is_object())
            throw Failure{file + (isScene ? ": the scene" : ": an area file") +
                          " must be a JSON object"};
        for (const auto& [key, value] : document.items()) {
            // "scene" is accepted only in the root file. "areas" is unknown here too, so no file
            // can supply the record that result writes.
            bool known = key == "objects" || key == "templates" || key == "include" ||
                         (isScene && key == "scene");
            if (!known) throw Failure{file + ": unknown key \"" + key + "\""};
        }
        // A file that only includes others is valid, but one with nothing except "templates" is
        // refused.
        if (!document.contains("objects") && !document.contains("include"))
            throw Failure{file + ": \"objects\" must be a list"};
        // The file's own entries go in before the includes are followed, which puts them ahead of
        // its areas' entries in the merged lists.
        addList(document, "objects", file, objects_, objectFiles_, rootOwners_, "object /");
        addList(document, "templates", file, templates_, templateFiles_, templateOwners_,
                "template ");
        if (!document.contains("include")) return;
        const Json& includes = document["include"];
        if (!includes.is_array()) throw Failure{file + ": \"include\" must be a list of files"};
        chain_.push_back(file);
        for (const Json& entry : includes) {
            if (!entry.is_string())
                throw Failure{file + ": \"include\" must be a list of files, got " +
                              detail::describeJson(entry)};
            include(file, entry.get<std::string>());
        }
        chain_.pop_back();
    }

    Json result(const Json& scene) const {
        Json out = Json::object();
        if (scene.contains("scene")) out["scene"] = scene["scene"];
        out["objects"] = objects_;
        out["templates"] = templates_;
        // Entry i of each list here names the file that entry i of the merged "objects" or
        // "templates" came from.
        out["areas"] = {{"objects", objectFiles_}, {"templates", templateFiles_}};
        return out;
    }

private:
    void include(const std::string& includer, const std::string& path) {
        const std::string where = includer + ": include \"" + path + "\"";
        if (!validIncludePath(path))
            throw Failure{where +
                          ": an include is a relative path of the scene folder ending "
                          "in .json, without \"..\""};
        // The path is joined to the scene folder, not to the includer's folder, so an area gets
        // the same string whoever names it. Both lookups below compare these strings.
        const std::string file = (sceneDir_ / path).string();
        // This has to precede the includedBy_ lookup: an area still being resolved is recorded
        // there as well, and would be reported as a duplicate. If a.json includes b.json and
        // b.json includes a.json, the message ends in "a.json -> b.json -> a.json", with the scene
        // folder before each name.
        if (std::find(chain_.begin(), chain_.end(), file) != chain_.end()) {
            std::string cycle;
            for (const std::string& f : chain_) cycle += f + " -> ";
            throw Failure{where + ": includes form a cycle: " + cycle + file};
        }
        if (auto seen = includedBy_.find(file); seen != includedBy_.end())
            throw Failure{where + ": " + file + " is already included by " + seen->second};
        // Recorded before the recursion, so files nested below this one already see it as
        // included.
        includedBy_[file] = includer;

        std::ifstream in(file, std::ios::binary);
        if (!in) throw Failure{where + ": cannot read " + file};
        std::stringstream text;
        text << in.rdbuf();
        std::string parseError;
        auto area = SceneLoader::parse(text.str(), file, &parseError);
        if (!area) throw Failure{parseError + " (included by " + includer + ")"};
        add(*area, file, /*isScene=*/false);
    }

    // Copies one list of the file, refusing a root name or template name another file already
    // defines (within one file a repeated name stays allowed, as it always was).
    void addList(const Json& document, const char* key, const std::string& file, Json& into,
                 std::vector<std::string>& files, std::map<std::string, std::string>& owners,
                 const char* what) {
        if (!document.contains(key)) return;
        const Json& list = document[key];
        if (!list.is_array()) throw Failure{file + ": \"" + std::string(key) + "\" must be a list"};
        for (const Json& entry : list) {
            if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
                const std::string name = entry["name"].get<std::string>();
                // emplace leaves an existing owner in place. If a.json defines "Desk" twice, the
                // second emplace adds nothing but finds a.json as owner and passes; "Desk" in
                // b.json then finds a.json and fails.
                auto [owner, added] = owners.emplace(name, file);
                if (!added && owner->second != file)
                    throw Failure{file + ": " + what + name + " is already defined by " +
                                  owner->second};
            }
            // Entries without a string name are copied unchecked. The two pushes belong together,
            // since they keep the file list aligned with the entries.
            into.push_back(entry);
            files.push_back(file);
        }
    }

    std::filesystem::path sceneDir_;
    std::vector<std::string> chain_;                 // the includes being resolved, outermost first
    std::map<std::string, std::string> includedBy_;  // file -> the file that included it
    std::map<std::string, std::string> rootOwners_;  // root object name -> its file
    std::map<std::string, std::string> templateOwners_;
    Json objects_ = Json::array();
    Json templates_ = Json::array();
    std::vector<std::string> objectFiles_;
    std::vector<std::string> templateFiles_;
};

}  // namespace

std::shared_ptr<const Json> assembleScene(std::shared_ptr<const Json> document,
                                          const std::string& fileName,
                                          const std::filesystem::path& sceneDir,
                                          std::string* error) {
    if (!document->is_object()) return document;  // refused by the builder, with its message
    // Without the key the same pointer is returned, uncopied and without the Assembler's checks.
    // An empty "include" list still takes the assembling path, so its result has "areas".
    if (!document->contains("include")) {
        // "areas" is the assembled scene's own record; a file may not claim it.
        if (document->contains("areas")) {
            if (error) *error = fileName + ": unknown key \"areas\"";
            return nullptr;
        }
        return document;
    }
    try {
        Assembler assembler(sceneDir);
        assembler.add(*document, fileName, /*isScene=*/true);
        return std::make_shared<const Json>(assembler.result(*document));
    } catch (const Failure& f) {
        if (error) *error = f.message;
        return nullptr;
    }
}

}  // namespace engine
