/*
 * Fetches one address with libcurl through function pointers that are looked up once per process.
 * httpGet sets up a fresh handle, runs the transfer to its end on the calling thread and turns the
 * outcome into a result. During the transfer libcurl calls onData and onProgress, which share one
 * Transfer on httpGet's stack: the first collects the body and enforces the size cap, the second
 * watches the cancel flag. Every function pointer may be used only while `missing` is empty.
 */
#include "packages/leaderboard/HttpGet.h"

#include <mutex>

#include <curl/curl.h>

#include "engine/RuntimeLibrary.h"

namespace citydrive {
namespace {

// libcurl is loaded the first time the leaderboard has an address to read, not linked: linked,
// it and the thirty libraries it brings (TLS, SSH, LDAP, Kerberos, ...) were mapped by every
// run of the game, a headless one and `--version` included, and doubled the time to start.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    std::string missing; // why it could not be loaded ("" when it was)
};

// The static is filled by the first caller while others wait, so threads may call this freely. A
// failed load is kept as well and not tried again.
const CurlLibrary& curlLibrary() {
    static const CurlLibrary loaded = [] {
        CurlLibrary c;
        const RuntimeLibrary library("libcurl.so.4");
        if (!library.loaded()) {
            c.missing = "no HTTP client (" + library.loadError() + ")";
            return c;
        }
        if (!library.find(c.globalInit, "curl_global_init") || !library.find(c.easyInit, "curl_easy_init") ||
            !library.find(c.setopt, "curl_easy_setopt") || !library.find(c.perform, "curl_easy_perform") ||
            !library.find(c.getinfo, "curl_easy_getinfo") || !library.find(c.cleanup, "curl_easy_cleanup") ||
            !library.find(c.strerror, "curl_easy_strerror"))
            c.missing = "no HTTP client (libcurl.so.4 lacks a function the game calls)";
        return c;
    }();
    return loaded;
}

// State of one transfer, reached by the callbacks through their user pointer; `cancel` is borrowed
// from the caller and may be null.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Checks before appending, so the body never grows past the cap: with 262000 bytes held and a cap
// of 262144, a block of 200 is refused whole.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    t.body.append(data, n);
    return n;
}

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which httpGet reports as
// "cancelled".
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<Transfer*>(user);
    return t.cancel && t.cancel->load() ? 1 : 0;
}

} // namespace

// Repeated calls do nothing, and without the library the set-up is skipped, leaving httpGet to
// report why.
void httpGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (const CurlLibrary& c = curlLibrary(); c.missing.empty()) c.globalInit(CURL_GLOBAL_DEFAULT);
    });
}

HttpGetResult httpGet(const HttpGetRequest& request, const std::atomic<bool>* cancel) {
    HttpGetResult result;
    const CurlLibrary& c = curlLibrary();
    if (!c.missing.empty()) {
        result.error = c.missing;
        return result;
    }
    CURL* curl = c.easyInit();
    if (!curl) {
        result.error = "no HTTP client";
        return result;
    }
    Transfer t;
    t.maxBytes = request.maxBytes;
    t.cancel = cancel;
    c.setopt(curl, CURLOPT_URL, request.url.c_str());
    // setopt is variadic and reads number options as long, so the L suffix is needed.
    c.setopt(curl, CURLOPT_NOSIGNAL, 1L); // timeouts without signals: safe on a worker thread
    c.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    c.setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    c.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    c.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    c.setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Lets libcurl refuse early when the server announces its length; onData covers replies that
    // announce none.
    c.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    c.setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    c.setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress is off by default, and without this line onProgress would not be called and
    // cancelling would have no effect.
    c.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    c.setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    c.setopt(curl, CURLOPT_XFERINFODATA, &t);
    c.setopt(curl, CURLOPT_USERAGENT, "citydrive/" CITYDRIVE_VERSION);
    const CURLcode code = c.perform(curl);
    // Must be read before cleanup, which frees the handle.
    c.getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    c.cleanup(curl);

    const std::string limit = std::to_string(request.maxBytes);
    // Tested first, because stopping from onData reaches here as a general write error that would
    // hide the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "reply larger than " + limit + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = "timed out";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "cancelled";
    } else if (code != CURLE_OK) {
        result.error = c.strerror(code);
    } else if (result.status < 200 || result.status > 299) {
        result.error = "status " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(t.body);
    }
    return result;
}

// Cuts at the first '/', '?' or '#' before looking for '@', so an '@' in the path doesn't count.
// The last '@' ends the credentials: "u:p@host:8443" becomes "host:8443".
std::string addressForLog(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return "(not a web address)";
    std::size_t hostStart = scheme + 3;
    const std::size_t end = url.find_first_of("/?#", hostStart);
    std::string host = url.substr(hostStart, end == std::string::npos ? std::string::npos : end - hostStart);
    if (const auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    return url.substr(0, hostStart) + host;
}

} // namespace citydrive
