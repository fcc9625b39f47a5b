/*
 * Holds the records passed to handlers at two levels. A helper raises the two AgentHelper types,
 * which know only the reply bytes or the error text; the manager then builds the start, success or
 * failure type, adding the task's identity for the caller's callback. Arguments are taken by value
 * and moved into the record, so a temporary is not copied on the way in.
 */
#pragma once
// The event arguments of the web request module. Each event gets a fresh record
// from its type's Create; the sender clears it as soon as the handlers have
// returned, so a handler copies whatever it keeps.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/registry/GameFrameworkEventArgs.h"

namespace GameFramework {

// The fields every request event carries: the task's serial id, address and the
// caller's object.
class WebRequestBaseEventArgs : public GameFrameworkEventArgs {
public:
    int32_t SerialId() const { return serialId_; }
    // This reference and those from the other getters point into the record, so their contents are
    // gone after Clear.
    const std::string& WebRequestUri() const { return webRequestUri_; }
    const std::any& UserData() const { return userData_; }
    void Clear() override {
        serialId_ = 0;
        webRequestUri_.clear();
        // Drops the record's hold on the caller's object; other copies of the any are unaffected.
        userData_.reset();
    }

protected:
    // Protected, so that the fields are filled by the derived types' Create functions and handlers
    // can only read them.
    void Set(int32_t serialId, std::string webRequestUri, std::any userData) {
        serialId_ = serialId;
        webRequestUri_ = std::move(webRequestUri);
        userData_ = std::move(userData);
    }

private:
    int32_t serialId_ = 0;
    std::string webRequestUri_;
    std::any userData_;
};

// Adds no data of its own, since nothing but the task's identity is known before the request is
// sent.
class WebRequestStartEventArgs : public WebRequestBaseEventArgs {
public:
    static std::unique_ptr<WebRequestStartEventArgs> Create(int32_t serialId, std::string webRequestUri, std::any userData) {
        auto e = std::make_unique<WebRequestStartEventArgs>();
        e->Set(serialId, std::move(webRequestUri), std::move(userData));
        return e;
    }
};

class WebRequestSuccessEventArgs : public WebRequestBaseEventArgs {
public:
    static std::unique_ptr<WebRequestSuccessEventArgs> Create(int32_t serialId, std::string webRequestUri,
                                                              std::vector<uint8_t> webResponseBytes, std::any userData) {
        auto e = std::make_unique<WebRequestSuccessEventArgs>();
        e->Set(serialId, std::move(webRequestUri), std::move(userData));
        // Moved after Set, but the order is free: each argument is moved from just once.
        e->bytes_ = std::move(webResponseBytes);
        return e;
    }
    const std::vector<uint8_t>& GetWebResponseBytes() const { return bytes_; }
    void Clear() override {
        // The base must be called explicitly, because this override replaces it; without the call
        // the id, address and user data would stay.
        WebRequestBaseEventArgs::Clear();
        bytes_.clear();
    }

private:
    std::vector<uint8_t> bytes_;
};

// Has the same shape as the success record, with a text in place of the bytes. The text is the
// engine's error or one of the agent's own constants, such as the one for a time-out.
class WebRequestFailureEventArgs : public WebRequestBaseEventArgs {
public:
    static std::unique_ptr<WebRequestFailureEventArgs> Create(int32_t serialId, std::string webRequestUri,
                                                              std::string errorMessage, std::any userData) {
        auto e = std::make_unique<WebRequestFailureEventArgs>();
        e->Set(serialId, std::move(webRequestUri), std::move(userData));
        e->errorMessage_ = std::move(errorMessage);
        return e;
    }
    const std::string& ErrorMessage() const { return errorMessage_; }
    void Clear() override {
        WebRequestBaseEventArgs::Clear();
        errorMessage_.clear();
    }

private:
    std::string errorMessage_;
};

// A request helper's reply.
class WebRequestAgentHelperCompleteEventArgs : public GameFrameworkEventArgs {
public:
    // Carries no serial id: a helper does not know its task, and the agent supplies that link.
    static std::unique_ptr<WebRequestAgentHelperCompleteEventArgs> Create(std::vector<uint8_t> webResponseBytes) {
        auto e = std::make_unique<WebRequestAgentHelperCompleteEventArgs>();
        e->bytes_ = std::move(webResponseBytes);
        return e;
    }
    const std::vector<uint8_t>& GetWebResponseBytes() const { return bytes_; }
    void Clear() override { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_;
};

// A request helper's failure.
class WebRequestAgentHelperErrorEventArgs : public GameFrameworkEventArgs {
public:
    static std::unique_ptr<WebRequestAgentHelperErrorEventArgs> Create(std::string errorMessage) {
        auto e = std::make_unique<WebRequestAgentHelperErrorEventArgs>();
        e->errorMessage_ = std::move(errorMessage);
        return e;
    }
    const std::string& ErrorMessage() const { return errorMessage_; }
    // The agent passes this text on by reference, so it must be cleared only after the agent's own
    // event has returned.
    void Clear() override { errorMessage_.clear(); }

private:
    std::string errorMessage_;
};

}  // namespace GameFramework
