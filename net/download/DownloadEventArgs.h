/*
 * Carries what a download reports, from the worker up to the manager's listeners. Each record
 * comes from a static Create that fills a default-built object and hands over sole ownership as a
 * unique_ptr. The manager's records share one base with the task's id, path, address, length and
 * user object; the worker's records stand alone. Where a worker record has a range to keep, Create
 * checks it and throws before the record is built. Every Clear returns the record to its default
 * member values.
 */
#pragma once
// The event arguments of the download module: the manager's four (start, update,
// success, failure) and the worker's four (bytes, length, complete, error). Each
// event gets a fresh record from its type's Create; the raiser clears it as soon as
// the handlers have returned, so a handler copies whatever it keeps.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/base/GameFrameworkException.h"
#include "core/registry/GameFrameworkEventArgs.h"

namespace GameFramework {

// Common part of the manager's events. Set is protected, so outside code cannot refill a record;
// values enter through the Create of a derived type and are read back through const accessors.
class DownloadBaseEventArgs : public GameFrameworkEventArgs {
public:
    int32_t SerialId() const { return serialId_; }
    const std::string& DownloadPath() const { return downloadPath_; }
    const std::string& DownloadUri() const { return downloadUri_; }
    int32_t CurrentLength() const { return currentLength_; }
    const std::any& UserData() const { return userData_; }
    void Clear() override {
        serialId_ = 0;
        downloadPath_.clear();
        downloadUri_.clear();
        currentLength_ = 0;
        // Resetting the any destroys the record's own copy of the caller's object, for example
        // giving up its share of a shared_ptr.
        userData_.reset();
    }

protected:
    // The strings and the any arrive by value and are moved on, so a caller that passes
    // temporaries pays for no copy.
    void Set(int32_t serialId, std::string path, std::string uri, int32_t currentLength, std::any userData) {
        serialId_ = serialId;
        downloadPath_ = std::move(path);
        downloadUri_ = std::move(uri);
        currentLength_ = currentLength;
        userData_ = std::move(userData);
    }

private:
    int32_t serialId_ = 0;
    std::string downloadPath_;
    std::string downloadUri_;
    int32_t currentLength_ = 0;
    std::any userData_;
};

// Gives start, update and success one Create that still returns the concrete type. Self must
// derive from this template: that is what lets Create reach the protected Set through a Self
// pointer.
template <class Self>
class DownloadLengthEventArgs : public DownloadBaseEventArgs {
public:
    static std::unique_ptr<Self> Create(int32_t serialId, std::string path, std::string uri, int32_t currentLength,
                                        std::any userData) {
        auto e = std::make_unique<Self>();
        e->Set(serialId, std::move(path), std::move(uri), currentLength, std::move(userData));
        return e;
    }
};

class DownloadStartEventArgs : public DownloadLengthEventArgs<DownloadStartEventArgs> {};
class DownloadUpdateEventArgs : public DownloadLengthEventArgs<DownloadUpdateEventArgs> {};
class DownloadSuccessEventArgs : public DownloadLengthEventArgs<DownloadSuccessEventArgs> {};

class DownloadFailureEventArgs : public DownloadBaseEventArgs {
public:
    static std::unique_ptr<DownloadFailureEventArgs> Create(int32_t serialId, std::string path, std::string uri,
                                                            std::string errorMessage, std::any userData) {
        auto e = std::make_unique<DownloadFailureEventArgs>();
        // The length is fixed at 0, so CurrentLength on a failure says nothing about how many
        // bytes had arrived.
        e->Set(serialId, std::move(path), std::move(uri), 0, std::move(userData));
        e->errorMessage_ = std::move(errorMessage);
        return e;
    }
    const std::string& ErrorMessage() const { return errorMessage_; }
    void Clear() override {
        // This override replaces the base Clear, so without this call the id, paths and user
        // object would stay set.
        DownloadBaseEventArgs::Clear();
        errorMessage_.clear();
    }

private:
    std::string errorMessage_;
};

// A piece of the body: valid only during the call (the bytes are the worker's buffer).
class DownloadAgentHelperUpdateBytesEventArgs : public GameFrameworkEventArgs {
public:
    static std::unique_ptr<DownloadAgentHelperUpdateBytesEventArgs> Create(const uint8_t* bytes, int32_t bytesLength,
                                                                           int32_t offset, int32_t length) {
        if (!bytes) throw GameFrameworkException("Create DownloadAgentHelperUpdateBytesEventArgs: Bytes is invalid.");
        // The offset must lie below bytesLength, so a bytesLength of 0 or less is refused here
        // too.
        if (offset < 0 || offset >= bytesLength)
            throw GameFrameworkException("Create DownloadAgentHelperUpdateBytesEventArgs: Offset is invalid.");
        // Subtracting the checked offset cannot overflow, whereas offset + length could. With
        // bytesLength 4096 and offset 4000, a length of 96 passes and 97 throws.
        if (length <= 0 || length > bytesLength - offset)
            throw GameFrameworkException("Create DownloadAgentHelperUpdateBytesEventArgs: Length is invalid.");
        auto e = std::make_unique<DownloadAgentHelperUpdateBytesEventArgs>();
        e->bytes_ = bytes;
        e->offset_ = offset;
        e->length_ = length;
        return e;
    }
    const uint8_t* GetBytes() const { return bytes_; }
    int32_t Offset() const { return offset_; }
    int32_t Length() const { return length_; }
    void Clear() override {
        bytes_ = nullptr;
        offset_ = 0;
        length_ = 0;
    }

private:
    const uint8_t* bytes_ = nullptr;
    int32_t offset_ = 0;
    int32_t length_ = 0;
};

class DownloadAgentHelperUpdateLengthEventArgs : public GameFrameworkEventArgs {
public:
    static std::unique_ptr<DownloadAgentHelperUpdateLengthEventArgs> Create(int32_t deltaLength) {
        // An increment of 0 is refused, so each event stands for progress.
        if (deltaLength <= 0)
            throw GameFrameworkException("Create DownloadAgentHelperUpdateLengthEventArgs: Delta length is invalid.");
        auto e = std::make_unique<DownloadAgentHelperUpdateLengthEventArgs>();
        e->deltaLength_ = deltaLength;
        return e;
    }
    int32_t DeltaLength() const { return deltaLength_; }
    void Clear() override { deltaLength_ = 0; }

private:
    int32_t deltaLength_ = 0;
};

class DownloadAgentHelperCompleteEventArgs : public GameFrameworkEventArgs {
public:
    static std::unique_ptr<DownloadAgentHelperCompleteEventArgs> Create(int32_t length) {
        // Unlike the increment, 0 is allowed here: an empty body still completes.
        if (length < 0) throw GameFrameworkException("DownloadAgentHelperCompleteEventArgs下载的长度是无效的");
        auto e = std::make_unique<DownloadAgentHelperCompleteEventArgs>();
        e->length_ = length;
        return e;
    }
    int32_t Length() const { return length_; }
    void Clear() override { length_ = 0; }

private:
    int32_t length_ = 0;
};

// The worker deletes nothing itself; the flag passes the wish to drop the temporary file on to the
// owner, next to the message.
class DownloadAgentHelperErrorEventArgs : public GameFrameworkEventArgs {
public:
    static std::unique_ptr<DownloadAgentHelperErrorEventArgs> Create(bool deleteDownloading, std::string errorMessage) {
        auto e = std::make_unique<DownloadAgentHelperErrorEventArgs>();
        e->deleteDownloading_ = deleteDownloading;
        e->errorMessage_ = std::move(errorMessage);
        return e;
    }
    bool DeleteDownloading() const { return deleteDownloading_; }
    const std::string& ErrorMessage() const { return errorMessage_; }
    void Clear() override {
        deleteDownloading_ = false;
        errorMessage_.clear();
    }

private:
    bool deleteDownloading_ = false;
    std::string errorMessage_;
};

}  // namespace GameFramework
