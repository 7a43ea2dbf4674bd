#pragma once
// Content by resources path: "Folder/name", without extension, relative to
// assets/. The index is built once at start; a path that comes from a save
// file or a server is only ever looked up in it, never joined to a folder.
//
// YAML files come in three kinds, told apart by their first key:
//   template: <object>        a reusable object tree (cloned by Instantiate)
//   scene: <name>             a scene, with `objects:` listing its roots
//   asset: <TypeName>         a settings asset; the other keys are its fields
// Other files (images, sounds, fonts, texts) go to the loader registered for
// their extension.
#include "engine/core/Types.h"
#include "engine/scene/Object.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace bm {

class Resources {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, const std::string& path)>;

    /// Finds the assets folder as every program does (FindAssetFolder): the
    /// one that holds Scenes/. Empty when none is found.
    static std::filesystem::path FindRoot(const char* argv0);
    static void SetRoot(const std::filesystem::path& assetsDir);
    /// Lays another folder over the root: a path found in both is read from
    /// the folder added last. A program built on the engine keeps its own
    /// scenes and settings so, beside an installed assets folder.
    static void AddRoot(const std::filesystem::path& assetsDir);
    static const std::filesystem::path& Root();

    static bool Exists(const std::string& path);
    /// The file behind a path; with an extension given, only that kind.
    static std::optional<std::filesystem::path> File(const std::string& path, std::string_view extension = {});
    /// Every path under a folder ("Windows"), sorted, subfolders included.
    static std::vector<std::string> List(const std::string& folder);
    static std::vector<std::string> AllPaths();
    /// A text file's content, or nothing.
    static std::optional<std::string> ReadText(const std::string& path);
    /// The parsed YAML of a path, cached; throws DataError on bad syntax.
    static const Node* Yaml(const std::string& path);

    /// A template's stored copy (never runs), or null when there is none.
    /// A template that fails to load is logged once and reads as missing.
    static Object* Template(const std::string& path);
    /// Clone of a template, or null.
    static Object* Instantiate(const std::string& path, Object* parent = nullptr, Scene* scene = nullptr);

    /// An asset by path and type; null when missing or of another type.
    static Asset* Load(const std::string& path, std::type_index type);
    template <typename T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path, typeid(T)));
    }
    template <typename T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (auto& p : List(folder))
            if (T* t = Load<T>(p)) out.push_back(t);
        return out;
    }
    /// An asset made in code and reachable by path, for tests and generated content.
    static void Add(const std::string& path, std::unique_ptr<Asset> asset);

    static void RegisterLoader(const std::string& extension, Loader loader);
    /// Drops cached assets and templates (not the index or loaders).
    static void ClearCache();
    /// The scene that holds templates' stored copies.
    static Scene& PrototypeStore();
};

/// Builds objects from asset data; the YAML reader behind scenes and templates.
class SceneBuilder : public LoadContext {
public:
    SceneBuilder(Scene& target, std::string fileName) : scene(target), file(std::move(fileName)) {}
    /// Builds one object tree (under parent, or a root of the scene).
    Object& Build(const Node& node, Object* parent);
    /// Resolves deferred references; call once every tree is built.
    void Finish();

    EngineObject* ResolveObject(const Node& at, const std::string& path,
                                const std::function<bool(EngineObject*)>& accepts) override;
    EngineObject* ResolveAsset(const Node& at, const std::string& path,
                               const std::function<bool(EngineObject*)>& accepts) override;
    void Defer(std::function<void()> fn) override { deferred.push_back(std::move(fn)); }

    /// Reference paths are resolved from here: the template root, or null for
    /// a scene, whose roots are the first path segment.
    Object* base = nullptr;

private:
    std::unique_ptr<Object> BuildDetached(const Node& node);
    void Apply(Object& o, const Node& node);
    void ApplyComponents(Object& o, const Node& list);
    void ApplyChildren(Object& o, const Node& list);
    Scene& scene;
    std::vector<Object*> roots;
    std::string file;
    std::vector<std::function<void()>> deferred;
};

} // namespace bm
