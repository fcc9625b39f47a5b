#include "net/download/DownloadAgent.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <span>

#include "core/base/GameFrameworkException.h"
#include "core/base/ObjectText.h"
#include "core/log/CLog.h"

namespace GameFramework {

namespace DownloadAgentDetail {
std::string FolderOf(const std::string& path) {
    const size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}
void RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Engine::FileIO::ThrowErrno("unlink", path, errno);
}
}  // namespace DownloadAgentDetail

DownloadAgent::DownloadAgent(IDownloadAgentHelper* helper) : helper_(helper) {
    if (!helper_) throw GameFrameworkException("Download agent helper is invalid.");
    if (auto* object = dynamic_cast<Engine::Object*>(helper_)) {
        helperIsObject_ = true;
        helperObject_ = Engine::Ref<Engine::Object>(object);
    }
}

DownloadAgent::~DownloadAgent() { Dispose(); }

IDownloadAgentHelper* DownloadAgent::LiveHelper() const {
    return !helperIsObject_ || helperObject_.alive() ? helper_ : nullptr;
}

std::string DownloadAgent::TempPath() const { return task_ ? task_->DownloadPath() + kTempSuffix : std::string(); }

void DownloadAgent::Initialize() {
    IDownloadAgentHelper* helper = LiveHelper();
    if (!helper) return;
    helper->AddDownloadAgentHelperUpdateBytes(
        DownloadAgentHelperUpdateBytesHandler(this, &DownloadAgent::OnDownloadAgentHelperUpdateBytes));
    helper->AddDownloadAgentHelperUpdateLength(
        DownloadAgentHelperUpdateLengthHandler(this, &DownloadAgent::OnDownloadAgentHelperUpdateLength));
    helper->AddDownloadAgentHelperComplete(
        DownloadAgentHelperCompleteHandler(this, &DownloadAgent::OnDownloadAgentHelperComplete));
    helper->AddDownloadAgentHelperError(
        DownloadAgentHelperErrorHandler(this, &DownloadAgent::OnDownloadAgentHelperError));
}

StartTaskStatus DownloadAgent::Start(std::shared_ptr<DownloadTask> task) {
    if (!task) throw GameFrameworkException("Task is invalid.");
    task_ = task;
    task_->SetStatus(DownloadTaskStatus::Doing);
    waitTime_ = 0;
    try {
        const std::string temp = TempPath();
        const std::string folder = DownloadAgentDetail::FolderOf(task_->DownloadPath());
        struct stat st {};
        // The folder must not be a link (checked before anything is written there).
        if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            throw GameFrameworkException("Download path is invalid.");
        DownloadAgentDetail::RemoveFile(temp);
        Engine::FileIO::MakeFolders(folder);
        file_ = Engine::FileIO::CreateForWrite(temp);
        filePath_ = temp;
        savedLength_ = 0;
        startLength_ = 0;
        downloadedLength_ = 0;
        waitFlushSize_ = 0;
        unflushed_.clear();
        unflushed_.reserve(static_cast<size_t>(std::clamp<int32_t>(task_->FlushSize(), 0, kMaxReserve)));
        DownloadAgentStart.Invoke(this);
        IDownloadAgentHelper* helper = LiveHelper();
        if (!helper) throw GameFrameworkException("Download agent helper is invalid.");
        helper->Download(task_->DownloadUri(), task_->UserData());
        return StartTaskStatus::CanResume;
    } catch (const std::exception& ex) {
        CLog::DownloadLog(std::string("exception=") + ex.what());
        if (task_ && task_->Status() == DownloadTaskStatus::Doing) Fail(false, ex.what());
        return StartTaskStatus::UnknownError;
    }
}

void DownloadAgent::Update(float, float realElapseSeconds) {
    if (!task_ || task_->Status() != DownloadTaskStatus::Doing) return;
    waitTime_ += realElapseSeconds;
    if (waitTime_ < task_->Timeout()) return;
    CLog::DownloadLog("任务超时了=" + ToText(waitTime_));
    Fail(false, kTimeoutError);
}

void DownloadAgent::OnDownloadAgentHelperUpdateBytes(Engine::Object*, const DownloadAgentHelperUpdateBytesEventArgs& e) {
    if (!task_ || task_->Status() != DownloadTaskStatus::Doing) return;
    try {
        if (!file_.valid()) throw GameFrameworkException("The download file is not open.");
        const uint8_t* bytes = e.GetBytes() + e.Offset();
        unflushed_.insert(unflushed_.end(), bytes, bytes + e.Length());
        savedLength_ += e.Length();
        waitFlushSize_ += e.Length();
        if (waitFlushSize_ >= task_->FlushSize()) {
            FlushToFile();
            waitFlushSize_ = 0;
        }
    } catch (const std::exception& ex) {
        Fail(false, ex.what());
    }
}

void DownloadAgent::OnDownloadAgentHelperUpdateLength(Engine::Object*, const DownloadAgentHelperUpdateLengthEventArgs& e) {
    if (!task_ || task_->Status() != DownloadTaskStatus::Doing) return;
    downloadedLength_ += e.DeltaLength();
    DownloadAgentUpdate.Invoke(this, e.DeltaLength());
}

void DownloadAgent::OnDownloadAgentHelperComplete(Engine::Object*, const DownloadAgentHelperCompleteEventArgs& e) {
    if (!task_ || task_->Status() != DownloadTaskStatus::Doing) return;
    waitTime_ = 0;
    downloadedLength_ = e.Length();
    const std::string path = task_->DownloadPath();
    const std::string temp = TempPath();
    if (static_cast<int64_t>(e.Length()) + startLength_ != savedLength_) {
        // What was saved is not what was received: neither file is kept.
        Fail(true, kLengthError);
        try {
            DownloadAgentDetail::RemoveFile(path);
        } catch (const std::exception& ex) {
            CLog::DownloadLog(std::string("exception=") + ex.what());
        }
        return;
    }
    try {
        if (IDownloadAgentHelper* helper = LiveHelper()) helper->Reset();
        if (!file_.valid()) throw GameFrameworkException("The download file is not open.");
        FlushToFile();
        Engine::FileIO::Fsync(file_.get(), filePath_);
        file_.Close(filePath_);
        filePath_.clear();
        Engine::FileIO::RenameDurably(temp, path);
    } catch (const std::exception& ex) {
        Fail(false, ex.what());
        return;
    }
    std::shared_ptr<DownloadTask> task = task_;
    task->SetStatus(DownloadTaskStatus::Done);
    DownloadAgentSuccess.Invoke(this, e.Length());
    task->SetDone(true);
}

void DownloadAgent::OnDownloadAgentHelperError(Engine::Object*, const DownloadAgentHelperErrorEventArgs& e) {
    if (!task_ || task_->Status() != DownloadTaskStatus::Doing) return;
    Fail(e.DeleteDownloading(), e.ErrorMessage());
}

void DownloadAgent::Fail(bool deleteDownloading, const std::string& message) {
    std::shared_ptr<DownloadTask> task = task_;
    if (IDownloadAgentHelper* helper = LiveHelper()) helper->Reset();
    CloseFile();
    if (deleteDownloading) {
        try {
            DownloadAgentDetail::RemoveFile(TempPath());
        } catch (const std::exception& ex) {
            CLog::DownloadLog(std::string("exception=") + ex.what());
        }
    }
    task->SetStatus(DownloadTaskStatus::Error);
    DownloadAgentFailure.Invoke(this, message);
    task->SetDone(true);
}

void DownloadAgent::FlushToFile() {
    // Emptied however the write ends: bytes that failed to go are not tried again.
    struct Emptied {
        std::vector<uint8_t>& bytes;
        ~Emptied() { bytes.clear(); }
    } emptied{unflushed_};
    Engine::FileIO::WriteAll(file_.get(), filePath_, unflushed_);
}

// Closing writes what is still held, as closing a stream does.
void DownloadAgent::CloseFile() {
    if (!file_.valid()) {
        std::vector<uint8_t>().swap(unflushed_);
        return;
    }
    try {
        FlushToFile();
    } catch (const std::exception& ex) {
        CLog::DownloadLog(std::string("exception=") + ex.what());
    }
    std::vector<uint8_t>().swap(unflushed_);
    try {
        file_.Close(filePath_);
    } catch (const std::exception& ex) {
        CLog::DownloadLog(std::string("exception=") + ex.what());
    }
    filePath_.clear();
}

void DownloadAgent::Reset() {
    if (IDownloadAgentHelper* helper = LiveHelper()) helper->Reset();
    CloseFile();
    task_.reset();
    waitFlushSize_ = 0;
    waitTime_ = 0;
    startLength_ = 0;
    downloadedLength_ = 0;
    savedLength_ = 0;
}

void DownloadAgent::Shutdown() {
    IDownloadAgentHelper* helper = LiveHelper();
    if (helper) {
        helper->RemoveDownloadAgentHelperUpdateBytes(
            DownloadAgentHelperUpdateBytesHandler(this, &DownloadAgent::OnDownloadAgentHelperUpdateBytes));
        helper->RemoveDownloadAgentHelperUpdateLength(
            DownloadAgentHelperUpdateLengthHandler(this, &DownloadAgent::OnDownloadAgentHelperUpdateLength));
        helper->RemoveDownloadAgentHelperComplete(
            DownloadAgentHelperCompleteHandler(this, &DownloadAgent::OnDownloadAgentHelperComplete));
        helper->RemoveDownloadAgentHelperError(
            DownloadAgentHelperErrorHandler(this, &DownloadAgent::OnDownloadAgentHelperError));
        helper->Shutdown();
    }
    Dispose();
}

void DownloadAgent::Dispose() {
    if (disposed_) return;
    CloseFile();
    disposed_ = true;
}

}  // namespace GameFramework
