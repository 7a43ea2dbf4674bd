/*
 * Replaces the PlayfabApi singleton with a double that queues each call and lets the test settle
 * it by hand. Call stores the name, request and callback; Answer and Fail take an entry out and
 * run its callback before they return, so follow-up calls are already queued when they come back.
 * Declare it ahead of managers that use the API, so it is installed first and removed last.
 */
#pragma once
// A back end in memory: calls wait until the test answers them.
#include "services/playfab/PlayfabApi.h"

#include <deque>
#include <stdexcept>

namespace bm::test {

class FakePlayfab : public PlayfabApi {
public:
    struct Sent {
        std::string call;
        Node request;
        BackendClient::Callback done;
    };
    FakePlayfab() { PlayfabApi::Replace(this); }
    ~FakePlayfab() override { PlayfabApi::Replace(nullptr); }

    void Call(const std::string& call, Node request, BackendClient::Callback done) override {
        // The prefix test lets login calls through without a session; any other call throws at
        // once and is not queued.
        if (call.rfind("LoginWith", 0) != 0 && !loggedIn)
            throw std::logic_error("Must be logged in to call this method");
        sent.push_back({call, std::move(request), std::move(done)});
    }
    bool IsLoggedIn() const override { return loggedIn; }
    void ForgetCredentials() override { loggedIn = false; }
    void SetTitleId(const std::string& id) override { titleId = id; }

    /// Answers the oldest call with data, or the one at that place of those still open.
    Sent Answer(Node data, size_t index = 0) {
        Sent s = Take(index);
        // Set before delivery, so a callback may send further calls from inside the answer.
        if (s.call.rfind("LoginWith", 0) == 0) loggedIn = true;
        BackendAnswer a;
        a.data = std::move(data);
        Deliver(s, a);
        return s;
    }
    Sent Fail(int code, std::string name, std::string message = "failed") {
        Sent s = Take(0);
        BackendAnswer a;
        // Code 1123 puts 0 in the first field, others 400.
        a.error = BackendError{code == 1123 ? 0 : 400, code, std::move(name), std::move(message)};
        Deliver(s, a);
        return s;
    }
    static Node LoginData(const std::string& player = "P1", bool withPayload = true) {
        Node data = Node::MakeMap();
        data.Set("PlayFabId", player);
        data.Set("SessionTicket", "secret-ticket");
        data.Set("NewlyCreated", true);
        data.Set("EntityToken", Node::MakeMap());
        if (withPayload) {
            Node profile = Node::MakeMap();
            profile.Set("PlayerId", player);
            profile.Set("DisplayName", "Ann");
            Node payload = Node::MakeMap();
            payload.Set("PlayerProfile", profile);
            data.Set("InfoResultPayload", payload);
        }
        return data;
    }

    std::deque<Sent> sent;
    bool loggedIn = false;
    std::string titleId;

private:
    Sent Take(size_t index) {
        if (index >= sent.size()) throw std::runtime_error("no call to answer");
        // The entry leaves the queue before its callback runs, so calls made there append to a
        // settled queue.
        Sent s = std::move(sent[index]);
        sent.erase(sent.begin() + static_cast<std::ptrdiff_t>(index));
        return s;
    }
    void Deliver(const Sent& s, const BackendAnswer& a) { s.done(a); }
};

} // namespace bm::test
