#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/string.h"

// The upload of a player's level results to the statistics service: a batch of requests (one
// describing the saved game, then one per unsent level result of the current package, at most 21)
// downloaded one by one on a worker, whose outcome the main thread then records in the saved game.
// The worker reads the addresses and writes the results and the counters; the main thread touches
// the list only while no upload runs. docs/STATISTICS_SERVICE.md describes the requests.

struct StatsRequest {
    String url;
    String playerName;   // empty for the saved game's request
    String packageName;  // empty for the saved game's request
    uint32_t packageChecksum = 0;
    int32_t recordIndex = 0;
    uint32_t levelChecksum = 0;
    uint32_t result = 0;  // 1 once downloaded
};

extern Array<StatsRequest*> pendingStatsRequests;  // owned
extern std::atomic<uint32_t> statsSentCount, statsFailedCount, statsTotalCount;

// A batch is being uploaded.
bool IsStatsUploadRunning();

// Builds the batch and starts the worker; nothing with the cheat flag set or while one runs.
void SubmitOnlineStats();
// The worker's body: downloads the batch in order until it ends or stop is set; a failure of the
// network stops the rest of the batch, whose requests count as failed.
void StatsUploadThread(const std::atomic<bool>& stop);
// Records a finished batch in the current saved game, empties the list and saves the game.
void ApplyStatsUploadResults();
// Stops a running upload and records what was sent so far.
void AbortStatsUpload();
// Every way of quitting: stops the web's workers and drops the batch.
void PrepareToQuit();

// The menu's "resend results": every record of the current package counts as unsent again.
void ClearSubmittedResults();

// One numbered value of a level result: absorbed into the checksum, printed as "%u", scrambled
// and appended as "a<number>".
void AddStatParam(String& url, uint32_t& number, int32_t key, uint32_t value, uint32_t& checksum);
// The reversible scrambler of one value text; UnscrambleStatValue takes it back (as the service does).
String ScrambleStatValue(const char* text, uint32_t valueKey);
String UnscrambleStatValue(const char* text, uint32_t valueKey);
// The scrambler's key of parameter number of a request with this key.
uint32_t StatValueKey(int32_t requestKey, uint32_t number);
// The running checksum's step.
uint32_t AbsorbStatValue(uint32_t checksum, uint32_t value);
// A fresh request key, 1..30000.
int32_t MakeStatsRequestKey();
