#pragma once
// The single entry point for sound: the audio table (one row per sound id), the
// paths of the rows that play through the phone's native effect pool, the registry
// of composite nodes under the object "AudioRoot", the listener and the two volume
// settings. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/config/ConfigDictionary.h"
#include "media/audio/AudioData.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"

namespace GameFramework {

class AudioCompositeBase;

class AudioManager {
public:
    using RowPtr = std::shared_ptr<const AudioData>;

    static AudioManager& Instance();

    // Builds the table from the rows (runs once until Destroy or ClearNode); a
    // repeated id keeps its first row with an error line.
    void InitAudioManager(const std::vector<AudioData>& rows);
    // Reads the table "AudioConfig" of the config bundle, then as above.
    void InitAudioManager();

    RowPtr GetAudioData(int id) const;
    // The row's path for the native effect pool; empty when it has none.
    std::string GetAndroidAudioID(int id) const;
    // Seconds of a once-audio file; 0 with a line when unknown.
    float GetOnceAudioDuration(const std::string& path) const;

    // A new registered node with an unused id from 1 to 9,999, its object under the
    // parent (the audio root when none); null for another type or a full registry.
    std::shared_ptr<AudioCompositeBase> CreateNode(AudioCompositeType type, Engine::GameObject* parent = nullptr);
    void DestroyNode(int nodeId);
    void ClearNode();

    void SetMusicGameVolume(VoiceType type, float volume);
    void SetGameVolume(float volume);
    void MoveAudioListen(AudioMode mode);
    void Destroy();

    bool IsInit() const { return isInit_; }
    // Views (tests).
    const std::string& preloadList() const { return preloadList_; }
    const std::map<int, std::shared_ptr<AudioCompositeBase>>& nodes() const { return nodes_; }
    Engine::GameObject* audioRoot() const { return audioRoot_.get(); }
    Engine::AudioListener* listener() const { return listener_.get(); }
    size_t rowCount() const { return table_ ? table_->size() : 0; }

    // A fresh manager (tests; the engine reset has destroyed its objects).
    static void ResetForTests();

private:
    void AddRows(std::vector<AudioData> rows);
    void ReadOnceLengths();
    void BuildOnceAudioPaths();
    void MakeRoot();

    Engine::Ref<Engine::AudioListener> listener_;
    Engine::Ref<Engine::GameObject> audioRoot_;
    std::map<int, std::shared_ptr<AudioCompositeBase>> nodes_;
    // The keys of nodes_, sorted: the ids a new node must not take.
    std::vector<int> nodeIds_;
    std::unique_ptr<ConfigDictionary<int32_t, RowPtr>> table_;
    ConfigDictionary<std::string, float> onceLengths_;
    std::map<int, std::string> nativePaths_;
    bool isUseOnceAudio_ = false;
    bool isInit_ = false;
    std::string preloadList_;
};

}  // namespace GameFramework
