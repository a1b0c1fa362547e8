// The HTTP transports of the sync client: a blocking client for the client's thread where the build
// has one (DALAWA_HAVE_HTTP), and the page's fetch() in the browser, which has no threads.
#include "core/SyncClient.h"

#if DALAWA_HAVE_HTTP
#include <httplib.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dalawa {

namespace {

// How the service's answer reads as a reply; status 0 or less: it never came (the reason in body).
[[maybe_unused]] SyncReply syncReplyOf(int status, const std::string& body) {
    SyncReply reply;
    if (status <= 0) {
        reply.error = "the school's sync service cannot be reached (" + body + ")";
    } else if (status == 200) {
        reply.outcome = SyncReply::Outcome::Stored;
    } else if (status == 401 || status == 403) {
        reply.outcome = SyncReply::Outcome::Refused;
        reply.error = "the school's sync service refused this device: " + body.substr(0, 200);
    } else {
        reply.error = "the school's sync service answered " + std::to_string(status) + ": " + body.substr(0, 200);
    }
    return reply;
}

// The settings with their address in its normal form, or nullopt with the reason.
[[maybe_unused]] std::optional<SyncSettings> withNormalAddress(const SyncSettings& settings, std::string& error) {
    const std::optional<std::string> address = normalizeSyncAddress(settings.address, error);
    if (!address) return std::nullopt;
    SyncSettings s = settings;
    s.address = *address;
    return s;
}

}  // namespace

#if DALAWA_HAVE_HTTP

namespace {

class HttpSyncTransport final : public SyncTransport {
public:
    explicit HttpSyncTransport(const SyncSettings& settings) : client_(settings.address), key_(settings.key) {
        // A school's network answers in well under these; a dead link costs one try, never a frame.
        client_.set_connection_timeout(3, 0);
        client_.set_read_timeout(15, 0);
        client_.set_write_timeout(15, 0);
        client_.set_keep_alive(true);
    }

    SyncReply send(const std::string& body) override {
        const httplib::Headers headers = {{"Authorization", "Bearer " + key_}};
        const httplib::Result r = client_.Post("/v1/rows", headers, body, "application/json");
        if (!r) return syncReplyOf(-1, httplib::to_string(r.error()));
        return syncReplyOf(r->status, r->body);
    }

    void cancel() override { client_.stop(); }

private:
    httplib::Client client_;
    std::string key_;
};

}  // namespace

std::unique_ptr<SyncTransport> makeHttpSyncTransport(const SyncSettings& settings, std::string& error) {
    const std::optional<SyncSettings> s = withNormalAddress(settings, error);
    return s ? std::make_unique<HttpSyncTransport>(*s) : nullptr;
}

#else

std::unique_ptr<SyncTransport> makeHttpSyncTransport(const SyncSettings&, std::string& error) {
    error = "this build sends no journal rows (it has no HTTP client)";
    return nullptr;
}

#endif


#ifdef __EMSCRIPTEN__

// One request at a time per id, kept on the page's side until its answer is taken. The service is
// on another origin than the page (the school's computer), so the request is a CORS one, which the
// service allows. A status of 0 means on its way; -1 that it failed (the reason as its text).
EM_JS(int, dalawa_sync_post, (const char* url, const char* key, const char* body, int timeoutMs), {
    const calls = Module.dalawaSyncCalls || (Module.dalawaSyncCalls = {next: 1});
    const id = calls.next++;
    const call = calls[id] = {status: 0, text: ''};
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    fetch(UTF8ToString(url), {
        method: 'POST', body: UTF8ToString(body), cache: 'no-store', signal: abort.signal,
        headers: {'Authorization': 'Bearer ' + UTF8ToString(key), 'Content-Type': 'application/json'}
    }).then((r) => r.text().then((t) => { call.text = t; call.status = r.status; }))
      .catch((e) => { call.text = String((e && e.message) || e || 'no answer'); call.status = -1; })
      .finally(() => clearTimeout(timer));
    return id;
});
EM_JS(int, dalawa_sync_status, (int id), {
    const call = Module.dalawaSyncCalls && Module.dalawaSyncCalls[id];
    return call ? call.status : -1;
});
// Copies the answer's text (at most size - 1 bytes) and forgets the request.
EM_JS(void, dalawa_sync_take, (int id, char* out, int size), {
    const call = Module.dalawaSyncCalls && Module.dalawaSyncCalls[id];
    stringToUTF8(call ? call.text : '', out, size);
    if (call) delete Module.dalawaSyncCalls[id];
});

namespace {

class FetchSyncTransport final : public PolledSyncTransport {
public:
    explicit FetchSyncTransport(const SyncSettings& settings) : url_(settings.address + "/v1/rows"), key_(settings.key) {}

    void begin(const std::string& body) override {
        call_ = dalawa_sync_post(url_.c_str(), key_.c_str(), body.c_str(), 20000);
    }

    std::optional<SyncReply> poll() override {
        if (call_ == 0) return syncReplyOf(-1, "nothing was sent");
        const int status = dalawa_sync_status(call_);
        if (status == 0) return std::nullopt;
        char text[256];
        dalawa_sync_take(call_, text, sizeof text);
        call_ = 0;
        return syncReplyOf(status, text);
    }

private:
    std::string url_;
    std::string key_;
    int call_ = 0;
};

}  // namespace

std::unique_ptr<PolledSyncTransport> makeFetchSyncTransport(const SyncSettings& settings, std::string& error) {
    const std::optional<SyncSettings> s = withNormalAddress(settings, error);
    return s ? std::make_unique<FetchSyncTransport>(*s) : nullptr;
}

#else

std::unique_ptr<PolledSyncTransport> makeFetchSyncTransport(const SyncSettings&, std::string& error) {
    error = "only the browser build sends through the page";
    return nullptr;
}

#endif

}  // namespace dalawa
