/*
 * Fetches settings by type name from title data, merges them with the cached record and writes
 * them into live assets. Load does the fetching: it reads the cache, logs in if needed, asks for
 * one key, stores the merged record and resolves with its JSON, or with the cached copy when a
 * step fails. LoadAsset puts that JSON into an asset, and SyncConfigs runs LoadAsset over the
 * configured assets and schedules its own next pass. Callbacks hold a weak reference to the
 * manager's life token, since answers and timers can arrive after it is gone.
 */
#include "engine/core/Log.h"
#include "services/playfab/PlayfabApi.h"
#include "services/playfab/PlayfabCloudScriptManager.h"

namespace bm {

namespace {
// The cached record with the title-data members laid over it.
std::string Overlay(const std::optional<std::string>& cached, const std::string& fresh) {
    Node merged = Node::MakeMap();
    if (cached) {
        // An unreadable cached record counts as an empty one, so good title data still gets
        // through and replaces it.
        try {
            merged = Node::ParseJson(*cached);
        } catch (...) { merged = Node::MakeMap(); }
    }
    Node update = Node::ParseJson(fresh); // throws for a value that is no JSON
    if (!update.IsMap()) throw DataError("title data is no JSON object");
    // Only top-level members are merged: cached {"a":1,"b":{"x":1,"y":2}} with fresh {"b":{"x":5}}
    // gives {"a":1,"b":{"x":5}}, so y is gone.
    for (auto& [k, v] : update.Members()) merged.Set(k, v);
    return merged.ToJson();
}
} // namespace

// The short name serves as the title-data key. An unregistered type gets "?" here, and Overwrite
// throws for it.
TypeId PlayfabConfigManager::TypeOfAsset(const Asset& asset) {
    const TypeEntry* entry = TypeRegistry::Get().Of(asset);
    return entry ? TypeId{entry->type, entry->shortName} : TypeId{typeid(asset), "?"};
}

void PlayfabConfigManager::Overwrite(Asset& target, const std::string& json) {
    const TypeEntry* entry = TypeRegistry::Get().Of(target);
    if (!entry || !entry->table) throw DataError("unregistered settings type");
    // The JSON is parsed before Load is entered, so malformed text throws while the asset is still
    // untouched.
    entry->table->Load(&target, Node::ParseJson(json), nullptr, entry->fullName);
}

IPromisePtr<> PlayfabConfigManager::GetInitPromise() {
    if (App()) auth = App()->GetModule<ICloudAuthentication>();
    auto* settings = GetModuleConfig<PlayfabConfigManagerConfig>();
    auto* cache = App() ? App()->Serializator() : nullptr;
    if (!settings || settings->configsToSync.empty()) return Promise<>::Resolved();
    // The cached values go in before any login, so the assets start from the last values received.
    // A record that fails to load is logged and the remaining assets still get theirs.
    if (cache)
        for (auto& ref : settings->configsToSync)
            if (Asset* a = ref.Get())
                if (auto json = cache->ReadRecord(TypeOfAsset(*a))) try {
                        Overwrite(*a, *json);
                    } catch (const std::exception& e) { LogError(e.what()); }
    if (!auth) return Promise<>::Resolved();
    // Already logged in, initialisation waits for the first pass. Otherwise it resolves at once
    // and the first pass starts with the first login.
    if (auth->LoggedIn()) return SyncConfigs();
    auto token = std::make_shared<EventToken>();
    std::weak_ptr<int> life = alive;
    *token = auth->OnLogin().Subscribe([this, life, token] {
        if (life.expired() || !*token) return;
        // One login is enough. Staying subscribed would start another chain of timed passes at
        // each later login.
        auth->OnLogin().Unsubscribe(*token);
        *token = {};
        SyncConfigs();
    });
    return Promise<>::Resolved();
}

IPromisePtr<> PlayfabConfigManager::SyncConfigs() {
    auto* settings = GetModuleConfig<PlayfabConfigManagerConfig>();
    if (!settings || settings->configsToSync.empty()) return Promise<>::Resolved();
    passes++;
    auto done = Promise<>::Create();
    auto left = std::make_shared<int>(0);
    std::vector<Asset*> targets;
    // References that hold no asset are left out, so the count below matches the loads actually
    // started.
    for (auto& ref : settings->configsToSync)
        if (Asset* a = ref.Get()) targets.push_back(a);
    *left = static_cast<int>(targets.size());
    std::weak_ptr<int> life = alive;
    // Runs once per finished load. With three targets the count goes 3, 2, 1, 0, and only the last
    // call sets the timer and resolves the pass. It is set in full before the first load starts,
    // so a load that settles at once cannot end the pass early.
    auto settle = [this, life, left, done, settings] {
        if (--*left > 0 || life.expired()) return;
        // The wait starts when a pass has finished, so passes never overlap however slow the back
        // end is.
        if (settings->autoSyncFrequency > 0 && App() && App()->Timer())
            App()->Timer()->WaitForUnscaled(settings->autoSyncFrequency)->Done([this, life] {
                if (!life.expired()) SyncConfigs();
            });
        done->Resolve();
    };
    if (targets.empty()) done->Resolve();
    for (Asset* a : targets) LoadAsset(*a)->Done(settle);
    return done;
}

IPromisePtr<> PlayfabConfigManager::LoadAsset(Asset& target) {
    // Held as a reference and looked up again when the text arrives, because the asset may be gone
    // by then.
    Ref<Asset> ref(&target);
    auto done = Promise<>::Create();
    auto json = LoadConfigJson(TypeOfAsset(target));
    json->Done([ref, done](const std::string& text) {
        // Empty text means neither title data nor a cached copy was found, and the asset keeps its
        // values. A failed overwrite is logged and the promise still resolves, which the count in
        // SyncConfigs relies on.
        if (Asset* a = ref.Get(); a && !text.empty()) try {
                Overwrite(*a, text);
            } catch (const std::exception& e) { Log::Exception(e.what()); }
        done->Resolve();
    });
    return done;
}

IPromisePtr<std::string> PlayfabConfigManager::LoadConfigJson(const TypeId& type) { return Load(type, true); }

IPromisePtr<std::string> PlayfabConfigManager::LoadNewConfigJson(const TypeId& type) { return Load(type, false); }

IPromisePtr<std::string> PlayfabConfigManager::Load(const TypeId& type, bool overlay) {
    auto result = Promise<std::string>::Create();
    auto* cache = App() ? App()->Serializator() : nullptr;
    // Read once, up front: this copy serves both as the base of the merge and as the fallback
    // answer.
    std::optional<std::string> cached = cache ? cache->ReadRecord(type) : std::nullopt;
    std::weak_ptr<int> life = alive;
    // Gives an empty string when nothing is cached, so callers must take empty as no record.
    auto fallback = [result, cached] { result->Resolve(cached.value_or("")); };
    auto read = [this, life, type, cached, overlay, result, fallback] {
        if (life.expired()) return fallback();
        Node keys = Node::MakeList();
        keys.Push(type.shortName);
        Node request = Node::MakeMap();
        request.Set("Keys", keys);
        try {
            PlayfabApi::Current().Call("GetTitleData", std::move(request),
                                       [this, life, type, cached, overlay, result, fallback](const BackendAnswer& a) {
                                           if (life.expired()) return fallback();
                                           if (!a.Ok()) {
                                               Log(a.error->message);
                                               return fallback();
                                           }
                                           const Node* value = a.data["Data"].Find(type.shortName);
                                           if (!value) {
                                               Log("Cannot get title data with key " + type.shortName);
                                               return fallback();
                                           }
                                           try {
                                               // An entry may be JSON text or a structured value;
                                               // both end as text for Overlay, which throws unless
                                               // it holds an object.
                                               std::string fresh = value->GetKind() == Node::Kind::String
                                                                       ? value->AsString()
                                                                       : value->ToJson();
                                               // A new record takes the title data alone: the fields
                                               // it lacks keep their defaults, not the cached values.
                                               std::string merged = Overlay(overlay ? cached : std::nullopt, fresh);
                                               // With cached {"a":1,"b":2} and fresh {"b":3}, an
                                               // overlay load stores {"a":1,"b":3} and a new-record
                                               // load stores {"b":3}. Both write the same record,
                                               // so the next load of this type starts from
                                               // whichever came last.
                                               if (auto* store = App() ? App()->Serializator() : nullptr)
                                                   store->WriteRecord(type, merged, true);
                                               Log("Config loaded");
                                               result->Resolve(merged);
                                           } catch (const std::exception& e) {
                                               std::string why = std::string("Cannot read title data ") +
                                                                 type.shortName + ": " + e.what();
                                               if (overlay)
                                                   Log::Exception(why);
                                               else
                                                   Log(why); // a new record falls back quietly to the earlier one
                                               fallback();
                                           }
                                       });
        } catch (const std::exception& e) {
            // A request that cannot be made at all must settle the load as well, so it ends in the
            // cached copy.
            Log(e.what());
            fallback();
        }
    };
    // Being logged in is not enough: after a lost connection the load goes through Login again
    // before it asks for title data.
    if (auth && auth->LoggedIn() && auth->Connected().Value()) {
        read();
        return result;
    }
    if (!auth) {
        Log("Cannot login, using default config of type " + type.shortName);
        fallback();
        return result;
    }
    auto login = auth->Login();
    login->Done([this, life, type, read, fallback](const CloudActionResult& r) {
        if (r == CloudActionResult::Success) return read();
        if (!life.expired()) Log("Cannot login, using default config of type " + type.shortName);
        fallback();
    });
    // A rejected login is a failed one too: the load must still settle.
    login->Catch([this, life, type, fallback](const Exception&) {
        if (!life.expired()) Log("Cannot login, using default config of type " + type.shortName);
        fallback();
    });
    return result;
}

} // namespace bm
