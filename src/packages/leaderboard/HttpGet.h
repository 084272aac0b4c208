#pragma once
// One HTTP GET on libcurl (loaded on first use: see HttpGet.cpp), made on the calling thread (the leaderboard client calls it from a
// worker, never from the frame). Bounded in every way the network could hold the game up or
// flood it: a connect timeout and a total timeout, a cap on the reply's size (a bigger reply is
// an error, counted as it arrives, whatever the server announces), only http and https (also
// for redirects, at most 3), and a cancel flag checked while it waits.
#include <atomic>
#include <string>

namespace citydrive {

struct HttpGetRequest {
    std::string url;
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
    std::size_t maxBytes = 256 * 1024;
};

struct HttpGetResult {
    bool ok = false;   // a 2xx reply, read whole
    long status = 0;   // the HTTP status, 0 when none came
    std::string body;  // the reply (empty unless ok)
    std::string error; // why not ok: "timed out", "status 500", "reply larger than 262144 bytes", ...
};

// Call once on the main thread before any worker uses HttpGet (loads libcurl and does its
// global set-up). Without libcurl every httpGet fails with "no HTTP client (...)".
void httpGlobalInit();

// `cancel` (may be null) ends the transfer soon after it turns true.
HttpGetResult httpGet(const HttpGetRequest& request, const std::atomic<bool>* cancel = nullptr);

// The address without its path, query or credentials, for log lines ("https://host:8443"):
// a service's key may ride in the query, and a log is no place for it.
std::string addressForLog(const std::string& url);

} // namespace citydrive
