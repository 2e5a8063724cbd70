/*
 * Turns the finished levels of the current saved game into web requests, sends them from a worker
 * thread and marks the accepted ones as submitted. SubmitOnlineStats first settles the batch
 * before, then fills the shared list and starts the worker, which runs StatsUploadThread and
 * leaves an outcome in each request. Nothing reports back by itself: a later call of
 * ApplyStatsUploadResults matches the outcomes to the level records and empties the list. The list
 * has no lock, so code outside the worker must make sure that the worker has ended before it
 * changes the list.
 */
#include "app/online_stats.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/tell_a_friend.h"
#include "app/usage_stats.h"
#include "app/web_requests.h"
#include "app/web_worker.h"
#include "engine/core/random.h"
#include "engine/system/web.h"
#include "game/base/game_state.h"
#include "game/base/saved_game.h"
#include "game/play/current_saved_game.h"
#include "game/world/object_links.h"

Array<StatsRequest*> pendingStatsRequests;
// Atomic because the worker raises the first two during an upload while other threads may read
// them; the total is set before the worker starts.
std::atomic<uint32_t> statsSentCount{0}, statsFailedCount{0}, statsTotalCount{0};

namespace {

// A batch holds the saved game's request and at most 20 level results.
constexpr int kMaxBatch = 21;
constexpr uint32_t kScrambleFirst = 0x21, kScrambleRange = 94;  // '!'..'~'

// Built on first use; every caller gets the same worker, so at most one batch is under way.
WebWorker& StatsWorker() {
    static WebWorker worker;
    return worker;
}

// The format must take a long long. The longest 64-bit number has 20 characters with its sign, so
// 24 bytes hold it.
void AddNumberParam(String& url, const char* key, const char* format, long long value) {
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    UrlAddParam(url, key, text);
}

// Takes ownership: the list deletes the request later, or it is deleted here when the list can't
// take it.
void AppendRequest(StatsRequest* request) {
    if (request == nullptr) return;  // the batch goes on without it
    if (!pendingStatsRequests.Add(request)) delete request;
}

// The list holds plain pointers, so the requests are deleted one by one before the array goes. The
// worker must have ended.
void DeleteRequests() {
    for (int i = 0; i < pendingStatsRequests.Count(); ++i) delete pendingStatsRequests[i];
    pendingStatsRequests.Free();
    pendingStatsRequests.SetGrowBy(16);
}

// Leaves playerName empty, by which ApplyStatsUploadResults knows that no level record belongs to
// this request.
void AddSubmitGameRequest(const SavedGame& game) {
    String url = GetStatsScriptAddress();
    url += "?Action=SubmitGame&Game=KW&StatsVersion=2";
    char time[40];  // room for any 16-bit field
    FormatStatsTime(game.created, time, sizeof time);
    UrlAddParam(url, "sp1", time);
    FormatStatsTime(game.lastPlayed, time, sizeof time);
    UrlAddParam(url, "sp2", time);
    UrlAddParam(url, "sp3", game.guid.c_str());
    // The count passes through a signed 32-bit integer, so 0xFFFFFFFF is sent as -1.
    AddNumberParam(url, "sp4", "%lld", static_cast<long long>(static_cast<int32_t>(game.levelStarts)));
    UrlAddParam(url, "sp5", "0");
    UrlAddParam(url, "sp6", gameState.savedGameName.c_str());
    AddNumberParam(url, "sp7", "%lld", MakeStatsRequestKey());
    UrlAddParam(url, "sp8", "ppc");
    auto* request = new (std::nothrow) StatsRequest;
    if (request != nullptr) request->url = url;
    AppendRequest(request);
}

// Sends one record as numbered, scrambled values, followed by the plain parameters needed to read
// them. The index counts from 0 here, but goes out as index + 1.
void AddSubmitStatsRequest(const SavedGame& game, const PackageProgress& entry, int32_t index) {
    const LevelRecord& r = entry.records[index];
    const int32_t key = MakeStatsRequestKey();
    uint32_t number = 0, checksum = 0;
    String url = GetStatsScriptAddress();
    url += "?Action=SubmitStats&Game=KW&StatsVersion=2";
    // The position in this list is the parameter's number: points is a0, difficulty a25. Inserting
    // or moving an entry renames those after it and changes the checksum, which depends on the
    // order.
    const uint32_t words[] = {r.points,
                              r.levelPoints,
                              r.timeTenths,
                              r.levelChecksum,
                              r.paddleHits,
                              r.wallHits,
                              r.bricksByBalls,
                              r.bricksByShots,
                              r.newBalls,
                              r.levelsWithNewBall,
                              r.mostBalls,
                              r.creatureEscapesLeft,
                              r.creatureEscapesRight,
                              r.zero137,
                              r.doublePoints,
                              r.redTankAtStart,
                              r.blueTankAtStart,
                              r.ammoAtStart[0],
                              r.ammoAtStart[1],
                              r.ammoAtStart[2],
                              r.consoleOpened,
                              static_cast<uint32_t>(index + 1),
                              entry.packageChecksum,
                              entry.completions,
                              0u,
                              r.difficulty};
    for (const uint32_t value : words) AddStatParam(url, number, key, value, checksum);
    // The record is packed: its arrays are copied out before they are walked, since a reference
    // into them may be misaligned.
    uint16_t events[sizeof r.events / sizeof(uint16_t)], itemsCaught[sizeof r.itemsCaught / sizeof(uint16_t)];
    std::memcpy(events, r.events, sizeof events);
    std::memcpy(itemsCaught, r.itemsCaught, sizeof itemsCaught);
    // The numbering runs on from the words above, so the first event is a26.
    for (const uint16_t value : events) AddStatParam(url, number, key, value, checksum);
    for (const uint16_t value : itemsCaught) AddStatParam(url, number, key, value, checksum);
    UrlAddParam(url, "sp4", game.guid.c_str());
    // The checksum and the number are final only after the last AddStatParam.
    AddNumberParam(url, "sp1", "%lld", checksum);
    // The number of the last value, not the count: after a0 to a29 the next free number is 30 and
    // 29 is sent.
    AddNumberParam(url, "sp2", "%lld", static_cast<long long>(number) - 1);
    AddNumberParam(url, "sp3", "%lld", key);
    UrlAddParam(url, "sp5", "3.1");
    auto* request = new (std::nothrow) StatsRequest;
    // Copies what identifies the record, since the player or the package may have changed by the
    // time the result is applied.
    if (request != nullptr) {
        request->url = url;
        request->playerName = gameState.savedGameName;
        request->packageName = entry.name;
        request->packageChecksum = entry.packageChecksum;
        request->recordIndex = index;
        request->levelChecksum = r.levelChecksum;
    }
    AppendRequest(request);
}

}  // namespace

bool IsStatsUploadRunning() { return StatsWorker().IsRunning(); }

int32_t MakeStatsRequestKey() { return 1 + Random() % 30000; }

// Differs per parameter, so equal values in one request get different shifts: request key 100 and
// number 2 give 700 + 26 = 726.
uint32_t StatValueKey(int32_t requestKey, uint32_t number) {
    return static_cast<uint32_t>(requestKey) * 7u + number * 13u;
}

// Wraps modulo 2^32. The order counts: from 0, absorbing 1 then 2 gives 33, but 2 then 1 gives 63.
uint32_t AbsorbStatValue(uint32_t checksum, uint32_t value) { return checksum * 31u + value; }

namespace {

// Every character of '!'..'~' moves forward (or back) within that range by a shift that grows
// with its position; other characters stay.
String ShiftStatValue(const char* text, uint32_t valueKey, bool forward) {
    String out;
    if (text == nullptr) return out;
    for (uint32_t i = 0; text[i] != 0; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A character outside the range still uses up a position, so both directions compute the
        // same shifts.
        if (c < kScrambleFirst || c >= kScrambleFirst + kScrambleRange) {
            out += static_cast<char>(c);
            continue;
        }
        const uint32_t shift = (valueKey + 5u * i) % kScrambleRange;
        const uint32_t offset = c - kScrambleFirst;
        // Key 726 gives the first character a shift of 68: '5' has offset 20, moves to 88 and
        // becomes 'y'. Going back, the range is added before the shift is taken off, because the
        // unsigned difference 20 - 90 would wrap to a wrong remainder.
        const uint32_t moved =
            forward ? (offset + shift) % kScrambleRange : (offset + kScrambleRange - shift) % kScrambleRange;
        out += static_cast<char>(kScrambleFirst + moved);
    }
    return out;
}

}  // namespace

String ScrambleStatValue(const char* text, uint32_t valueKey) { return ShiftStatValue(text, valueKey, true); }
String UnscrambleStatValue(const char* text, uint32_t valueKey) { return ShiftStatValue(text, valueKey, false); }

// The checksum takes the plain value, before scrambling. Both number and checksum are carried from
// call to call by the caller.
void AddStatParam(String& url, uint32_t& number, int32_t key, uint32_t value, uint32_t& checksum) {
    checksum = AbsorbStatValue(checksum, value);
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    char name[16];
    std::snprintf(name, sizeof name, "a%u", number);
    UrlAddParam(url, name, ScrambleStatValue(text, StatValueKey(key, number)).c_str());
    number += 1;
}

void SubmitOnlineStats() {
    if (gameState.cheatUsed == 1 || IsStatsUploadRunning()) return;
    UpdateLevelChecksums();
    // Must come before the new requests are added, because it empties the list; records it marks
    // as submitted are then passed over below.
    ApplyStatsUploadResults();
    SavedGame* game = GetCurrentSavedGame();
    if (game == nullptr) return;

    AddSubmitGameRequest(*game);
    const PackageProgress* entry = GetCurrentPackageProgress();
    if (entry != nullptr) {
        // Only levels before the current one are sent, and never more than there are records.
        for (int32_t i = 0; i < entry->levelIndex && i < entry->records.Count(); ++i) {
            const LevelRecord& r = entry->records[i];
            if (r.submitted == 1 || r.paddleHits == 0) continue;
            // Results beyond the limit wait for a later call, which passes over those marked by
            // then.
            if (pendingStatsRequests.Count() >= kMaxBatch) break;
            AddSubmitStatsRequest(*game, *entry, i);
        }
    }

    statsSentCount = 0;
    statsFailedCount = 0;
    statsTotalCount = static_cast<uint32_t>(pendingStatsRequests.Count());
    // From here on the list belongs to the worker until it has ended.
    StatsWorker().Start(StatsUploadThread);
}

void StatsUploadThread(const std::atomic<bool>& stop) {
    statsSentCount = 0;
    statsFailedCount = 0;
    bool networkDown = false;
    for (int i = 0; i < pendingStatsRequests.Count(); ++i) {
        StatsRequest* request = pendingStatsRequests[i];
        if (request->url.IsEmpty()) continue;
        // After a stop the remaining requests are left uncounted; after a network failure they
        // count as failed without being tried. If the second of five fails that way, one is sent
        // and four have failed.
        if (networkDown || stop.load()) {
            request->result = 0;
            if (networkDown) statsFailedCount += 1;
            continue;
        }
        sys::DownloadLimits limits;
        std::string body;
        const sys::DownloadStatus status = sys::WebService().Download(request->url.c_str(), limits, &stop, &body);
        if (status == sys::DownloadStatus::Ok) {
            request->result = 1;
            statsSentCount += 1;
        } else {
            request->result = 0;
            statsFailedCount += 1;
            // Other failures concern this request alone, so the next one is still tried.
            if (sys::IsTransportFailure(status)) networkDown = true;
        }
    }
}

void ApplyStatsUploadResults() {
    if (IsStatsUploadRunning() || pendingStatsRequests.Count() == 0) return;
    StatsWorker().Reap();
    PackageProgress* entry = GetCurrentPackageProgress();
    if (entry != nullptr) {
        for (int i = 0; i < pendingStatsRequests.Count(); ++i) {
            const StatsRequest& request = *pendingStatsRequests[i];
            // The saved game's request drops out by its empty name, and so do results of another
            // player or package.
            if (request.playerName.IsEmpty() || request.playerName != gameState.savedGameName ||
                request.packageName != entry->name || request.packageChecksum != entry->packageChecksum ||
                request.recordIndex < 0 || request.recordIndex >= entry->records.Count())
                continue;
            LevelRecord& record = entry->records[request.recordIndex];
            // A result of 0 leaves the level unsent for the next batch. A changed checksum means
            // the record no longer describes the level that was sent, so its flag stays as it is.
            if (record.levelChecksum == request.levelChecksum) record.submitted = static_cast<uint8_t>(request.result);
        }
    }
    // The list is emptied even when nothing matched, or when there is no current package.
    DeleteRequests();
    SaveCurrentGame();
}

// Changes the records in memory only; nothing is saved or sent here.
void ClearSubmittedResults() {
    PackageProgress* entry = GetCurrentPackageProgress();
    if (entry == nullptr) return;
    for (int i = 0; i < entry->records.Count(); ++i) entry->records[i].submitted = 0;
}

void AbortStatsUpload() {
    if (!IsStatsUploadRunning()) return;
    // The worker has to end first, since ApplyStatsUploadResults returns at once while it runs.
    StatsWorker().Stop();
    ApplyStatsUploadResults();
}

// Unlike AbortStatsUpload, this records no results in the saved game.
void PrepareToQuit() {
    // The worker reads the requests: it ends before they go.
    StatsWorker().Stop();
    StopTellAFriend();
    DeleteRequests();
    RemoveAllObjectLinks();
}
