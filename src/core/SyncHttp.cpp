// The HTTP transport of the sync client. The web build leaves the HTTP client out (DALAWA_HAVE_HTTP
// unset) and gets a transport that says so.
#include "core/SyncClient.h"

#if DALAWA_HAVE_HTTP
#include <httplib.h>
#endif

namespace dalawa {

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
        SyncReply reply;
        if (!r) {
            reply.error = "the school's sync service cannot be reached (" + httplib::to_string(r.error()) + ")";
            return reply;
        }
        if (r->status == 200) {
            reply.outcome = SyncReply::Outcome::Stored;
        } else if (r->status == 401 || r->status == 403) {
            reply.outcome = SyncReply::Outcome::Refused;
            reply.error = "the school's sync service refused this device: " + r->body.substr(0, 200);
        } else {
            reply.error = "the school's sync service answered " + std::to_string(r->status) + ": " + r->body.substr(0, 200);
        }
        return reply;
    }

private:
    httplib::Client client_;
    std::string key_;
};

}  // namespace

std::unique_ptr<SyncTransport> makeHttpSyncTransport(const SyncSettings& settings, std::string& error) {
    std::string why;
    const std::optional<std::string> address = normalizeSyncAddress(settings.address, why);
    if (!address) {
        error = why;
        return nullptr;
    }
    SyncSettings s = settings;
    s.address = *address;
    return std::make_unique<HttpSyncTransport>(s);
}

#else

std::unique_ptr<SyncTransport> makeHttpSyncTransport(const SyncSettings&, std::string& error) {
    error = "this build sends no journal rows (it has no HTTP client)";
    return nullptr;
}

#endif

}  // namespace dalawa
