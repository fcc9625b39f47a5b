#pragma once
// Base of every player data model. A model owns one record of game data, turns it
// into text in OnSave and hands the text to SaveLocalData, which writes the
// model's enciphered file only when the text changed since the last written save
// and, in server mode, queues it for upload and raises its cloud-save version.
#include <cstdint>
#include <string>

namespace GameFramework {

class DataManagerBase {
public:
    DataManagerBase() = default;
    virtual ~DataManagerBase() = default;
    DataManagerBase(const DataManagerBase&) = delete;
    DataManagerBase& operator=(const DataManagerBase&) = delete;

    // A save writes the model file.
    bool IsSaveLocal = true;
    // Takes part in server synchronisation; set from the class's registration.
    bool AutoSyn = true;
    // MD5 of the text of the last save that reached the disk.
    std::string lastSaveMd5;

    // The class's own name without namespace: the key of the model's file, of its
    // upload entry and of its version.
    virtual std::string DataKey() const;
    virtual void OnInit() = 0;
    // Builds the model's text and calls SaveLocalData with it.
    virtual void OnSave() = 0;
    virtual void OnRelease() = 0;
    virtual void SaveLocalData(const std::string& text);
    // The deciphered file text; "" when there is no file. An unreadable file is
    // moved aside as "<file>.bad" (FileManager::KeepUnreadable).
    virtual std::string ReadLocalData();
    // Loads the model's data: from the server in server mode when asked to, else
    // from the model file.
    virtual void UpdataData(bool fromServer);
    // The model takes its data from the text.
    virtual void UpdateDataCallBack(const std::string& text) { (void)text; }
    // For models that follow the server clock (milliseconds).
    virtual void SynServerTime(int64_t serverTimeMs) { (void)serverTimeMs; }

    // Writes the model file unless the account keeps no files (try-game and
    // only-login accounts). True when the file reached the disk.
    [[nodiscard]] bool WriteLocalFile(const std::string& text);
    // Server data: taken by the model, then written to the model file.
    void ApplyServerData(const std::string& text);
    void ReceiveServerTime(int64_t serverTimeMs) { SynServerTime(serverTimeMs); }

    // The model file path of this model; "" when the game has no data folder.
    std::string LocalFilePath() const;

protected:
    // For a model whose file deciphered but whose text it cannot take: moves the
    // file aside (FileManager::KeepUnreadable: "<file>.bad", ".bad.1", ...; never
    // replacing a kept copy) before the next save would overwrite it.
    void KeepUnreadableFile() const;
};

}  // namespace GameFramework
