/*
 * Turns scene-file JSON into engine objects. Text is parsed and checked for depth first; the
 * document is then walked twice, with a list of Pending entries carrying each object, its JSON and
 * its components from the creating pass to the field-setting pass. Problems found while building
 * are thrown as a Failure holding the finished message, and the two build functions catch it, have
 * the engine destroy what was recorded and pass the message to the caller. Templates go through
 * the same two passes, both when they are copied and as a trial build while their scene loads.
 */
#include "scene/scene_loader.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

namespace {

// Carries a complete message, location included, from the helpers to buildScene or buildTemplate.
// It does not derive from std::exception, so a handler for that type would not catch it.
struct Failure {
    std::string message;
};

// The file that wrote each entry of `list` ("objects" or "templates"): an assembled scene
// records its areas; a scene written in one file wrote everything itself.
std::vector<std::string> areaFiles(const Json& document, const char* list, size_t count,
                                   const std::string& fileName) {
    // Entries beyond the end of a shorter recorded list keep the scene's own name: with `count` 3
    // and two recorded areas, files[2] is still `fileName`.
    std::vector<std::string> files(count, fileName);
    if (!document.contains("areas")) return files;
    const Json& recorded = document["areas"][list];
    for (size_t i = 0; i < count && i < recorded.size(); ++i)
        files[i] = recorded[i].get<std::string>();
    return files;
}

// Resolves paths against the objects being built: "/A/B" among the roots of the scene being
// built, "." and "./C" against the root of the template being instantiated.
class BuildContext : public ResolveContext {
public:
    // The engine and `sceneRoots` are held by reference and must outlive the context.
    // `templateRoot` is null while a scene's own objects are resolved, and "." paths then find
    // nothing.
    BuildContext(Engine& engine, int sceneId, const std::vector<GameObject*>& sceneRoots,
                 GameObject* templateRoot, std::shared_ptr<const Json> document,
                 std::string fileName)
        : engine_(engine),
          sceneId_(sceneId),
          sceneRoots_(sceneRoots),
          templateRoot_(templateRoot),
          document_(std::move(document)),
          fileName_(std::move(fileName)) {}

    // "/A/B/C" is split into the root name "A" and the rest "B/C", which findChild looks up below
    // that root. A root with the right name but without the child does not end the search: with
    // two roots named A, "/A/B" can still be found under the second. Null means that nothing
    // matched.
    GameObject* findObject(std::string_view path) const override {
        if (templateRoot_ && (path == "." || path.starts_with("./"))) {
            return path == "." ? templateRoot_ : templateRoot_->findChild(path.substr(2));
        }
        if (!path.starts_with("/")) return nullptr;
        path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (GameObject* r : sceneRoots_) {
            // buildTemplate passes the engine's current roots, which may include objects of other
            // scenes or ones about to be destroyed. A new reference must not bind to either.
            if (r->name() != rootName || r->destroyRequested() || r->sceneId() != sceneId_)
                continue;
            if (slash == std::string_view::npos) return r;
            if (GameObject* found = r->findChild(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }

    AudioClip findClip(std::string_view name, std::string& error) const override {
        return engine_.clip(name, &error);
    }

    // The first entry with a matching name wins. The result gets the shared document pointer along
    // with the raw pointer to the entry, because the entry is only valid while its document lives.
    Template findTemplate(std::string_view name) const override {
        if (!document_ || !document_->contains("templates")) return {};
        const Json& templates = (*document_)["templates"];
        const std::vector<std::string> files =
            areaFiles(*document_, "templates", templates.size(), fileName_);
        for (size_t i = 0; i < templates.size(); ++i) {
            const Json& t = templates[i];
            if (t.is_object() && t.contains("name") && t["name"] == name)
                return {document_, &t, std::string(name), files[i]};
        }
        return {};
    }

private:
    Engine& engine_;
    int sceneId_;
    const std::vector<GameObject*>& sceneRoots_;
    GameObject* templateRoot_;
    std::shared_ptr<const Json> document_;
    std::string fileName_;
};

// One object waiting for its fields: the JSON it came from and the components made for it.
struct Pending {
    GameObject* object;
    // Points into the parsed document, which must stay alive until the fields are set.
    const Json* description;
    // Kept in the order of the JSON "components" list; setFields pairs the two by index.
    std::vector<Behaviour*> components;
    const std::string* file;  // the scene or area file the object was written in
};

std::string objectWhere(const std::string& file, const std::string& path) {
    return file + ": " + path;
}

// Stops at the first key not in the list, so a misspelt "postion" is reported instead of quietly
// leaving the object at its default place. `j` must already be known to be an object, since
// items() on an array yields indexes as keys.
void requireKeys(const Json& j, std::initializer_list<const char*> allowed,
                 const std::string& where) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            throw Failure{where + ": unknown key \"" + key + "\""};
    }
}

// Only an absent key gives `fallback`. A key that is present but malformed is an error, so null
// and [1, 2] both throw.
Vec3 readVec3(const Json& j, const char* key, Vec3 fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const Json& v = j[key];
    Vec3 out;
    // The size is tested before the elements are read, because indexing a const array past its end
    // is undefined.
    if (!v.is_array() || v.size() != 3 || !detail::toFloat(v[0], out.x) ||
        !detail::toFloat(v[1], out.y) || !detail::toFloat(v[2], out.z))
        throw Failure{where + ": \"" + key + "\" must be [x, y, z] in a float's range, got " +
                      detail::describeJson(v)};
    return out;
}

// Pass 1: the object, its components (fields untouched) and its children.
GameObject* createTree(Engine& engine, const Json& j, GameObject* parent, int sceneId,
                       const std::string& file, std::vector<Pending>& pending) {
    // Empty for a root, so the path built below starts with a single slash, as in "/Desk".
    std::string parentPath = parent ? parent->path() : "";
    if (!j.is_object())
        throw Failure{file + ": " + parentPath + ": an object must be a JSON object"};
    // Paths are split at '/', so an object named "A/B" could not be told from a child B of A. The
    // type is tested first because get<std::string>() throws the library's own exception on other
    // types, which the Failure handlers do not catch.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty() ||
        j["name"].get<std::string>().find('/') != std::string::npos)
        throw Failure{file + ": " + parentPath + "/?: every object needs a \"name\" without '/'"};
    std::string path = parentPath + "/" + j["name"].get<std::string>();
    std::string where = objectWhere(file, path);
    requireKeys(j,
                {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                 "children"},
                where);

    GameObject* o = engine.createObjectInScene(j["name"].get<std::string>(), parent, sceneId);
    // Recorded at once, so that a failure further down still frees the object.
    pending.push_back({o, &j, {}, &file});
    // An index stays valid when the recursive calls for the children make the vector reallocate; a
    // reference into it would not.
    const size_t entry = pending.size() - 1;
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) throw Failure{where + ": \"tag\" must be a string"};
        o->setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        // Read as 64 bits: an int would wrap 4294967296 to 0 (and 2^64 - 1 reads as -1).
        if (!j["layer"].is_number_integer() || j["layer"].get<int64_t>() < 0 ||
            j["layer"].get<int64_t>() > 31)
            throw Failure{where + ": \"layer\" must be a whole number from 0 to 31"};
        o->setLayer(static_cast<int>(j["layer"].get<int64_t>()));
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw Failure{where + ": \"active\" must be true or false"};
        o->setActive(j["active"].get<bool>());
    }
    Transform& t = o->transform();
    t.setLocalPosition(readVec3(j, "position", Vec3::zero(), where));
    t.setLocalRotation(Quat::euler(readVec3(j, "rotation", Vec3::zero(), where)));
    t.setLocalScale(readVec3(j, "scale", Vec3::one(), where));

    if (j.contains("components")) {
        if (!j["components"].is_array()) throw Failure{where + ": \"components\" must be a list"};
        for (const Json& c : j["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw Failure{where + ": every component needs a \"type\""};
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::instance().find(typeName);
            if (!type) throw Failure{where + ": unknown component type \"" + typeName + "\""};
            Behaviour* component = o->addComponent(*type);
            pending[entry].components.push_back(component);
        }
    }
    if (j.contains("children")) {
        // The recursion stays shallow for a document accepted by parse(), because each generation
        // of children uses up two levels of the permitted nesting.
        if (!j["children"].is_array()) throw Failure{where + ": \"children\" must be a list"};
        for (const Json& child : j["children"])
            createTree(engine, child, o, sceneId, file, pending);
    }
    return o;
}

// Pass 2: every field of every component, now that all objects exist.
void setFields(const std::vector<Pending>& pending, const ResolveContext& ctx) {
    // Stops at the first bad field. Fields set before it keep their new values, so the caller has
    // to roll the objects back.
    for (const Pending& p : pending) {
        // Objects without components may lack the key altogether, and at() below would then throw
        // an exception that is not a Failure.
        if (p.components.empty()) continue;
        std::string where = objectWhere(*p.file, p.object->path());
        const Json& components = p.description->at("components");
        for (size_t i = 0; i < p.components.size(); ++i) {
            Behaviour* c = p.components[i];
            const TypeInfo& type = c->type();
            for (const auto& [key, value] : components[i].items()) {
                if (key == "type") continue;
                // Handled ahead of the field lookup because it switches the component as a whole.
                // A registered field with this name could therefore not be set from a scene file.
                if (key == "enabled") {
                    if (!value.is_boolean())
                        throw Failure{where + ": " + type.name +
                                      ": \"enabled\" must be true or false"};
                    c->setEnabled(value.get<bool>());
                    continue;
                }
                const FieldInfo* field = type.field(key);
                if (!field)
                    throw Failure{where + ": " + type.name + ": unknown field \"" + key + "\""};
                // An empty string means success. Any other text is the reason, to which the file,
                // object path, component type, key and field kind are added here.
                std::string error = field->set(*c, value, ctx);
                if (!error.empty())
                    throw Failure{where + ": " + type.name + ": field \"" + key + "\" (" +
                                  field->kind + "): " + error};
            }
        }
    }
}

// The objects go to the engine in one call and in creation order, so a parent comes before its
// children.
void rollback(Engine& engine, const std::vector<Pending>& pending) {
    std::vector<GameObject*> objects;
    for (const Pending& p : pending) objects.push_back(p.object);
    engine.destroyUnborn(objects);
}

// "line:column" of a byte offset, both counted from 1.
std::string textPosition(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    // `byte` counts from 1 and step i looks at text[i - 1], so the result is the position of the
    // byte itself: for "{", a newline, " x" and byte 4, it is 2:2. Columns count bytes, not
    // characters. The second bound keeps the read inside the text when the error lies past its
    // end.
    for (size_t i = 0; i < byte && i <= text.size(); ++i) {
        if (i > 0 && text[i - 1] == '\n') {
            ++line;
            column = 1;
        } else if (i > 0) {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The JSON library's message without its "[json.exception...]" prefix.
std::string syntaxMessage(const std::string& what) {
    // Cutting here also drops the library's own line and column, which parse() has already written
    // in its own form. Messages without this phrase lose only the bracketed prefix.
    size_t cut = what.find("syntax error");
    if (cut == std::string::npos) cut = what.find("] ");
    if (cut == std::string::npos) return what;
    return what.substr(what.compare(cut, 2, "] ") == 0 ? cut + 2 : cut);
}

// Whether the document nests deeper than kMaxDepth; `where` is then the path of named
// objects above the deepest point reached first. An explicit stack, because the document is
// exactly what might be too deep for the call stack.
bool tooDeep(const Json& document, std::string& where) {
    struct Level {
        const Json* value;
        size_t depth;
        std::string path;
    };
    // The document is level 1, the "objects" list 2 and a root object 3; each generation of
    // children adds two, its list and the object. The 63rd object in a chain is thus at level 127
    // and its plain values at 128, the last level allowed.
    std::vector<Level> stack{{&document, 1, ""}};
    while (!stack.empty()) {
        // Taken out before the pop, which destroys the element.
        Level level = std::move(stack.back());
        stack.pop_back();
        // Tested before the kind of value, so even a plain number one level too deep is refused.
        if (level.depth > SceneLoader::kMaxDepth) {
            where = level.path.empty() ? "top level" : level.path;
            return true;
        }
        const Json& v = *level.value;
        if (!v.is_structured()) continue;
        std::string path = level.path;
        if (v.is_object() && v.contains("name") && v["name"].is_string())
            path += "/" + v["name"].get<std::string>();
        // The last child pushed is the first one examined, so among siblings that are all too deep
        // the last is reported.
        for (const Json& child : v) stack.push_back({&child, level.depth + 1, path});
    }
    return false;
}

}  // namespace

// Returns null for bad syntax, for a value the library cannot hold and for excessive nesting.
// `error` may be null if the caller does not need the reason.
std::shared_ptr<const Json> SceneLoader::parse(std::string_view text, std::string_view fileName,
                                               std::string* error) {
    std::shared_ptr<const Json> document;
    try {
        document = std::make_shared<const Json>(Json::parse(text.begin(), text.end()));
    } catch (const Json::parse_error& e) {
        // This handler has to stand before the next one: parse_error derives from Json::exception,
        // which would otherwise catch it and lose the position.
        if (error)
            *error = std::string(fileName) + ":" + textPosition(text, e.byte) + ": " +
                     syntaxMessage(e.what());
        return nullptr;
    } catch (const Json::exception& e) {
        // Not a syntax error but a value the JSON library cannot hold, such as 1e400.
        if (error) *error = std::string(fileName) + ": " + syntaxMessage(e.what());
        return nullptr;
    }
    // Done before the document is handed out, because createTree recurses over it.
    if (std::string where; tooDeep(*document, where)) {
        if (error)
            *error = std::string(fileName) + ": " + where + ": nesting deeper than " +
                     std::to_string(kMaxDepth) + " levels";
        return nullptr;
    }
    return document;
}

// `documentPtr` must not be null. On success `created` is replaced by all objects of the scene,
// not just the roots, with parents before their children; on failure it is left as it was.
bool SceneLoader::buildScene(Engine& engine, const std::shared_ptr<const Json>& documentPtr,
                             const std::string& fileName, int sceneId,
                             std::vector<GameObject*>* created, std::string* error) {
    const Json& document = *documentPtr;
    // Declared outside the try block so that the handler can reach everything created before the
    // failure.
    std::vector<Pending> pending;
    std::vector<GameObject*> roots;
    try {
        if (!document.is_object()) throw Failure{fileName + ": the scene must be a JSON object"};
        requireKeys(document, {"scene", "objects", "templates", "areas"}, fileName);
        if (!document.contains("objects") || !document["objects"].is_array())
            throw Failure{fileName + ": \"objects\" must be a list"};
        const Json* templates = nullptr;
        if (document.contains("templates")) {
            if (!document["templates"].is_array())
                throw Failure{fileName + ": \"templates\" must be a list"};
            templates = &document["templates"];
        }
        // The file each root object and template was written in (an assembled scene's areas),
        // fixed before building so that the objects' pointers into this list stay valid.
        const std::vector<std::string> objectFiles =
            areaFiles(document, "objects", document["objects"].size(), fileName);
        const std::vector<std::string> templateFiles =
            areaFiles(document, "templates", templates ? templates->size() : 0, fileName);

        // A root enters `roots` only once its whole tree exists. If createTree throws halfway, the
        // objects made so far are already in `pending` and are destroyed from there.
        for (size_t i = 0; i < document["objects"].size(); ++i)
            roots.push_back(createTree(engine, document["objects"][i], nullptr, sceneId,
                                       objectFiles[i], pending));
        BuildContext ctx(engine, sceneId, roots, nullptr, documentPtr, fileName);
        setFields(pending, ctx);

        // Templates are checked now, so a broken one is refused with the scene rather than
        // failing the first time the game copies it.
        for (size_t i = 0; templates && i < templates->size(); ++i) {
            const Json& t = (*templates)[i];
            if (!t.is_object() || !t.contains("name") || !t["name"].is_string())
                throw Failure{templateFiles[i] + ": templates: every template needs a \"name\""};
            // createTree stores a pointer to this string in each Pending entry, so it must live
            // until setFields has finished with the trial.
            const std::string where = templateFiles[i] + " (template)";
            // Kept apart from `pending`, so the trial objects can be destroyed on their own and do
            // not end up in `created`.
            std::vector<Pending> trial;
            try {
                GameObject* root = createTree(engine, t, nullptr, sceneId, where, trial);
                // The trial root is passed separately and not added to `roots`. References inside
                // the template reach it through "." paths, while "/..." paths see only the scene's
                // objects.
                BuildContext tctx(engine, sceneId, roots, root, documentPtr, fileName);
                setFields(trial, tctx);
            } catch (...) {
                // The outer handler knows only the scene's own objects, so the trial's must be
                // destroyed before the exception moves on.
                rollback(engine, trial);
                throw;
            }
            // A template that passes leaves no objects behind either; the build served only as a
            // check.
            rollback(engine, trial);
        }
    } catch (const Failure& f) {
        rollback(engine, pending);
        if (error) *error = f.message;
        return false;
    }
    if (created) {
        created->clear();
        for (const Pending& p : pending) created->push_back(p.object);
    }
    return true;
}

// Returns the root of the new tree, or null after removing everything it created. `parent` is not
// recorded in `pending`, so a rollback does not include it.
GameObject* SceneLoader::buildTemplate(Engine& engine, const Template& templ, GameObject* parent,
                                       int sceneId, std::string* error) {
    if (!templ) {
        if (error) *error = "empty template";
        return nullptr;
    }
    std::vector<Pending> pending;
    // Used for messages only, and has to outlive `pending`, whose entries point to it.
    std::string file = templ.sourceFile + " (template " + templ.name + ")";
    try {
        GameObject* root = createTree(engine, *templ.description, parent, sceneId, file, pending);
        // Absolute paths in a template refer to objects living in the engine now, not to the JSON
        // it came from. The context keeps only a reference, so the list needs a local of its own.
        std::vector<GameObject*> roots = engine.roots();
        // Takes the plain source file instead of `file`, because findTemplate passes this name on
        // to the templates it returns when the document records no areas.
        BuildContext ctx(engine, sceneId, roots, root, templ.document, templ.sourceFile);
        setFields(pending, ctx);
        return root;
    } catch (const Failure& f) {
        rollback(engine, pending);
        if (error) *error = f.message;
        return nullptr;
    }
}

}  // namespace engine
