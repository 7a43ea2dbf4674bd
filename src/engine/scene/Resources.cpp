/*
 * Indexes asset folders by extensionless path and turns the files behind those paths into cached
 * YAML, assets and template trees. A lookup goes from the index to a parsed document or a
 * registered loader, and results stay in one shared state until the caches are cleared. Building
 * from YAML runs in two stages: object trees are made first, then deferred references are resolved
 * once their targets exist. Cloning does likewise, first making the objects and a map from old to
 * new, then copying fields through that map. A detached tree joins a scene or a parent only after
 * it is complete.
 */
#include "engine/scene/Resources.h"

#include "engine/core/AssetFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace bm {
namespace {
struct ResourceState {
    fs::path root;
    // Holds files of any extension under one key, so "UI/Icon" can stand for both Icon.png and
    // Icon.yaml.
    std::map<std::string, std::vector<fs::path>> index; // path -> files
    std::map<std::string, std::unique_ptr<Node>> yaml;
    std::map<std::string, std::unique_ptr<Asset>> assets;
    // Shared by Template and Load: a path that threw in either one reads as missing in both until
    // ClearCache.
    std::set<std::string> failed;
    std::map<std::string, Resources::Loader> loaders;
    // Declared after assets and therefore destroyed before them at exit, the same order ClearCache
    // follows.
    std::unique_ptr<Scene> prototypes;
    // Borrowed pointers to root objects owned by the prototypes scene; they must be dropped
    // whenever that scene is.
    std::map<std::string, Object*> templates;
};
// Built on the first call, so a loader can be registered before any root is set.
ResourceState& R() {
    static ResourceState r;
    return r;
}
} // namespace

Scene& Resources::PrototypeStore() {
    auto& r = R();
    if (!r.prototypes) {
        r.prototypes = std::make_unique<Scene>("<templates>");
        r.prototypes->prototypes = true;
    }
    return *r.prototypes;
}

namespace {
std::string Lower(std::string s) {
    // Taking the character as unsigned matters: tolower is undefined for negative values, which
    // bytes above 127 can be when char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

fs::path Resources::FindRoot(const char* argv0) {
    return FindAssetFolder(argv0, [](const fs::path& p) { return fs::exists(p / "Scenes"); });
}

namespace {
/// Every file under dir by its resources path, each path's files sorted.
std::map<std::string, std::vector<fs::path>> IndexFolder(const fs::path& dir) {
    std::map<std::string, std::vector<fs::path>> index;
    // An empty or absent folder gives an empty index rather than an exception.
    if (dir.empty() || !fs::is_directory(dir)) return index;
    for (auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        fs::path rel = fs::relative(entry.path(), dir);
        // Only the last extension is cut off: "UI/Menu.yaml" becomes "UI/Menu", and "a.b.png"
        // becomes "a.b". The generic form uses '/' on every platform, as List and callers' paths
        // do.
        std::string key = (rel.parent_path() / rel.stem()).generic_string();
        index[key].push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes it repeatable which file File and Load
    // try first.
    for (auto& [k, files] : index) std::sort(files.begin(), files.end());
    return index;
}
} // namespace

void Resources::SetRoot(const fs::path& assetsDir) {
    auto& r = R();
    // Cached content may come from the old folder, so pointers handed out earlier by Yaml,
    // Template and Load are invalid after this call.
    ClearCache();
    r.root = assetsDir;
    r.index = IndexFolder(assetsDir);
}

void Resources::AddRoot(const fs::path& assetsDir) {
    auto& r = R();
    ClearCache();
    // The first folder stays the root however many are laid over it; Yaml makes its display names
    // relative to it.
    if (r.root.empty()) r.root = assetsDir;
    // A path's files all come from one folder, so that a settings file laid
    // over another never mixes with its namesake of a different kind.
    for (auto& [key, files] : IndexFolder(assetsDir)) r.index[key] = std::move(files);
}

const fs::path& Resources::Root() { return R().root; }

bool Resources::Exists(const std::string& path) { return R().index.count(path) > 0; }

// The extension is compared with the file's lower-cased one, so pass it in lower case with its
// dot, such as ".yaml".
std::optional<fs::path> Resources::File(const std::string& path, std::string_view extension) {
    auto& r = R();
    auto it = r.index.find(path);
    if (it == r.index.end()) return std::nullopt;
    for (auto& f : it->second)
        if (extension.empty() || Lower(f.extension().string()) == extension) return f;
    return std::nullopt;
}

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    // The slash keeps "Win" from matching "Windows/Main". An empty folder gives an empty prefix,
    // which every key matches.
    std::string prefix = folder.empty() ? "" : folder + "/";
    for (auto& [k, v] : R().index)
        if (k.compare(0, prefix.size(), prefix) == 0) out.push_back(k);
    return out;
}

std::vector<std::string> Resources::AllPaths() { return List(""); }

std::optional<std::string> Resources::ReadText(const std::string& path) {
    auto file = File(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const Node* Resources::Yaml(const std::string& path) {
    auto& r = R();
    // The returned node belongs to the cache and lasts until ClearCache. Paths without a YAML file
    // are not remembered, and a parse error passes through to the caller with nothing stored.
    if (auto it = r.yaml.find(path); it != r.yaml.end()) return it->second.get();
    auto file = File(path, ".yaml");
    if (!file) return nullptr;
    std::string display = fs::relative(*file, r.root).generic_string();
    auto node = std::make_unique<Node>(Node::LoadYamlFile(file->string(), "assets/" + display));
    return (r.yaml[path] = std::move(node)).get();
}

Object* Resources::Template(const std::string& path) {
    auto& r = R();
    if (auto it = r.templates.find(path); it != r.templates.end()) return it->second;
    if (r.failed.count(path)) return nullptr;
    try {
        const Node* doc = Yaml(path);
        // No YAML file, or one of another kind, is not a failure: nothing is logged or added to
        // the failed set.
        if (!doc || !doc->Has("template")) return nullptr;
        Scene& store = PrototypeStore();
        SceneBuilder builder(store, doc->Where());
        Object& root = builder.Build((*doc)["template"], nullptr);
        // The base is known only once the tree is built, and must be set before Finish, because
        // references inside a template are resolved from its root.
        builder.base = &root;
        builder.Finish();
        // Stored only after Finish succeeds, so a template whose references do not resolve never
        // enters the cache.
        r.templates[path] = &root;
        return &root;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        r.failed.insert(path);
        return nullptr;
    }
}

Object* Resources::Instantiate(const std::string& path, Object* parent, Scene* scene) {
    Object* t = Template(path);
    return t ? &Object::Instantiate(*t, parent, scene) : nullptr;
}

// The type argument is not looked at here, and the cache is keyed by path alone. Load<T> checks
// the type with its cast, and ResolveAsset with its accepts function.
Asset* Resources::Load(const std::string& path, std::type_index) {
    auto& r = R();
    if (auto it = r.assets.find(path); it != r.assets.end()) return it->second.get();
    if (r.failed.count(path)) return nullptr;
    auto it = r.index.find(path);
    if (it == r.index.end()) return nullptr;
    try {
        std::unique_ptr<Asset> made;
        for (auto& file : it->second) {
            std::string ext = Lower(file.extension().string());
            if (ext == ".yaml") {
                const Node* doc = Yaml(path);
                // YAML of another kind is passed over, so a later file with the same path can
                // still supply the asset.
                if (!doc || !doc->Has("asset")) continue;
                const Node& typeNode = (*doc)["asset"];
                const TypeEntry* type = TypeRegistry::Get().Find(typeNode.ToText());
                if (!type || !type->create) throw DataError(typeNode, "unknown asset type '" + typeNode.ToText() + "'");
                std::unique_ptr<EngineObject> obj = type->create();
                auto* asset = dynamic_cast<Asset*>(obj.get());
                if (!asset) throw DataError(typeNode, type->fullName + " is not an asset type");
                (void)obj.release();
                // The object stays owned by obj until the cast has succeeded, so the throw above
                // still frees it; from here made owns it.
                made.reset(asset);
                // Works on a copy, because the document itself stays in the YAML cache and must
                // keep its "asset" key.
                Node fields = *doc;
                fields.Remove("asset");
                // This builder has neither a base nor roots, so ResolveObject finds no target here
                // and only references to assets can be resolved.
                SceneBuilder ctx(PrototypeStore(), doc->Where());
                type->table->Load(made.get(), fields, &ctx, type->fullName);
                ctx.Finish();
                break;
            }
            if (auto l = r.loaders.find(ext); l != r.loaders.end()) {
                made = l->second(file, path);
                // A loader may decline a file by returning null; the next file of the path is then
                // tried.
                if (made) break;
            }
        }
        if (!made) return nullptr;
        // Set after loading, so these win over whatever the fields or the loader wrote: "UI/Ok"
        // gets the name "Ok".
        made->path = path;
        made->name = fs::path(path).filename().string();
        return (r.assets[path] = std::move(made)).get();
    } catch (const std::exception& e) {
        Log::Error(e.what());
        r.failed.insert(path);
        return nullptr;
    }
}

// Replaces and destroys an asset already held under this path. The index is untouched, so Load
// finds the asset while Exists, List and LoadAll do not, and ClearCache drops it like any other.
void Resources::Add(const std::string& path, std::unique_ptr<Asset> asset) {
    asset->path = path;
    if (asset->name.empty()) asset->name = fs::path(path).filename().string();
    R().assets[path] = std::move(asset);
}

void Resources::RegisterLoader(const std::string& extension, Loader loader) {
    R().loaders[extension] = std::move(loader);
}

void Resources::ClearCache() {
    auto& r = R();
    // The template pointers go before the scene that owns their objects, and that scene before the
    // assets its components may refer to.
    r.templates.clear();
    if (r.prototypes) {
        std::unique_ptr<Scene> old = std::move(r.prototypes);
        old.reset();
    }
    r.assets.clear();
    r.yaml.clear();
    r.failed.clear();
}

// ---- building objects from data --------------------------------------------

namespace {
// Apply throws on any key outside this set, so a new object key has to be added here as well as
// read there.
const std::set<std::string> ObjectKeys = {"name",     "include",  "active", "layer",      "tag",
                                          "position", "rotation", "scale",  "components", "children"};

// An integer is taken as the layer number itself; anything else is looked up as a layer name.
int ReadLayer(const Node& n) {
    if (n.GetKind() == Node::Kind::Int) return static_cast<int>(n.AsInt());
    int l = Layers::NameToLayer(n.ToText());
    if (l < 0) throw DataError(n, "unknown layer '" + n.ToText() + "'");
    return l;
}
} // namespace

std::unique_ptr<Object> SceneBuilder::BuildDetached(const Node& node) {
    if (!node.IsMap()) throw DataError(node, "expected an object");
    std::unique_ptr<Object> o;
    if (const Node* inc = node.Find("include")) {
        Object* t = Resources::Template(inc->ToText());
        if (!t) throw DataError(*inc, "unknown template '" + inc->ToText() + "'");
        CloneContext map;
        // The clone must be complete before fields are copied, since the map has to know every
        // object and component a reference may point to.
        o = Object::CloneDetached(*t, map);
        Object::CopyFields(*t, *o, map);
    } else {
        // The constructor is private, which rules out make_unique; this class is a friend and can
        // call it directly.
        o.reset(new Object());
    }
    Apply(*o, node);
    return o;
}

// Lays a node over an object, new or already filled: a missing key leaves its value alone. All
// keys are checked before the first write, so an unknown one changes nothing on this object.
void SceneBuilder::Apply(Object& o, const Node& node) {
    for (auto& [key, value] : node.Members())
        if (!ObjectKeys.count(key)) throw DataError(value, "unknown object key '" + key + "'");
    if (const Node* n = node.Find("name"))
        o.name = n->ToText();
    else if (o.name.empty())
        o.name = "Object";
    if (const Node* n = node.Find("active")) o.activeSelf = n->AsBool();
    if (const Node* n = node.Find("layer")) o.layer = ReadLayer(*n);
    if (const Node* n = node.Find("tag")) o.tag = n->ToText();
    if (const Node* n = node.Find("position")) {
        Vec3 v;
        Codec<Vec3>::Load(v, *n, this);
        o.transform.localPosition = v;
    }
    if (const Node* n = node.Find("rotation")) {
        Quat q;
        Codec<Quat>::Load(q, *n, this);
        o.transform.localRotation = q;
    }
    if (const Node* n = node.Find("scale")) {
        Vec3 v;
        Codec<Vec3>::Load(v, *n, this);
        o.transform.localScale = v;
    }
    // The pose fields were written directly, past the setters, so the cached world matrix must be
    // made stale here.
    o.transform.MarkDirty();
    if (const Node* n = node.Find("components")) ApplyComponents(o, *n);
    if (const Node* n = node.Find("children")) ApplyChildren(o, *n);
}

void SceneBuilder::ApplyComponents(Object& o, const Node& list) {
    if (!list.IsList()) throw DataError(list, "expected a list of components");
    for (const Node& entry : list.Items()) {
        const Node& typeNode = entry["type"];
        if (typeNode.IsNull()) throw DataError(entry, "a component needs a type");
        const TypeEntry* type = TypeRegistry::Get().Find(typeNode.ToText());
        if (!type) throw DataError(typeNode, "unknown component type '" + typeNode.ToText() + "'");
        // An included template's component of the same type is overridden,
        // or else one of a type derived from it: a scene that sets a
        // button's click sets it on the template's kind of button.
        Component* target = nullptr;
        // An exact type match wins over a derived one wherever it stands in the list. A second
        // entry of the same type therefore updates the first component instead of adding another.
        for (auto& c : o.components)
            if (std::type_index(typeid(*c)) == type->type) {
                target = c.get();
                break;
            }
        const TypeEntry* own = type;
        for (size_t i = 0; !target && i < o.components.size(); i++) {
            const TypeEntry* e = TypeRegistry::Get().Of(*o.components[i]);
            if (e && TypeRegistry::Get().IsA(*e, *type)) {
                target = o.components[i].get();
                own = e; // its own table reads the fields it takes in
            }
        }
        if (!target) target = &o.AddComponent(*type);
        Node fields = entry;
        fields.Remove("type");
        own->table->Load(target, fields, this, own->fullName);
    }
}

void SceneBuilder::ApplyChildren(Object& o, const Node& list) {
    if (!list.IsList()) throw DataError(list, "expected a list of children");
    for (const Node& entry : list.Items()) {
        const Node* name = entry.Find("name");
        Object* existing = nullptr;
        // An entry with an include always makes a new child; a plain named one changes the first
        // direct child of that name, if there is one.
        if (name && !entry.Has("include"))
            for (auto& c : o.children)
                if (c->name == name->ToText()) {
                    existing = c.get();
                    break;
                }
        if (existing) {
            Apply(*existing, entry);
            continue;
        }
        std::unique_ptr<Object> child = BuildDetached(entry);
        // Linked directly rather than through Adopt, as the tree is still detached; for a root,
        // Build sets the scene on the whole tree later.
        child->parent = &o;
        o.children.push_back(std::move(child));
    }
}

Object& SceneBuilder::Build(const Node& node, Object* parent) {
    std::unique_ptr<Object> o = BuildDetached(node);
    Object& ref = *o;
    if (parent) {
        parent->Adopt(std::move(o), -1);
    } else {
        ref.SetSceneRecursive(&scene);
        scene.roots.push_back(std::move(o));
        // Remembered so that ResolveObject can match the first segment of a path when there is no
        // base.
        roots.push_back(&ref);
    }
    return ref;
}

void SceneBuilder::Finish() {
    // Taken out of the member first, so a function that defers more work while running cannot
    // disturb this loop; such work waits for another Finish.
    auto work = std::move(deferred);
    deferred.clear();
    for (auto& fn : work) fn();
}

// The path is an object path with an optional ":Type" suffix. With no base, "Menu/Ok:Button"
// splits into "Menu/Ok" and "Button"; the root "Menu" is found, then its descendant "Ok", then the
// component.
EngineObject* SceneBuilder::ResolveObject(const Node& at, const std::string& path,
                                          const std::function<bool(EngineObject*)>& accepts) {
    std::string objPath = path;
    std::string compName;
    if (auto colon = path.find(':'); colon != std::string::npos) {
        objPath = path.substr(0, colon);
        compName = path.substr(colon + 1);
    }
    Object* target = nullptr;
    if (base) {
        target = objPath.empty() || objPath == "." ? base : base->FindChild(objPath);
    } else {
        std::string first = objPath.substr(0, objPath.find('/'));
        // Roots may share a name, so the search goes on to the next one when the rest of the path
        // is not found under this one.
        for (Object* r : roots)
            if (r->name == first) {
                target = objPath.size() == first.size() ? r : r->FindChild(objPath.substr(first.size() + 1));
                if (target) break;
            }
    }
    if (!target) throw DataError(at, "no object '" + objPath + "' for reference '" + path + "'");
    // Without a component name the object itself is offered first, then its components in order.
    if (compName.empty() && accepts(target)) return target;
    // A component named by type is found by its own type's name, or else by
    // the name of a type it derives from.
    const TypeRegistry& types = TypeRegistry::Get();
    // An unregistered name leaves this null; every component is then skipped and the error below
    // is thrown.
    const TypeEntry* named = compName.empty() ? nullptr : types.Find(compName);
    // The first pass takes only the named type itself, so a derived component earlier in the list
    // does not win over an exact one.
    for (bool exact : {true, false}) {
        for (auto& c : target->components) {
            if (!compName.empty()) {
                const TypeEntry* e = types.Of(*c);
                if (!e || !named) continue;
                if (exact ? (e->shortName != compName && e->fullName != compName) : !types.IsA(*e, *named)) continue;
            }
            if (accepts(c.get())) return c.get();
        }
        if (compName.empty()) break;
    }
    throw DataError(at, "object '" + objPath + "' has no component of the referenced type" +
                            (compName.empty() ? "" : " '" + compName + "'"));
}

EngineObject* SceneBuilder::ResolveAsset(const Node& at, const std::string& path,
                                         const std::function<bool(EngineObject*)>& accepts) {
    Asset* a = Resources::Load(path, typeid(Asset));
    if (!a) throw DataError(at, "unknown asset '" + path + "'");
    if (!accepts(a)) throw DataError(at, "asset '" + path + "' is of another type");
    return a;
}

// ---- cloning ----------------------------------------------------------------

std::unique_ptr<Object> Object::CloneDetached(const Object& original, CloneContext& map) {
    std::unique_ptr<Object> o(new Object());
    o->name = original.name;
    o->tag = original.tag;
    o->activeSelf = original.activeSelf;
    o->layer = original.layer;
    o->transform.localPosition = original.transform.localPosition;
    o->transform.localRotation = original.transform.localRotation;
    o->transform.localScale = original.transform.localScale;
    map.map[original.HandleId().index] = o.get();
    for (auto& c : original.components) {
        const TypeEntry* type = TypeRegistry::Get().Of(*c);
        // CopyFields skips by this same condition; the two must stay alike, or the components of
        // original and clone no longer pair up.
        if (!type || !type->create) {
            Log::Error("A component of " + original.name + " has an unregistered type and is not copied.");
            continue;
        }
        Component& made = o->AddComponent(*type);
        map.map[c->HandleId().index] = &made;
    }
    for (auto& ch : original.children) {
        std::unique_ptr<Object> child = CloneDetached(*ch, map);
        child->parent = o.get();
        o->children.push_back(std::move(child));
    }
    return o;
}

void Object::CopyFields(const Object& original, Object& clone, const CloneContext& map) {
    // Counts the clone's components, which lack the skipped ones: with A, an unregistered one and
    // B in the original, B is third there but at index 1 in the clone.
    size_t j = 0;
    for (auto& c : original.components) {
        const TypeEntry* type = TypeRegistry::Get().Of(*c);
        if (!type || !type->create) continue;
        Component& target = *clone.components.at(j++);
        type->table->Copy(&target, c.get(), &map);
        target.enabled = c->enabled;
    }
    for (size_t i = 0; i < original.children.size(); i++) CopyFields(*original.children[i], *clone.children[i], map);
}

Object& Object::Place(std::unique_ptr<Object> tree, Object* parent, Scene* scene) {
    Object& ref = *tree;
    bool active = ref.activeSelf;
    ref.activeSelf = false; // placed inactive, then switched on: one activation pass
    if (parent) {
        parent->Adopt(std::move(tree), -1);
    } else {
        // The scene counts only without a parent: the given one, else the active one, else the one
        // kept across loads.
        Scene* s = scene ? scene : SceneManager::Active();
        if (!s) s = &SceneManager::Kept();
        ref.SetSceneRecursive(s);
        s->roots.push_back(std::move(tree));
    }
    ref.transform.MarkDirty();
    ref.SetActive(active);
    return ref;
}

Object& Object::Instantiate(const Object& original, Object* parent, Scene* scene) {
    CloneContext map;
    std::unique_ptr<Object> tree = CloneDetached(original, map);
    CopyFields(original, *tree, map);
    // A template's own scene is not passed on, so its clone goes to the active scene instead of
    // joining the stored copies. Clones of ordinary objects stay in the original's scene.
    return Place(std::move(tree), parent,
                 scene ? scene
                       : (parent                   ? nullptr
                          : original.IsPrototype() ? nullptr
                                                   : original.scene));
}

// A component is described by its object's name alone, an asset by its path; null or any other
// kind gives an empty node.
Node DescribeReference(const EngineObject* target) {
    if (!target) return Node();
    if (auto* o = dynamic_cast<const Object*>(target)) return Node(o->name);
    if (auto* c = dynamic_cast<const Component*>(target)) return Node(c->GetObject().name);
    if (auto* a = dynamic_cast<const Asset*>(target)) return Node(a->path);
    return Node();
}

} // namespace bm
