#pragma once
// Links: a reference to an asset by its resources path, resolved only when the
// asset is asked for. Stored as {"Path": "Folder/name"}; the text "null" marks
// an unset link. A path that is absolute or climbs with ".." never resolves:
// links come from title data and servers too, and only name assets inside the
// resources root.
#include "engine/core/Fields.h"
#include "engine/scene/Resources.h"

#include <string>

namespace bm {

class ILink {
public:
    virtual ~ILink() = default;
    virtual bool IsEmpty() const = 0;
    virtual bool HasValue() const = 0;
};

class Link : public ILink {
public:
    static constexpr const char* PathPropertyName = "Path";
    static constexpr const char* NULL_PATH = "null";

    Link() = default;
    explicit Link(std::string p) : path(std::move(p)) {}
    virtual ~Link() = default;

    template <typename L>
    static L Create(std::string p) {
        L link;
        link.SetPath(std::move(p));
        return link;
    }

    bool IsEmpty() const override { return path.empty() || path == NULL_PATH; }
    bool HasValue() const override { return path != NULL_PATH; }
    const std::string& GetPath() const { return path; }
    void SetPath(std::string p) {
        path = std::move(p);
        Reset();
    }
    /// The path handed to the loader: without extension, and empty when it
    /// would leave the resources root.
    std::string ResourcesPath() const;
    /// Path with "/" and "\" turned into "-".
    virtual std::string ToString() const;
    /// Equal paths (the texts, not their hashes).
    bool operator==(const Link& o) const { return path == o.path; }
    size_t Hash() const;
    /// Forgets the cached hash (and, in loading links, the asset).
    virtual void Reset() { cachedHash = 0; }

protected:
    std::string path = NULL_PATH;
    mutable size_t cachedHash = 0;
};

/// True for a path that stays inside the resources root.
bool IsSafeResourcesPath(const std::string& path);

/// A link to an asset of type T.
template <typename T>
class LinkTo : public Link {
public:
    using Link::Link;
    /// The asset, loaded on first use and kept until Reset; nothing when missing.
    T* Value() const {
        if (T* t = cached.Get()) return t;
        T* t = Load();
        cached = Ref<T>(t);
        return t;
    }
    operator T*() const { return Value(); }
    /// Loads on every call (the loader caches), and never keeps the asset.
    bool HasValue() const override { return path != NULL_PATH && Load() != nullptr; }
    void Reset() override {
        Link::Reset();
        cached.Reset();
    }

private:
    T* Load() const {
        std::string p = ResourcesPath();
        return p.empty() ? nullptr : Resources::Load<T>(p);
    }
    mutable Ref<T> cached;
};

/// A link to a template whose root carries a component implementing T.
template <typename T>
class LinkToInterface : public Link {
public:
    using Link::Link;
    T* Value() const {
        if (auto* c = cached.Get()) return dynamic_cast<T*>(c);
        Object* o = Template();
        if (!o) return nullptr;
        T* t = o->Get<T>();
        cached = Ref<Component>(dynamic_cast<Component*>(t));
        return t;
    }
    bool HasValue() const override {
        if (cached) return true;
        if (path == NULL_PATH) return false;
        Object* o = Template();
        return o && o->Get<T>();
    }
    /// The template's stored copy, or nothing.
    Object* Template() const {
        std::string p = ResourcesPath();
        return p.empty() ? nullptr : Resources::Template(p);
    }
    void Reset() override {
        Link::Reset();
        cached.Reset();
    }

private:
    mutable Ref<Component> cached;
};

/// A link to a scene file; its text is the scene's name.
class SceneLink : public Link {
public:
    using Link::Link;
    bool HasValue() const override { return !IsEmpty(); }
    std::string ToString() const override;
};

class Sprite;
class Texture;
class Material;
class AudioClip;
using SpriteLink = LinkTo<Sprite>;
using TextureLink = LinkTo<Texture>;
using MaterialLink = LinkTo<Material>;
using AudioClipLink = LinkTo<AudioClip>;
/// A link to a stored object tree.
class TemplateLink : public Link {
public:
    using Link::Link;
    Object* Value() const {
        std::string p = ResourcesPath();
        return p.empty() ? nullptr : Resources::Template(p);
    }
    bool HasValue() const override { return path != NULL_PATH && Value() != nullptr; }
};

/// Folder names of the content kinds.
struct Folders {
    static constexpr const char* Views = "Views";
    static constexpr const char* Configs = "Configs";
    static constexpr const char* Modules = "Modules";
    static constexpr const char* Scenes = "Scenes";
    static constexpr const char* BundlesDestinationFolder = "Bundles";
};

/// Links read {"Path": text} (or a bare text) and write {"Path": text}.
template <typename V>
struct Codec<V, std::enable_if_t<std::is_base_of_v<Link, V>>> {
    static void Load(V& v, const Node& n, LoadContext*) {
        if (n.IsNull()) {
            v.SetPath(Link::NULL_PATH);
        } else if (n.IsMap()) {
            const Node& p = n[Link::PathPropertyName];
            v.SetPath(p.IsNull() ? std::string(Link::NULL_PATH) : p.ToText());
        } else {
            v.SetPath(n.ToText());
        }
    }
    static Node Save(const V& v) {
        Node n = Node::MakeMap();
        n.Set(Link::PathPropertyName, Node(v.GetPath()));
        return n;
    }
    static void Copy(V& d, const V& s, const CloneContext*) { d.SetPath(s.GetPath()); }
};

} // namespace bm

template <>
struct std::hash<bm::Link> {
    size_t operator()(const bm::Link& l) const { return l.Hash(); }
};
