// The wire contract of the local back end, held by the back end's own client
// library. The client is pointed at a fresh local back end and makes every
// call the game makes, with the game's request shapes; each answer is checked
// against the type declarations that ship with the client, field by field.
// A driven game run against a second back end then shows that the requests
// the game itself sends match the declared request types.
//
//   CONTRACT_MODULES  the folder the client was installed into (node_modules)
//   BRINDLE_BACKEND   the back end program
//   BRINDLE_DRIVE     the game's driver
//   BRINDLE_ASSETS    the game's assets
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { createRequire } from "node:module";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import http from "node:http";
import https from "node:https";
import { Declarations } from "./declarations.mjs";

const here = new URL(".", import.meta.url).pathname;
const modules = required("CONTRACT_MODULES");
const backendProgram = required("BRINDLE_BACKEND");
const driveProgram = required("BRINDLE_DRIVE");
const assets = required("BRINDLE_ASSETS");

function required(name) {
    const value = process.env[name];
    if (!value) throw new Error(`${name} is not set`);
    return value;
}

const packageDir = join(modules, "playfab-sdk");
if (!existsSync(join(packageDir, "package.json")))
    throw new Error(`the back end's client is not installed in ${modules}`);
const typings = join(packageDir, "Scripts", "typings", "PlayFab");
const declarations = new Declarations([join(typings, "PlayFabClient.d.ts"), join(typings, "PlayFab.d.ts")]);

// The client speaks TLS only; the local back end listens on plain HTTP on the
// loopback. Its requests are handed to the plain transport unchanged, and
// only for the loopback, so that nothing of this test can leave the machine.
https.request = (options, callback) => {
    if (options.hostname !== "127.0.0.1") throw new Error(`the test reaches only the loopback, not ${options.host}`);
    return http.request({ ...options, protocol: "http:" }, callback);
};
const load = createRequire(import.meta.url);
const PlayFab = load(join(packageDir, "Scripts", "PlayFab", "PlayFab.js"));
const Client = load(join(packageDir, "Scripts", "PlayFab", "PlayFabClient.js"));

// The game's title, as its settings name it.
const titleId = readFileSync(join(assets, "Configs", "Services", "PlayfabConfig.yaml"), "utf8").match(
    /^titleId:\s*'?([^'\s]+)'?\s*$/m,
)[1];

// The game asks every login for the profile and the account info, and for
// nothing else.
const gameInfoFlags = Object.fromEntries(
    [
        "GetCharacterInventories",
        "GetCharacterList",
        "GetPlayerProfile",
        "GetPlayerStatistics",
        "GetTitleData",
        "GetUserAccountInfo",
        "GetUserData",
        "GetUserInventory",
        "GetUserReadOnlyData",
        "GetUserVirtualCurrency",
    ].map((flag) => [flag, flag === "GetPlayerProfile" || flag === "GetUserAccountInfo"]),
);
const noInfoFlags = Object.fromEntries(Object.keys(gameInfoFlags).map((flag) => [flag, false]));

// ---- the back end ------------------------------------------------------------------

const scratch = mkdtempSync(join(tmpdir(), "brindlemoor-contract-"));
const running = [];

// A fresh back end on a free loopback port; its address and its request log.
async function startBackend(name) {
    const dir = join(scratch, name);
    const log = join(dir, "requests.jsonl");
    const child = spawn(backendProgram, ["--data-dir", dir, "--port", "0", "--log", log], {
        stdio: ["ignore", "pipe", "inherit"],
    });
    running.push(child);
    const address = await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error("the back end printed no address within 10 s")), 10000);
        child.once("exit", (code) => reject(new Error(`the back end ended at start with ${code}`)));
        createInterface({ input: child.stdout }).once("line", (line) => {
            clearTimeout(timer);
            resolve(line.trim());
        });
    });
    assert.match(address, /^http:\/\/127\.0\.0\.1:\d+$/);
    return { address, log };
}

let backend;

before(async () => {
    backend = await startBackend("calls");
    PlayFab.settings.titleId = titleId;
    PlayFab.settings.productionUrl = backend.address.replace(/^http:/, "https:");
});

after(() => {
    for (const child of running) child.kill();
    rmSync(scratch, { recursive: true, force: true });
});

// ---- calls through the client --------------------------------------------------------

// One call as `ticket`'s player ("" sends none): the client's error or its
// answer envelope. The client keeps one session, so each call names its own.
function send(name, request, ticket) {
    return new Promise((resolve) => {
        PlayFab._internalSettings.sessionTicket = ticket ?? null;
        Client[name](structuredClone(request), (error, result) => resolve({ error, result }));
    });
}

// A call that must succeed: its `data`, checked against the declared answer.
async function ok(name, request, ticket) {
    const { error, result } = await send(name, request, ticket);
    assert.equal(error, null, `${name} failed: ${JSON.stringify(error)}`);
    assert.equal(result.code, 200, `${name}: envelope code`);
    assert.equal(result.status, "OK", `${name}: envelope status`);
    assert.deepEqual(declarations.check(result.data, declarations.call(name).result), [], `${name}: answer`);
    return result.data;
}

// A call that must fail: its error, checked against the declared envelope.
async function refused(name, request, ticket, errorName) {
    const { error, result } = await send(name, request, ticket);
    assert.equal(result, null, `${name} should fail, answered ${JSON.stringify(result)}`);
    assertErrorEnvelope(error, `${name}`);
    if (errorName) assert.equal(error.error, errorName, `${name}: ${error.errorMessage}`);
    return error;
}

function assertErrorEnvelope(error, what) {
    assert.deepEqual(declarations.check(error, "IPlayFabError"), [], `${what}: error envelope`);
    assert.ok(error.code >= 400 && error.code < 600, `${what}: HTTP status ${error.code}`);
    assert.notEqual(error.error, "Connection error", `${what}: ${error.errorMessage}`);
    assert.ok(error.errorCode > 2 && error.error.length > 0, `${what}: a named error`);
    assert.equal(error.data, undefined, `${what}: an error carries no data`);
}

let players = 0;

// A new account logged in as the game does; its id, ticket and custom id.
async function newPlayer() {
    const customId = `contract-${process.pid}-${++players}`;
    const data = await ok("LoginWithCustomID", {
        CustomId: customId,
        TitleId: titleId,
        CreateAccount: true,
        InfoRequestParameters: gameInfoFlags,
    });
    assert.equal(data.NewlyCreated, true);
    assert.ok(data.PlayFabId, "the login answer names the player");
    return { id: data.PlayFabId, ticket: data.SessionTicket, customId, login: data };
}

// A server function run as the game runs it: its answer, checked against the
// declarations, and the script's own result.
async function run(player, functionName, parameter) {
    const request = { FunctionName: functionName, GeneratePlayStreamEvent: false, RevisionSelection: "Live" };
    if (parameter !== undefined) request.FunctionParameter = parameter;
    const data = await ok("ExecuteCloudScript", request, player.ticket);
    assert.equal(data.FunctionName, functionName);
    return data;
}

async function result(player, functionName, parameter) {
    const data = await run(player, functionName, parameter);
    assert.equal(data.Error, undefined, `${functionName}: ${JSON.stringify(data.Error)}`);
    assert.equal(typeof data.FunctionResult, "object", `${functionName} returned no object`);
    return data.FunctionResult;
}

async function titleRecord(player, key) {
    const data = await ok("GetTitleData", { Keys: [key] }, player.ticket);
    assert.equal(typeof data.Data[key], "string", `title data ${key}`);
    return JSON.parse(data.Data[key]);
}

const wallet = async (player) => (await result(player, "GetWallet", {})).rubyCredits;

// ---- the contract ----------------------------------------------------------------------

// Every check below leans on the reader: one that read the declarations
// wrongly would pass anything.
test("the declarations are read: departures are found, a conforming answer passes", () => {
    assert.deepEqual(declarations.call("LoginWithCustomID"), { request: "LoginWithCustomIDRequest", result: "LoginResult" });
    const account = { Created: "2027-01-05T09:00:00Z", PlayFabId: "A1", TitleInfo: { Created: "2027-01-05T09:00:00Z" } };
    const payload = { AccountInfo: account, UserDataVersion: 0, UserReadOnlyDataVersion: 0 };
    const login = { PlayFabId: "A1", SessionTicket: "t", NewlyCreated: true, InfoResultPayload: payload };
    assert.deepEqual(declarations.check(login, "LoginResult"), []);
    const cases = [
        [{ ...login, PlayerId: "A1" }, "LoginResult.PlayerId: LoginResult declares no such field"],
        [{ ...login, NewlyCreated: undefined }, "LoginResult.NewlyCreated: undefined is not a boolean"],
        [{ PlayFabId: "A1" }, "LoginResult.NewlyCreated: required by LoginResult, missing"],
        [{ ...login, PlayFabId: 7 }, "LoginResult.PlayFabId: 7 is not a string"],
        [{ ...login, InfoResultPayload: { ...payload, UserDataVersion: "0" } }, 'LoginResult.InfoResultPayload.UserDataVersion: "0" is not a number'],
        [{ ...login, InfoResultPayload: { ...payload, TitleData: { a: 1 } } }, "LoginResult.InfoResultPayload.TitleData.a: 1 is none of string | null"],
    ];
    for (const [value, problem] of cases) assert.deepEqual(declarations.check(value, "LoginResult"), [problem]);
    assert.deepEqual(declarations.check({ Data: { save_data: { Value: "x" } }, DataVersion: 0 }, "GetUserDataResult"), [
        "GetUserDataResult.Data.save_data.LastUpdated: required by UserDataRecord, missing",
    ]);
    assert.deepEqual(declarations.check({ Leaderboard: [{ Position: 0 }], Version: 0 }, "GetLeaderboardResult"), [
        "GetLeaderboardResult.Leaderboard[0].StatValue: required by PlayerLeaderboardEntry, missing",
    ]);
});

describe("logins", () => {
    test("a new account, then the same account again", async () => {
        const player = await newPlayer();
        const first = player.login;
        assert.equal(first.InfoResultPayload.AccountInfo.PlayFabId, player.id);
        assert.equal(first.InfoResultPayload.PlayerProfile, undefined, "a new account has no profile yet");

        // The answer gives the previous login's time, to the second.
        await new Promise((resolve) => setTimeout(resolve, 1100));
        const secondLogin = Date.now();
        const again = await ok("LoginWithCustomID", {
            CustomId: player.customId,
            TitleId: titleId,
            CreateAccount: true,
            InfoRequestParameters: gameInfoFlags,
        });
        assert.equal(again.NewlyCreated, false);
        assert.equal(again.PlayFabId, player.id);
        assert.notEqual(again.SessionTicket, player.ticket);
        assert.equal(again.InfoResultPayload.PlayerProfile.PlayerId, player.id);
        assert.equal(again.InfoResultPayload.AccountInfo.PlayFabId, player.id);
        const last = Date.parse(again.LastLoginTime);
        assert.ok(last <= secondLogin - 1000 && last >= secondLogin - 60000, `LastLoginTime ${again.LastLoginTime}`);
    });

    test("the answer carries only the info asked for", async () => {
        const player = await newPlayer();
        const login = (InfoRequestParameters) =>
            ok("LoginWithCustomID", { CustomId: player.customId, TitleId: titleId, InfoRequestParameters });
        const none = await login(noInfoFlags);
        assert.equal(none.PlayFabId, player.id);
        assert.equal(none.InfoResultPayload?.PlayerProfile, undefined);
        assert.equal(none.InfoResultPayload?.AccountInfo, undefined);

        const account = await login({ ...noInfoFlags, GetUserAccountInfo: true });
        assert.equal(account.InfoResultPayload.AccountInfo.PlayFabId, player.id);
        assert.equal(account.InfoResultPayload.PlayerProfile, undefined);

        const unasked = await ok("LoginWithCustomID", { CustomId: player.customId, TitleId: titleId });
        assert.equal(unasked.PlayFabId, player.id);
    });

    test("an unknown id, a wrong title and a missing id are refused", async () => {
        await refused(
            "LoginWithCustomID",
            { CustomId: `contract-nobody-${process.pid}`, TitleId: titleId, CreateAccount: false },
            undefined,
            "AccountNotFound",
        );
        // The client fills in the title from its settings.
        PlayFab.settings.titleId = `${titleId}X`;
        let wrongTitle = send("LoginWithCustomID", { CustomId: `contract-elsewhere-${process.pid}`, CreateAccount: true });
        PlayFab.settings.titleId = titleId;
        wrongTitle = await wrongTitle;
        assert.equal(wrongTitle.result, null, "a login for another title succeeded");
        assertErrorEnvelope(wrongTitle.error, "another title");
        assert.equal(wrongTitle.error.error, "InvalidTitleId");
        await refused("LoginWithCustomID", { CustomId: "", TitleId: titleId, CreateAccount: true }, undefined, "InvalidParams");
    });

    test("a social account: signed in, linked, logged in with, claimed once, unlinked", async () => {
        const owner = await newPlayer();
        const other = await newPlayer();
        const signIn = await fetch(`${backend.address}/Social/SignIn`, {
            method: "POST",
            headers: { "Content-Type": "application/json" },
            body: JSON.stringify({ DeviceId: `contract-device-${process.pid}` }),
        });
        assert.equal(signIn.status, 200);
        const social = (await signIn.json()).data;
        assert.ok(social.AccessToken && social.Id && social.Name, JSON.stringify(social));

        const facebookLogin = {
            AccessToken: social.AccessToken,
            TitleId: titleId,
            InfoRequestParameters: gameInfoFlags,
            CreateAccount: false,
        };
        await refused("LoginWithFacebook", facebookLogin, undefined, "AccountNotFound");
        await ok("LinkFacebookAccount", { AccessToken: social.AccessToken, ForceLink: false }, owner.ticket);
        const login = await ok("LoginWithFacebook", facebookLogin);
        assert.equal(login.PlayFabId, owner.id);
        assert.equal(login.InfoResultPayload.AccountInfo.FacebookInfo.FacebookId, social.Id);
        assert.equal(login.InfoResultPayload.AccountInfo.FacebookInfo.FullName, social.Name);

        await refused(
            "LinkFacebookAccount",
            { AccessToken: social.AccessToken, ForceLink: false },
            other.ticket,
            "LinkedIdentifierAlreadyClaimed",
        );
        await refused("LinkFacebookAccount", { AccessToken: "forged", ForceLink: false }, other.ticket);
        await ok("UnlinkFacebookAccount", {}, owner.ticket);
        await refused("UnlinkFacebookAccount", {}, owner.ticket, "AccountNotLinked");
        await refused("LoginWithFacebook", facebookLogin, undefined, "AccountNotFound");
    });

    test("the device and a second custom id link to the account", async () => {
        const player = await newPlayer();
        const device = `contract-phone-${process.pid}`;
        await ok("LinkAndroidDeviceID", { AndroidDevice: "Pixel", AndroidDeviceId: device, OS: "Android 14", ForceLink: false }, player.ticket);
        await ok("LinkIOSDeviceID", { DeviceId: device, DeviceModel: "iPhone", OS: "iOS 17", ForceLink: false }, player.ticket);
        const second = `${player.customId}-new`;
        await ok("LinkCustomID", { CustomId: second }, player.ticket);
        const login = await ok("LoginWithCustomID", { CustomId: second, TitleId: titleId, InfoRequestParameters: gameInfoFlags });
        assert.equal(login.PlayFabId, player.id);
        const intruder = await newPlayer();
        await refused("LinkCustomID", { CustomId: second }, intruder.ticket, "LinkedIdentifierAlreadyClaimed");
    });
});

describe("sessions", () => {
    test("a call without a ticket, with a forged one or a reworked real one is refused", async () => {
        const player = await newPlayer();
        const tickets = ["", "forged-ticket", `${player.id}-${"0".repeat(64)}`, player.ticket.slice(0, -1)];
        for (const ticket of tickets) {
            const error = await refused("GetUserData", { Keys: ["save_data"] }, ticket);
            assert.ok(["NotAuthenticated", "InvalidSessionTicket"].includes(error.error), `${ticket}: ${error.error}`);
            await refused("ExecuteCloudScript", { FunctionName: "GetWallet", FunctionParameter: {} }, ticket);
        }
    });
});

describe("title and user data", () => {
    test("title data by key", async () => {
        const player = await newPlayer();
        const data = await ok("GetTitleData", { Keys: ["ProgressTrackerConfig"] }, player.ticket);
        assert.deepEqual(Object.keys(data.Data), ["ProgressTrackerConfig"]);
        assert.ok(Array.isArray(JSON.parse(data.Data.ProgressTrackerConfig).quests));
        assert.deepEqual((await ok("GetTitleData", { Keys: ["NoSuchKey"] }, player.ticket)).Data ?? {}, {});
    });

    test("the cloud save is written, versioned and read back; others see only what is public", async () => {
        const a = await newPlayer();
        const b = await newPlayer();
        const save = (player, value, Permission = "Public") =>
            ok("UpdateUserData", { Data: { save_data: value }, Permission }, player.ticket);
        const first = await save(a, '{"coins":10}');
        const second = await save(a, '{"coins":20}');
        assert.ok(second.DataVersion > first.DataVersion, `DataVersion ${first.DataVersion} then ${second.DataVersion}`);
        await save(b, '{"coins":99}');
        await ok("UpdateUserData", { Data: { secret: "a's own" }, Permission: "Private" }, a.ticket);

        const own = await ok("GetUserData", { Keys: ["save_data"] }, a.ticket);
        assert.equal(own.Data.save_data.Value, '{"coins":20}');
        assert.equal(own.Data.save_data.Permission, "Public");
        assert.ok(own.DataVersion >= second.DataVersion);

        const seen = await ok("GetUserData", { PlayFabId: a.id }, b.ticket);
        assert.equal(seen.Data.save_data?.Value, '{"coins":20}', "another player's public data, by PlayFabId");
        assert.equal(seen.Data.secret, undefined, "another player's private data");
        assert.equal((await ok("GetUserData", { Keys: ["save_data"] }, b.ticket)).Data.save_data.Value, '{"coins":99}');

        await ok("UpdateUserData", { KeysToRemove: ["save_data"] }, b.ticket);
        assert.equal((await ok("GetUserData", { Keys: ["save_data"] }, a.ticket)).Data.save_data.Value, '{"coins":20}');
        assert.deepEqual((await ok("GetUserData", { Keys: ["save_data"] }, b.ticket)).Data ?? {}, {});
    });

    test("profiles by PlayFabId, and the display name", async () => {
        const a = await newPlayer();
        const b = await newPlayer();
        const named = await ok("UpdateUserTitleDisplayName", { DisplayName: "Robin Marsh" }, a.ticket);
        assert.equal(named.DisplayName, "Robin Marsh");
        const profile = await ok("GetPlayerProfile", { PlayFabId: a.id }, b.ticket);
        assert.equal(profile.PlayerProfile.PlayerId, a.id);
        assert.equal(profile.PlayerProfile.DisplayName, "Robin Marsh");
        assert.equal((await ok("GetPlayerProfile", {}, b.ticket)).PlayerProfile.PlayerId, b.id);
        await refused("GetPlayerProfile", { PlayFabId: "0000000000000000" }, b.ticket);
        for (const bad of ["ab", " ".repeat(5), "x".repeat(26), "tab\there"])
            await refused("UpdateUserTitleDisplayName", { DisplayName: bad }, a.ticket);
        assert.equal((await ok("GetPlayerProfile", { PlayFabId: a.id }, a.ticket)).PlayerProfile.DisplayName, "Robin Marsh");
    });

    test("bad input is refused in the error envelope", async () => {
        const player = await newPlayer();
        const cases = [
            ["UpdateUserData", { Data: { save_data: 5 } }],
            ["UpdateUserData", { Data: { save_data: "x" }, Permission: "Everyone" }],
            ["GetUserData", { Keys: "save_data" }],
            ["UpdatePlayerStatistics", { Statistics: [] }],
            ["UpdatePlayerStatistics", { Statistics: [{ StatisticName: "score", Value: 1.5 }] }],
            ["GetLeaderboard", { StatisticName: "score", StartPosition: -1, MaxResultsCount: 10 }],
            ["ExecuteCloudScript", { FunctionParameter: {} }],
        ];
        for (const [name, request] of cases) await refused(name, request, player.ticket, "InvalidParams");

        const raw = await fetch(`${backend.address}/Client/GetUserData`, {
            method: "POST",
            headers: { "Content-Type": "application/json", "X-Authorization": player.ticket },
            body: "{not json",
        });
        const error = await raw.json();
        assertErrorEnvelope(error, "a body that is not JSON");
        assert.equal(error.code, raw.status);
    });
});

describe("statistics and leaderboards", () => {
    test("scores rank on the boards, rows name players by PlayFabId, and no one posts for another", async () => {
        const statistic = `contract_score_${process.pid}`;
        const a = await newPlayer();
        const b = await newPlayer();
        await ok("UpdateUserTitleDisplayName", { DisplayName: "Ada Fenwick" }, a.ticket);
        const post = (player, Value) =>
            ok("UpdatePlayerStatistics", { Statistics: [{ StatisticName: statistic, Value }] }, player.ticket);
        await post(a, 500);
        await post(b, 900);

        const board = await ok(
            "GetLeaderboard",
            { StatisticName: statistic, MaxResultsCount: 100, StartPosition: 0, Version: 0 },
            a.ticket,
        );
        assert.deepEqual(
            board.Leaderboard.map((row) => [row.PlayFabId, row.StatValue, row.Position]),
            [
                [b.id, 900, 0],
                [a.id, 500, 1],
            ],
        );
        assert.equal(board.Leaderboard[1].DisplayName, "Ada Fenwick");

        // The game asks for its own row alone, and for its friends' board.
        const own = await ok("GetLeaderboardAroundPlayer", { StatisticName: statistic, MaxResultsCount: 1, Version: 0 }, a.ticket);
        assert.deepEqual(own.Leaderboard.map((row) => [row.PlayFabId, row.StatValue, row.Position]), [[a.id, 500, 1]]);
        const aroundOther = await ok(
            "GetLeaderboardAroundPlayer",
            { StatisticName: statistic, MaxResultsCount: 1, Version: 0, PlayFabId: b.id },
            a.ticket,
        );
        assert.deepEqual(aroundOther.Leaderboard.map((row) => row.PlayFabId), [b.id], "the row of the player asked for");
        const friends = await ok(
            "GetFriendLeaderboard",
            { StatisticName: statistic, MaxResultsCount: 100, StartPosition: 0, Version: 0, IncludeFacebookFriends: true },
            b.ticket,
        );
        assert.ok(friends.Leaderboard.some((row) => row.PlayFabId === b.id));
        assert.ok(!friends.Leaderboard.some((row) => row.PlayFabId === a.id), "a stranger on the friends' board");

        await post(b, 100);
        const after = await ok("GetLeaderboard", { StatisticName: statistic, MaxResultsCount: 100, StartPosition: 0 }, a.ticket);
        assert.deepEqual(after.Leaderboard.map((row) => [row.PlayFabId, row.StatValue]), [
            [a.id, 500],
            [b.id, 100],
        ]);
    });
});

describe("server functions", () => {
    test("every function the game runs answers in the declared form", async () => {
        const player = await newPlayer();
        const tracker = await titleRecord(player, "ProgressTrackerConfig");
        const lottery = await titleRecord(player, "LotteryConfig");
        const offers = (await titleRecord(player, "OfferWallConfig")).offers;
        const quest = { unlockTimestamp: 0, id: tracker.quests[0].id, rewardClaimed: false, progress: 0, completedTimesAmount: 0 };
        const achievement = { steps: [{ rewardClaimed: false, progress: 0 }], currentStep: 0, id: tracker.achievements[0].id };
        const numbers = Array.from({ length: lottery.dailyLottery.numbersToPickAmount }, (_, i) => i + 1);
        const offer = { offerId: offers[0].id, titleId: offers[0].titleId };
        const build = 1;
        // In the order a new player meets them, with the parameters the game sends.
        const calls = [
            ["GetWallet", {}],
            ["GetVersion", { bundleId: "com.brindlemoor.game" }],
            ["ReportInstallReferrer", { referrer: "organic", buildNumber: build }],
            ["GetProgressSummary", undefined],
            ["GetProgress", undefined],
            ["UploadProgress", { achievements: [achievement], quests: [quest], totalProgress: 12, md5: "", bundle: "com.brindlemoor.game", version: build }],
            ["ClaimQuestReward", { data: quest, version: build, bundle: "com.brindlemoor.game" }],
            ["ClaimAchievementReward", { data: achievement, version: build, bundle: "com.brindlemoor.game" }],
            ["GetInstantLotteries", undefined],
            ["EnrollInstantLottery", "fortune_wheel"],
            ["RollSlotMachine", { bet: 1 }],
            ["GetDailyLotteryData", undefined],
            ["RegisterDailyLottery", { id: 0, numbers }],
            ["ClaimDailyLotteryReward", undefined],
            ["GetOfferWalls", undefined],
            ["AcceptOffer", offer],
            ["ClaimOfferReward", offer],
            ["DeleteOffer", offer],
            ["CompleteOfferWallAction", undefined],
            ["SpendGlimmets", JSON.stringify({ amount: 1 })],
            ["ReportRewardedAdRequest", { requests: 1, timeout10Sec: 0, timeout20Sec: 0, timeout30Sec: 0, timeout60Sec: 0, buildNumber: build }],
            ["ReportRewardedAd", { userId: player.id, placement: "fortune_wheel", advertisementId: "contract", buildNumber: build }],
            ["ReportInterstitialAd", { userId: player.id, advertisementId: "contract", buildNumber: build }],
        ];
        for (const [name, parameter] of calls) await result(player, name, parameter);
        assert.equal(typeof (await wallet(player)), "number");
    });

    test("an unknown function is a script error inside a good answer", async () => {
        const player = await newPlayer();
        const data = await run(player, "NoSuchFunction", {});
        assert.equal(data.Error.Error, "CloudScriptNotFound");
        assert.equal(data.FunctionResult, undefined);
    });

    test("parallel claims of one reward pay once", async () => {
        const player = await newPlayer();
        const tracker = await titleRecord(player, "ProgressTrackerConfig");
        const config = tracker.quests[0];
        const quest = { unlockTimestamp: 0, id: config.id, rewardClaimed: false, progress: config.targetAmount, completedTimesAmount: 0 };
        const before = await wallet(player);
        const claims = await Promise.all(
            Array.from({ length: 8 }, () => result(player, "ClaimQuestReward", { data: quest, version: 1, bundle: "com.brindlemoor.game" })),
        );
        assert.equal(claims.filter((answer) => answer.code === 200).length, 1, JSON.stringify(claims.map((c) => c.code)));
        assert.equal(await wallet(player), before + config.reward);
    });

    test("one player's functions never touch another's balance or progress", async () => {
        const a = await newPlayer();
        const b = await newPlayer();
        const tracker = await titleRecord(a, "ProgressTrackerConfig");
        const config = tracker.quests[0];
        const quest = { unlockTimestamp: 0, id: config.id, rewardClaimed: false, progress: config.targetAmount, completedTimesAmount: 0 };
        const progress = { achievements: [], quests: [quest], totalProgress: 77, md5: "a", bundle: "com.brindlemoor.game", version: 1 };
        await result(a, "UploadProgress", progress);
        const before = [await wallet(a), await result(a, "GetProgressSummary")];

        await result(b, "UploadProgress", { ...progress, totalProgress: 5, md5: "b" });
        assert.equal((await result(b, "ClaimQuestReward", { data: quest, version: 1, bundle: "com.brindlemoor.game" })).code, 200);
        await result(b, "SpendGlimmets", JSON.stringify({ amount: 1 }));

        assert.deepEqual([await wallet(a), await result(a, "GetProgressSummary")], before);
        assert.equal((await result(a, "ClaimQuestReward", { data: quest, version: 1, bundle: "com.brindlemoor.game" })).code, 200);
    });
});

describe("the game's own requests", () => {
    test("a driven game run sends only requests of the declared forms", async () => {
        const game = await startBackend("game");
        const data = join(scratch, "game-data");
        const exit = await new Promise((resolve) => {
            const child = spawn(driveProgram, ["--data-dir", data, "--seed", "7", "--backend", game.address, join(here, "game.drive")], {
                stdio: ["ignore", "ignore", "pipe"],
            });
            running.push(child);
            let tail = "";
            child.stderr.on("data", (chunk) => (tail = (tail + chunk).slice(-4000)));
            child.on("exit", (code) => resolve({ code, tail }));
        });
        assert.equal(exit.code, 0, `the driven game failed:\n${exit.tail}`);

        const lines = readFileSync(game.log, "utf8").trim().split("\n").map((line) => JSON.parse(line));
        const calls = lines.filter((line) => line.path.startsWith("/Client/"));
        const seen = new Set();
        for (const { path, body, status } of calls) {
            const name = path.slice("/Client/".length);
            const label = body.FunctionName ? `${name} ${body.FunctionName}` : name;
            seen.add(label);
            assert.equal(status, 200, `${label} was answered ${status}`);
            assert.deepEqual(declarations.check(body, declarations.call(name).request), [], `${label}: request`);
            if (["ReportRewardedAd", "ReportInterstitialAd"].includes(body.FunctionName))
                assert.ok(body.FunctionParameter.userId, `${label} names no player`);
        }
        for (const expected of [
            "LoginWithCustomID",
            "GetTitleData",
            "ExecuteCloudScript GetWallet",
            "ExecuteCloudScript EnrollInstantLottery",
            "ExecuteCloudScript ReportRewardedAd",
            "ExecuteCloudScript UploadProgress",
        ])
            assert.ok(seen.has(expected), `the run never sent ${expected}; it sent ${[...seen].join(", ")}`);
    });
});
