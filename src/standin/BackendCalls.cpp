/*
 * Answers back-end calls by name over a SQL database: FindCall looks up a handler, which checks
 * its request fields, throws BackendFault to refuse and returns the answer's data as a Node.
 * Logins turn an identity into a player through the identities table and end in SessionFor, which
 * issues the ticket that PlayerOfTicket later turns back into a player id. Handlers for a
 * logged-in player act on c.playerId, so it must be set before they run. Ages of tokens and
 * sessions are measured against the time in the context.
 */
#include "standin/BackendCalls.h"

#include "standin/BackendContent.h"
#include "standin/BackendDb.h"
#include "standin/BackendFault.h"
#include "standin/BackendSecrets.h"
#include "standin/ServerFunctions.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>

namespace bm {

namespace {

// Request fields. A field of the wrong kind is refused with its name, so that
// a client fault reads plainly in the answer.
const Node* Member(const Node& request, std::string_view name) {
    // An explicit null counts as absent, so the optional readers give their fallback for it and
    // RequireText refuses it.
    const Node* n = request.Find(name);
    return n && !n->IsNull() ? n : nullptr;
}

// The limit is inclusive and counts bytes, not characters: with 100, a text of 100 bytes passes
// and one of 101 is refused.
std::string RequireText(const Node& request, std::string_view name, size_t maxBytes) {
    const Node* n = Member(request, name);
    if (!n || n->GetKind() != Node::Kind::String || n->AsString().empty())
        throw BackendFault::InvalidParams(std::string(name) + " is required and must be a non-empty text");
    if (n->AsString().size() > maxBytes)
        throw BackendFault::InvalidParams(std::string(name) + " is longer than " + std::to_string(maxBytes) + " bytes");
    return n->AsString();
}

// Only absence is optional. A field that is present but empty, or of another kind, is still
// refused by RequireText.
std::optional<std::string> OptionalText(const Node& request, std::string_view name, size_t maxBytes) {
    if (!Member(request, name)) return std::nullopt;
    return RequireText(request, name, maxBytes);
}

bool OptionalBool(const Node& request, std::string_view name, bool fallback) {
    const Node* n = Member(request, name);
    if (!n) return fallback;
    // Nothing is converted: the number 1 or the text "true" is refused, not read as true.
    if (n->GetKind() != Node::Kind::Bool)
        throw BackendFault::InvalidParams(std::string(name) + " must be true or false");
    return n->AsBool();
}

// Both bounds are inclusive, so a range of 1 to 100 refuses 0 and 101. The fallback is returned
// without a range check.
int64_t OptionalInt(const Node& request, std::string_view name, int64_t fallback, int64_t low, int64_t high) {
    const Node* n = Member(request, name);
    if (!n) return fallback;
    if (n->GetKind() != Node::Kind::Int || n->AsInt() < low || n->AsInt() > high)
        throw BackendFault::InvalidParams(std::string(name) + " must be a whole number from " + std::to_string(low) +
                                          " to " + std::to_string(high));
    return n->AsInt();
}

std::string IsoTime(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // Gives UTC, as the Z in the format promises, and writes into the local tm rather than a
    // shared buffer. A time of 0 becomes 1970-01-01T00:00:00Z.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

size_t CodePoints(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes gives one per
    // character. The two bytes C3 A9 form one character: C3 masked with C0 is C0 and counts, A9
    // masked is 80 and does not.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

// Accounts and identities

std::string NewPlayer(CallContext& c) {
    std::string id = RandomHex(8);
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    // The fourth value is bound once and used twice, so created and last_login start out equal.
    c.db.Query("INSERT INTO players (id, country, credits, created, last_login) VALUES (?1, ?2, ?3, ?4, ?4)")
        .Bind(id, c.content.StartingCountry(), c.content.StartingCredits(), c.now)
        .Run();
    return id;
}

// An empty result means that no player holds the identity. The key is searched in its stored form,
// so code that writes identities has to pass the key through StoredIdentityKey as well.
std::string PlayerOfIdentity(CallContext& c, std::string_view kind, std::string_view key) {
    auto q = c.db.Query("SELECT player_id FROM identities WHERE kind = ?1 AND key = ?2");
    q.Bind(kind, StoredIdentityKey(kind, key));
    return q.Step() ? q.Text(0) : std::string();
}

// Gives the identifier to the player in c.playerId. An identifier that is already this player's
// changes nothing, one held by another account is refused unless force is set, and a free or
// forced one is taken over.
void LinkIdentity(CallContext& c, std::string_view kind, const std::string& key, bool force) {
    std::string owner = PlayerOfIdentity(c, kind, key);
    if (owner == c.playerId) return;
    if (!owner.empty() && !force)
        throw BackendFault::LinkedIdentifierAlreadyClaimed("This identifier is already linked to another account");
    // One identifier of each kind per account: the new one replaces the old.
    const std::string stored = StoredIdentityKey(kind, key);
    // Clears two possible rows: this identifier under another account, and this account's earlier
    // identifier of the same kind. If A holds W, B holds X and A takes X by force, both rows go
    // and only X for A is inserted; B is left without an identifier of that kind.
    c.db.Query("DELETE FROM identities WHERE (kind = ?1 AND key = ?2) OR (kind = ?1 AND player_id = ?3)")
        .Bind(kind, stored, c.playerId)
        .Run();
    c.db.Query("INSERT INTO identities (kind, key, player_id) VALUES (?1, ?2, ?3)")
        .Bind(kind, stored, c.playerId)
        .Run();
}

// A name or avatar that the database holds as null stays nullopt, and the answers then leave that
// field out.
struct PlayerRow {
    std::optional<std::string> displayName, avatarUrl;
    int64_t created = 0, lastLogin = 0;
};

std::optional<PlayerRow> FindPlayer(CallContext& c, std::string_view id) {
    auto q = c.db.Query("SELECT display_name, avatar_url, created, last_login FROM players WHERE id = ?1");
    q.Bind(id);
    if (!q.Step()) return std::nullopt;
    // Columns are read by position, so this order has to follow the SELECT list.
    return PlayerRow{q.MaybeText(0), q.MaybeText(1), q.Int(2), q.Int(3)};
}

Node ProfileOf(std::string_view id, const PlayerRow& row) {
    Node profile = Node::MakeMap();
    profile.Set("PlayerId", std::string(id));
    if (row.displayName) profile.Set("DisplayName", *row.displayName);
    if (row.avatarUrl) profile.Set("AvatarUrl", *row.avatarUrl);
    profile.Set("Created", IsoTime(row.created));
    profile.Set("LastLogin", IsoTime(row.lastLogin));
    return profile;
}

// The custom id is the login credential, so the account info does not echo it.
Node AccountInfoOf(CallContext& c, std::string_view id, const PlayerRow& row) {
    Node title = Node::MakeMap();
    if (row.displayName) title.Set("DisplayName", *row.displayName);
    title.Set("Created", IsoTime(row.created));
    Node info = Node::MakeMap();
    info.Set("PlayFabId", std::string(id));
    info.Set("Created", IsoTime(row.created));
    info.Set("TitleInfo", std::move(title));
    // The join compares the identity key with the social account id directly, so it finds a row
    // only where a social key is stored in the form of that id. FacebookInfo appears in the answer
    // only when one is found.
    auto social = c.db.Query("SELECT s.id, s.name FROM identities i JOIN social_accounts s ON s.id = i.key "
                             "WHERE i.kind = 'social' AND i.player_id = ?1");
    social.Bind(id);
    if (social.Step()) {
        Node linked = Node::MakeMap();
        linked.Set("FacebookId", social.Text(0));
        linked.Set("FullName", social.Text(1));
        info.Set("FacebookInfo", std::move(linked));
    }
    return info;
}

// The social sign-in. There is no social network here: each device that signs
// in gets one social account of its own, and a short-lived access token for it.

constexpr int64_t SocialTokenLifetimeSeconds = 3600;

const char* const SocialNames[] = {"Robin Marsh", "Ada Fenwick", "Milo Brook", "Ivy Thorne",
                                   "Otto Vale",   "Nell Harlow", "Finn Rowe",  "Tess Alder"};

Node SocialSignIn(CallContext& c, const Node& r) {
    // Only the hash of the device id is kept. The same device gives the same hash, which is how it
    // finds its account again.
    std::string deviceHash = Sha256Hex(RequireText(r, "DeviceId", 100));
    auto found = c.db.Query("SELECT id, name FROM social_accounts WHERE device_hash = ?1");
    found.Bind(deviceHash);
    std::string id, name;
    if (found.Step()) {
        id = found.Text(0);
        name = found.Text(1);
    } else {
        id = RandomHex(8);
        // The first character of the id picks the name: '3' is 51, and 51 % 8 = 3 gives the fourth
        // entry. The name is stored with the account, so later sign-ins read it back instead of
        // picking again.
        name = SocialNames[static_cast<unsigned char>(id[0]) % std::size(SocialNames)];
        c.db.Query("INSERT INTO social_accounts (id, device_hash, name, created) VALUES (?1, ?2, ?3, ?4)")
            .Bind(id, deviceHash, name, c.now)
            .Run();
    }
    // Clears expired tokens of all accounts. Tokens that are still live stay, so one account can
    // have several at a time.
    c.db.Query("DELETE FROM social_tokens WHERE created < ?1").Bind(c.now - SocialTokenLifetimeSeconds).Run();
    std::string token = RandomHex(32);
    // The table gets the token's hash; the token itself goes out in the answer, and
    // SocialAccountOfToken hashes what comes back to find the row.
    c.db.Query("INSERT INTO social_tokens (token_hash, social_id, created) VALUES (?1, ?2, ?3)")
        .Bind(Sha256Hex(token), id, c.now)
        .Run();
    Node data = Node::MakeMap();
    data.Set("AccessToken", token);
    data.Set("Id", id);
    data.Set("Name", name);
    return data;
}

// The social account that a live access token names.
std::string SocialAccountOfToken(CallContext& c, const Node& r) {
    std::string token = RequireText(r, "AccessToken", 200);
    auto q = c.db.Query("SELECT social_id FROM social_tokens WHERE token_hash = ?1 AND created >= ?2");
    // The age is tested here as well, since expired rows stay until the next sign-in clears them.
    // At now = 10000 the border is 6400: a token made at 6400 still counts and one made at 6399
    // does not, the same border as in the clean-up.
    q.Bind(Sha256Hex(token), c.now - SocialTokenLifetimeSeconds);
    if (!q.Step()) throw BackendFault::InvalidFacebookToken("The access token is unknown or has expired");
    return q.Text(0);
}

// The result may refer into the request, so the request must outlive it. Null means that the
// client asked for no extra parts.
const Node& InfoRequest(const Node& r) {
    const Node& wanted = r["InfoRequestParameters"];
    if (!wanted.IsNull() && !wanted.IsMap())
        throw BackendFault::InvalidParams("InfoRequestParameters must be an object");
    return wanted;
}

// Declared ahead because LoginWithIdentity calls it before its definition.
Node SessionFor(CallContext& c, const std::string& player, bool created, const Node& wanted);

// A login by an identity of that kind: its account, or a new one when asked.
// A login for another title is refused, so that a wrong title id shows here
// as it would anywhere else.
Node LoginWithIdentity(CallContext& c, const Node& r, std::string_view kind, const std::string& key) {
    std::string title = RequireText(r, "TitleId", 64);
    // The comparison applies only when the content names a title; the field itself is required
    // either way.
    if (!c.content.TitleId().empty() && title != c.content.TitleId())
        throw BackendFault::InvalidTitleId("This back end serves no title " + title);
    bool create = OptionalBool(r, "CreateAccount", false);
    const Node& wanted = InfoRequest(r);
    std::string player = PlayerOfIdentity(c, kind, key);
    bool created = false;
    if (player.empty()) {
        if (!create) throw BackendFault::AccountNotFound("User not found");
        player = NewPlayer(c);
        // A plain insert is enough, as the lookup above found no owner. LinkIdentity would not fit
        // here: it works on c.playerId, which SessionFor sets later.
        c.db.Query("INSERT INTO identities (kind, key, player_id) VALUES (?1, ?2, ?3)")
            .Bind(kind, StoredIdentityKey(kind, key), player)
            .Run();
        created = true;
    }
    return SessionFor(c, player, created, wanted);
}

Node LoginWithCustomID(CallContext& c, const Node& r) {
    return LoginWithIdentity(c, r, "custom", RequireText(r, "CustomId", 100));
}

// A player whose data never changed has no row and gets 0; the first change makes it 1.
int64_t DataVersionOf(CallContext& c, std::string_view player) {
    auto q = c.db.Query("SELECT version FROM data_versions WHERE player_id = ?1");
    q.Bind(player);
    return q.Step() ? q.Int(0) : 0;
}

// Each change of a player's data counts the version up by one.
int64_t NextDataVersion(CallContext& c) {
    // One statement covers both cases: the first change inserts 1, and later ones hit the conflict
    // and add one, giving 2, 3 and so on.
    c.db.Query("INSERT INTO data_versions (player_id, version) VALUES (?1, 1) "
               "ON CONFLICT (player_id) DO UPDATE SET version = version + 1")
        .Bind(c.playerId)
        .Run();
    return DataVersionOf(c, c.playerId);
}

// A new session for the player, with the login answer's payload: the parts
// the request asks for, and no player profile yet for an account this very
// login made.
Node SessionFor(CallContext& c, const std::string& player, bool created, const Node& wanted) {
    // From here on the context acts for the player who has just logged in.
    c.playerId = player;
    // Read before the update below overwrites it, because LastLoginTime reports the login before
    // this one. The player must already exist, as the row is used without a test.
    int64_t previousLogin = FindPlayer(c, player)->lastLogin;
    c.db.Query("UPDATE players SET last_login = ?1 WHERE id = ?2").Bind(c.now, player).Run();
    c.db.Query("DELETE FROM sessions WHERE created < ?1").Bind(c.now - SessionLifetimeSeconds).Run();
    // The ticket begins with the player id, but PlayerOfTicket goes by the hash of the whole text,
    // so the prefix alone opens nothing. Only that hash is stored.
    std::string ticket = player + "-" + RandomHex(32);
    c.db.Query("INSERT INTO sessions (ticket_hash, player_id, created) VALUES (?1, ?2, ?3)")
        .Bind(Sha256Hex(ticket), player, c.now)
        .Run();

    // Read again after the update, so that LastLogin in the profile shows this login.
    PlayerRow row = *FindPlayer(c, player);
    // The payload always comes, with the data versions at least.
    Node payload = Node::MakeMap();
    // The flags are read only from a parameter object that is present; without one both parts are
    // left out.
    bool profile = !wanted.IsNull() && OptionalBool(wanted, "GetPlayerProfile", false);
    bool account = !wanted.IsNull() && OptionalBool(wanted, "GetUserAccountInfo", false);
    if (account) payload.Set("AccountInfo", AccountInfoOf(c, player, row));
    if (profile && !created) payload.Set("PlayerProfile", ProfileOf(player, row));
    int64_t version = DataVersionOf(c, player);
    payload.Set("UserDataVersion", version);
    payload.Set("UserReadOnlyDataVersion", 0);

    Node entity = Node::MakeMap();
    entity.Set("Id", player);
    entity.Set("Type", "title_player_account");
    Node token = Node::MakeMap();
    token.Set("EntityToken", RandomHex(32));
    token.Set("TokenExpiration", IsoTime(c.now + SessionLifetimeSeconds));
    token.Set("Entity", std::move(entity));

    Node data = Node::MakeMap();
    data.Set("PlayFabId", player);
    data.Set("SessionTicket", ticket);
    data.Set("NewlyCreated", created);
    // The login before this one; an account made now has none.
    if (!created) data.Set("LastLoginTime", IsoTime(previousLogin));
    data.Set("InfoResultPayload", std::move(payload));
    data.Set("EntityToken", std::move(token));
    return data;
}

// The account that the social identity is linked to.
Node LoginWithFacebook(CallContext& c, const Node& r) {
    // The token is exchanged for the social account id, and that id is the identity key. A later
    // token for the same social account therefore leads to the same player.
    return LoginWithIdentity(c, r, "social", SocialAccountOfToken(c, r));
}

Node LinkFacebookAccount(CallContext& c, const Node& r) {
    LinkIdentity(c, "social", SocialAccountOfToken(c, r), OptionalBool(r, "ForceLink", false));
    return Node::MakeMap();
}

// Only the identity row goes. The social account and its tokens stay, so the player can link it
// again.
Node UnlinkFacebookAccount(CallContext& c, const Node&) {
    auto linked = c.db.Query("SELECT key FROM identities WHERE kind = 'social' AND player_id = ?1");
    linked.Bind(c.playerId);
    if (!linked.Step()) throw BackendFault::AccountNotLinked("No social account is linked to this account");
    c.db.Query("DELETE FROM identities WHERE kind = 'social' AND player_id = ?1").Bind(c.playerId).Run();
    return Node::MakeMap();
}

Node LinkCustomID(CallContext& c, const Node& r) {
    LinkIdentity(c, "custom", RequireText(r, "CustomId", 100), OptionalBool(r, "ForceLink", false));
    return Node::MakeMap();
}

Node LinkAndroidDeviceID(CallContext& c, const Node& r) {
    // Called for the check alone: the model and system texts may be absent, but a malformed one is
    // refused. Neither is stored.
    OptionalText(r, "AndroidDevice", 200);
    OptionalText(r, "OS", 200);
    LinkIdentity(c, "android", RequireText(r, "AndroidDeviceId", 100), OptionalBool(r, "ForceLink", false));
    return Node::MakeMap();
}

Node LinkIOSDeviceID(CallContext& c, const Node& r) {
    OptionalText(r, "DeviceModel", 200);
    OptionalText(r, "OS", 200);
    // A kind of its own, so one account can hold an Android and an iOS identifier side by side.
    LinkIdentity(c, "ios", RequireText(r, "DeviceId", 100), OptionalBool(r, "ForceLink", false));
    return Node::MakeMap();
}

Node GetPlayerProfile(CallContext& c, const Node& r) {
    // Any player's profile can be read by id; without one the caller's own is returned.
    std::string id = OptionalText(r, "PlayFabId", 64).value_or(c.playerId);
    auto row = FindPlayer(c, id);
    if (!row) throw BackendFault::AccountNotFound("No player with that id");
    Node data = Node::MakeMap();
    data.Set("PlayerProfile", ProfileOf(id, *row));
    return data;
}

Node UpdateUserTitleDisplayName(CallContext& c, const Node& r) {
    // The 100 bytes leave room for 25 characters of four bytes each, so the byte limit cuts no
    // name that the character limit below would accept.
    std::string name = RequireText(r, "DisplayName", 100);
    size_t length = CodePoints(name);
    bool blank = name.find_first_not_of(" \t\r\n") == std::string::npos;
    // The bytes are taken as unsigned char: as signed values, those from 128 up would be negative
    // and pass for control characters.
    bool control = std::any_of(name.begin(), name.end(), [](unsigned char ch) { return ch < 32; });
    if (length < 3 || length > 25 || blank || control)
        throw BackendFault::InvalidDisplayName("A display name has 3 to 25 characters and no control characters");
    c.db.Query("UPDATE players SET display_name = ?1 WHERE id = ?2").Bind(name, c.playerId).Run();
    Node data = Node::MakeMap();
    data.Set("DisplayName", name);
    return data;
}

// User data

constexpr size_t MaxDataKeys = 10;
constexpr size_t MaxKeyBytes = 64;
constexpr size_t MaxValueBytes = 200 * 1024;

// An absent list comes back empty, and its meaning is up to the caller: the two readers of data
// take it as every key, while UpdateUserData takes it as nothing to remove. Duplicates are kept.
std::vector<std::string> KeyList(const Node& r, std::string_view name) {
    std::vector<std::string> keys;
    const Node* list = Member(r, name);
    if (!list) return keys;
    if (!list->IsList()) throw BackendFault::InvalidParams(std::string(name) + " must be a list of texts");
    for (const Node& k : list->Items()) {
        if (k.GetKind() != Node::Kind::String || k.AsString().empty() || k.AsString().size() > MaxKeyBytes)
            throw BackendFault::InvalidParams(std::string(name) + " holds a key that is no text of 1 to 64 bytes");
        keys.push_back(k.AsString());
    }
    return keys;
}

Node GetUserData(CallContext& c, const Node& r) {
    std::string owner = OptionalText(r, "PlayFabId", 64).value_or(c.playerId);
    // An unknown owner is refused rather than answered with an empty set, which would look like a
    // player without public data.
    if (owner != c.playerId && !FindPlayer(c, owner)) throw BackendFault::AccountNotFound("No player with that id");
    std::vector<std::string> keys = KeyList(r, "Keys");
    // Another player's data shows only where it is public.
    auto q = c.db.Query("SELECT key, value, permission, updated FROM user_data WHERE player_id = ?1 "
                        "AND (?2 = 1 OR permission = 'Public') ORDER BY key");
    // With 1 the first half of the condition holds for every row, so owners see all their data;
    // with 0 only rows marked Public remain.
    q.Bind(owner, owner == c.playerId ? 1 : 0);
    Node entries = Node::MakeMap();
    while (q.Step()) {
        std::string key = q.Text(0);
        // A key that was asked for but does not exist, or is hidden from the caller, is left out
        // without an error.
        if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        Node entry = Node::MakeMap();
        entry.Set("Value", q.Text(1));
        entry.Set("LastUpdated", IsoTime(q.Int(3)));
        entry.Set("Permission", q.Text(2));
        entries.Set(key, std::move(entry));
    }
    Node data = Node::MakeMap();
    data.Set("Data", std::move(entries));
    data.Set("DataVersion", DataVersionOf(c, owner));
    return data;
}

Node UpdateUserData(CallContext& c, const Node& r) {
    std::string permission = OptionalText(r, "Permission", 16).value_or("Private");
    if (permission != "Public" && permission != "Private")
        throw BackendFault::InvalidParams("Permission must be Public or Private");
    const Node* values = Member(r, "Data");
    if (values && !values->IsMap()) throw BackendFault::InvalidParams("Data must be an object of texts");
    std::vector<std::string> removed = KeyList(r, "KeysToRemove");
    // Both sources count together, before anything is written: 7 values and 4 removals make 11 and
    // are refused. A key named in both counts twice.
    if ((values ? values->Size() : 0) + removed.size() > MaxDataKeys)
        throw BackendFault::InvalidParams("At most 10 keys may change in one call");
    if (values) {
        for (const auto& [key, value] : values->Members()) {
            if (key.empty() || key.size() > MaxKeyBytes) throw BackendFault::InvalidParams("A key has 1 to 64 bytes");
            // A null value in Data asks for the key's removal. It was already counted above as a
            // member of Data.
            if (value.IsNull()) {
                removed.push_back(key);
                continue;
            }
            if (value.GetKind() != Node::Kind::String)
                throw BackendFault::InvalidParams("Value of " + key + " must be a text");
            if (value.AsString().size() > MaxValueBytes)
                throw BackendFault::InvalidParams("Value of " + key + " is longer than 200 KiB");
            // The permission of this call goes to each key it writes, existing ones included.
            // Writing a Public key again without naming a permission therefore makes it Private.
            c.db.Query("INSERT INTO user_data (player_id, key, value, permission, updated) VALUES (?1, ?2, ?3, ?4, ?5) "
                       "ON CONFLICT (player_id, key) DO UPDATE SET value = ?3, permission = ?4, updated = ?5")
                .Bind(c.playerId, key, value.AsString(), permission, c.now)
                .Run();
        }
    }
    // Removals run after the writes, so a key given both a value and a removal ends up deleted.
    // Removing a key that is not there changes nothing.
    for (const auto& key : removed)
        c.db.Query("DELETE FROM user_data WHERE player_id = ?1 AND key = ?2").Bind(c.playerId, key).Run();
    Node data = Node::MakeMap();
    // The version moves by one per call, however many keys were named, even if none was.
    data.Set("DataVersion", NextDataVersion(c));
    return data;
}

// Statistics and leaderboards. Statistics have one version, 0, and keep the
// last value posted; positions count from 0.

std::string StatisticName(const Node& r) {
    std::string name = RequireText(r, "StatisticName", 64);
    // The two refusals differ: a Version of 1 is well formed and gives StatisticNotFound, while -1
    // is out of range and gives InvalidParams.
    if (OptionalInt(r, "Version", 0, 0, INT32_MAX) != 0) throw BackendFault::StatisticNotFound("Only version 0 exists");
    return name;
}

Node UpdatePlayerStatistics(CallContext& c, const Node& r) {
    const Node* list = Member(r, "Statistics");
    if (!list || !list->IsList() || list->Size() == 0 || list->Size() > 20)
        throw BackendFault::InvalidParams("Statistics must be a list of 1 to 20 updates");
    for (const Node& update : list->Items()) {
        if (!update.IsMap()) throw BackendFault::InvalidParams("Each statistic update must be an object");
        std::string name = StatisticName(update);
        const Node* value = Member(update, "Value");
        // The Node's whole number can be wider than 32 bits, so the range is tested here:
        // 2147483647 passes and 2147483648 is refused.
        if (!value || value->GetKind() != Node::Kind::Int || value->AsInt() < INT32_MIN || value->AsInt() > INT32_MAX)
            throw BackendFault::InvalidParams("Value must be a 32-bit whole number");
        // A lower value replaces a higher one too. The time is renewed even when the value is the
        // same, which moves the player behind others with an equal value in Ranking.
        c.db.Query("INSERT INTO statistics (player_id, name, value, updated) VALUES (?1, ?2, ?3, ?4) "
                   "ON CONFLICT (player_id, name) DO UPDATE SET value = ?3, updated = ?4")
            .Bind(c.playerId, name, value->AsInt(), c.now)
            .Run();
    }
    return Node::MakeMap();
}

struct Ranked {
    std::string id;
    int64_t value;
    std::optional<std::string> displayName, avatarUrl;
};

// Sorts by value, then by the earlier post, then by id. Two players with 50, posted at times 100
// and 120, stand in that order. The id settles equal times, so the order does not shift between
// calls that fetch neighbouring pages.
std::vector<Ranked> Ranking(CallContext& c, const std::string& statistic) {
    auto q = c.db.Query("SELECT s.player_id, s.value, p.display_name, p.avatar_url FROM statistics s "
                        "JOIN players p ON p.id = s.player_id WHERE s.name = ?1 "
                        "ORDER BY s.value DESC, s.updated, s.player_id");
    q.Bind(statistic);
    std::vector<Ranked> rows;
    while (q.Step()) rows.push_back({q.Text(0), q.Int(1), q.MaybeText(2), q.MaybeText(3)});
    return rows;
}

Node Board(const std::vector<Ranked>& rows, size_t first, size_t count) {
    Node list = Node::MakeList();
    // Stops at whichever end comes first: from 20 with a count of 10, a ranking of 25 rows gives
    // rows 20 to 24. A start past the end gives an empty list. Position is the index in the rows
    // passed in, not in the page.
    for (size_t i = first; i < rows.size() && i < first + count; i++) {
        Node profile = Node::MakeMap();
        profile.Set("PlayerId", rows[i].id);
        if (rows[i].displayName) profile.Set("DisplayName", *rows[i].displayName);
        if (rows[i].avatarUrl) profile.Set("AvatarUrl", *rows[i].avatarUrl);
        Node row = Node::MakeMap();
        row.Set("PlayFabId", rows[i].id);
        if (rows[i].displayName) row.Set("DisplayName", *rows[i].displayName);
        row.Set("StatValue", rows[i].value);
        row.Set("Position", static_cast<int64_t>(i));
        row.Set("Profile", std::move(profile));
        list.Push(std::move(row));
    }
    Node data = Node::MakeMap();
    data.Set("Leaderboard", std::move(list));
    data.Set("Version", 0);
    return data;
}

Node GetLeaderboard(CallContext& c, const Node& r) {
    std::string name = StatisticName(r);
    auto first = OptionalInt(r, "StartPosition", 0, 0, 1000000);
    auto count = OptionalInt(r, "MaxResultsCount", 10, 1, 100);
    // The ranges checked above rule out negative numbers, so the casts to size_t keep the values.
    return Board(Ranking(c, name), static_cast<size_t>(first), static_cast<size_t>(count));
}

// The rows around the player, the player in the middle; a player who has
// posted nothing stands last with 0.
Node GetLeaderboardAroundPlayer(CallContext& c, const Node& r) {
    std::string name = StatisticName(r);
    auto count = static_cast<size_t>(OptionalInt(r, "MaxResultsCount", 10, 1, 100));
    std::string who = OptionalText(r, "PlayFabId", 64).value_or(c.playerId);
    auto rows = Ranking(c, name);
    auto at = std::find_if(rows.begin(), rows.end(), [&](const Ranked& row) { return row.id == who; });
    if (at == rows.end()) {
        auto player = FindPlayer(c, who);
        if (!player) throw BackendFault::AccountNotFound("No player with that id");
        // Added after the sorting, so the player comes last even when others have values below 0.
        // The row serves this answer only and is not stored.
        rows.push_back({who, 0, player->displayName, player->avatarUrl});
        at = rows.end() - 1;
    }
    size_t index = static_cast<size_t>(at - rows.begin());
    // Puts (count - 1) / 2 rows above the player. With a count of 10 that is 4, so index 20 starts
    // at 16 and shows 16 to 25. The comparison comes before the subtraction because size_t cannot
    // go below 0: index 3 starts at 0.
    size_t first = index > (count - 1) / 2 ? index - (count - 1) / 2 : 0;
    // Near the end the window slides up to stay full: with 22 rows, 16 + 10 is past the end, so it
    // starts at 12 and shows 12 to 21. With no more rows than the count it starts at 0.
    if (first + count > rows.size()) first = rows.size() > count ? rows.size() - count : 0;
    return Board(rows, first, count);
}

// No friends are kept, so the player's friends' board holds the player alone.
Node GetFriendLeaderboard(CallContext& c, const Node& r) {
    std::string name = StatisticName(r);
    // Checked so that a malformed count is refused here too; the value has no effect on a list of
    // one.
    OptionalInt(r, "MaxResultsCount", 10, 1, 100);
    auto rows = Ranking(c, name);
    std::vector<Ranked> own;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(own),
                 [&](const Ranked& row) { return row.id == c.playerId; });
    // The position counts within this list, so it is 0 whatever the player's overall rank. A
    // player who has posted nothing gets an empty board.
    return Board(own, 0, own.size());
}

// Title data: the values are JSON texts, as the settings sync reads them.
Node GetTitleData(CallContext& c, const Node& r) {
    std::vector<std::string> keys = KeyList(r, "Keys");
    Node values = Node::MakeMap();
    for (auto& [key, json] : c.content.TitleData()) {
        // Unknown keys are passed over without an error, and no keys at all means the whole title
        // data.
        if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) values.Set(key, json);
    }
    Node data = Node::MakeMap();
    data.Set("Data", std::move(values));
    return data;
}

Node ScriptError(const std::string& name, const std::string& message) {
    Node error = Node::MakeMap();
    error.Set("Error", name);
    error.Set("Message", message);
    error.Set("StackTrace", "");
    return error;
}

Node ExecuteCloudScript(CallContext& c, const Node& r) {
    std::string name = RequireText(r, "FunctionName", 100);
    std::string revision = OptionalText(r, "RevisionSelection", 16).value_or("Live");
    // The selection is checked but changes nothing: one table of functions serves all three, and
    // the answer gives revision 1.
    if (revision != "Live" && revision != "Latest" && revision != "Specific")
        throw BackendFault::InvalidParams("RevisionSelection must be Live, Latest or Specific");
    OptionalBool(r, "GeneratePlayStreamEvent", false);
    const Node& parameter = r["FunctionParameter"];

    // A steady clock, so that a change of the system time cannot distort the duration.
    auto started = std::chrono::steady_clock::now();
    Node data = Node::MakeMap();
    data.Set("FunctionName", name);
    data.Set("Revision", 1);
    const auto& table = ServerFunctions();
    auto function = table.find(name);
    if (function == table.end()) {
        // An unknown function is reported inside a normal answer rather than thrown: the call
        // itself worked, and the client finds the failure in Error.
        data.Set("Error", ScriptError("CloudScriptNotFound", "No function named " + name + " was found to execute"));
    } else {
        try {
            Node result;
            // The function has a savepoint of its own within the call, and what it throws is
            // caught here. A failing function thus ends as an Error entry in an answer that still
            // carries its name and timing.
            c.db.InSavepoint([&] { result = function->second(c, parameter); });
            // A function that returns nothing leaves FunctionResult out instead of sending a null.
            if (!result.IsNull()) data.Set("FunctionResult", std::move(result));
        } catch (const std::exception& e) { data.Set("Error", ScriptError("JavascriptException", e.what())); }
    }
    data.Set("Logs", Node::MakeList());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    data.Set("ExecutionTimeSeconds", seconds);
    // Server functions here run in the process and call out to nothing.
    data.Set("ProcessorTimeSeconds", seconds);
    data.Set("MemoryConsumedBytes", 0);
    data.Set("APIRequestsIssued", 0);
    data.Set("HttpRequestsIssued", 0);
    return data;
}

// The flag beside each handler is false for the two logins, which run before a player is known,
// and true for the calls that need one. The std::less<> comparator lets FindCall search with a
// string_view without building a string.
const std::map<std::string, CallEntry, std::less<>>& Calls() {
    static const std::map<std::string, CallEntry, std::less<>> calls = {
        {"LoginWithCustomID", {&LoginWithCustomID, false}},
        {"LoginWithFacebook", {&LoginWithFacebook, false}},
        {"LinkFacebookAccount", {&LinkFacebookAccount, true}},
        {"UnlinkFacebookAccount", {&UnlinkFacebookAccount, true}},
        {"LinkCustomID", {&LinkCustomID, true}},
        {"LinkAndroidDeviceID", {&LinkAndroidDeviceID, true}},
        {"LinkIOSDeviceID", {&LinkIOSDeviceID, true}},
        {"GetPlayerProfile", {&GetPlayerProfile, true}},
        {"UpdateUserTitleDisplayName", {&UpdateUserTitleDisplayName, true}},
        {"GetUserData", {&GetUserData, true}},
        {"UpdateUserData", {&UpdateUserData, true}},
        {"UpdatePlayerStatistics", {&UpdatePlayerStatistics, true}},
        {"GetLeaderboard", {&GetLeaderboard, true}},
        {"GetLeaderboardAroundPlayer", {&GetLeaderboardAroundPlayer, true}},
        {"GetFriendLeaderboard", {&GetFriendLeaderboard, true}},
        {"GetTitleData", {&GetTitleData, true}},
        {"ExecuteCloudScript", {&ExecuteCloudScript, true}},
    };
    return calls;
}

} // namespace

// Kept out of the table, so FindCall does not find the social sign-in by any name; a caller has to
// take it from here.
const CallEntry& SocialSignInCall() {
    static const CallEntry entry{&SocialSignIn, false};
    return entry;
}

// Gives null for an unknown name. The table is static and constant, so the pointer stays valid
// after the call.
const CallEntry* FindCall(std::string_view name) {
    auto it = Calls().find(name);
    return it == Calls().end() ? nullptr : &it->second;
}

// Gives an empty text when the ticket matches no live session. The age test uses the same border
// as the clean-up in SessionFor and is needed because old rows stay until the next login. The
// lookup does not extend a session, whose time runs from the login that made it.
std::string PlayerOfTicket(BackendDb& db, std::string_view ticket, int64_t now) {
    if (ticket.empty() || ticket.size() > 200) return {};
    auto q = db.Query("SELECT player_id FROM sessions WHERE ticket_hash = ?1 AND created >= ?2");
    q.Bind(Sha256Hex(ticket), now - SessionLifetimeSeconds);
    return q.Step() ? q.Text(0) : std::string();
}

} // namespace bm
