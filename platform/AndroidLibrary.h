#pragma once
// The stand-in for the maker's Android library: the class
// "com.common.game.GameActHelper" with every static method of the call table
// (platform/AndroidCalls.def). It records every call (class, method, arguments in
// order, thread, frame), answers from a device profile with per-test overrides
// (otherwise false, 0, ""), and sends callbacks by name to a named scene object
// through the frame loop's message queue: scripted from tests, or from the profile's
// scenario. Calls are served on the main thread (the record has no lock).
//
// The sound-effect pool plays on the audio mixer (Audio.h): playEffect answers the
// ids 1, 2, 3 … in call order (from 1 again after a reset) and, when its path names
// a WAV or OGG file (inside the streaming assets, "assets/" in the app's data, or an
// absolute path) that decodes, plays it with its loop flag, pitch (0.5..2) and gain
// (0..1) times the pool's volume, recorded as source "effect <id>". stopEffect,
// pauseEffect, resumeEffect, their "All" forms, setEffectsVolume, unloadEffect and end
// act on those sounds. An override of a method answers instead of the pool.
//
// Device profile (JSON object, every member optional):
//   "gameName": text                       the game the scenario starts
//   "channel": {"name": text, "id": int}   getAppChannel, getAppChannelId
//   "versions": {"versionName", "installVersion", "previousVersion": text}
//   "locale": {"systemLanguage", "languageCode", "countryCode": int, "osCountryCode": text}
//   "switches": {method: bool}             answers of boolean methods
//   "onlineParameters": {key: text}        getOnlineConfigParams(ByAppVer) by key,
//                                          getAllOnlineConfigJsonParamsStatic, isOnlineParamReady
//   "answers": {method: value}             any method's answer (null answers a null text)
//   "scenario": [ {"frame": n | "after": method, "frames": n,
//                  "object": name (default "ZelSDKManager"), "method": name,
//                  "payload": text or JSON (serialised); "${gameName}" in a text
//                  stands for the profile's game name} ]
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AndroidBridge.h"
#include "platform/FileIO.h"

namespace Engine {

struct AndroidCallRecord {
    std::string_view className;
    const AndroidMethod* method = nullptr;
    std::vector<AndroidValue> args;
    int thread = 0;
    int64_t frame = 0;

    std::string_view methodName() const { return method->name; }
};

class AndroidLibrary {
public:
    static constexpr const char* kClassName = "com.common.game.GameActHelper";
    static constexpr const char* kSdkObject = "ZelSDKManager";
    // The running activity (the player class's "currentActivity"): its
    // "CheckAssetExist"(text) -> bool answers whether the packaged app holds the
    // streaming asset (the app's data as a ZIP file or as a folder).
    static constexpr const char* kActivityClass = "com.vantor.engine.VantorActivity";

    // Every method the library provides, in table order (one per overload).
    static const std::vector<AndroidMethod>& Methods();

    // Registers the class with the bridge (again after the bridge forgot it).
    static void Install();
    // Serves the same methods under another class name too.
    static void ServeClass(const std::string& className);

    // Replaces the device profile; false, with the reason, when the text is not a
    // JSON object (the profile stays as it was). Schedules the profile's scenario.
    static bool LoadProfile(std::string_view json, std::string* error = nullptr);
    // The same from a file; false when it cannot be read or parsed. A file larger
    // than maxBytes (the stored-file read bound) is refused before anything is
    // allocated for it (the reason: the read's "File too large" error).
    static bool LoadProfileFile(const std::string& path, std::string* error = nullptr,
                                uint64_t maxBytes = FileIO::DefaultMaxReadBytes);
    static const std::string& GameName();

    // Per-method overrides, for every overload of the method; the last one set wins.
    static void Answer(const std::string& method, AndroidValue value);
    // Answers one value per call, then falls back to the profile.
    static void AnswerSequence(const std::string& method, std::vector<AndroidValue> values);
    // Raises AndroidException with the message on each call.
    static void Fail(const std::string& method, const std::string& message);
    using Handler = std::function<AndroidValue(std::span<const AndroidValue> args)>;
    static void Handle(const std::string& method, Handler handler);
    static void ClearOverride(const std::string& method);

    // Sends a callback: method on the named object with one text, in the message
    // phase `frames` frames ahead (at least the next one).
    static void SendCallback(const std::string& object, const std::string& method, const std::string& payload,
                             int frames = 1);
    // After every call of `afterMethod`: sends the callback `frames` frames later.
    static void AfterCall(const std::string& afterMethod, const std::string& object, const std::string& method,
                          const std::string& payload, int frames = 1);

    static const std::vector<AndroidCallRecord>& Calls();
    // The recorded calls of one method (every overload), in order.
    static std::vector<const AndroidCallRecord*> CallsOf(std::string_view method);
    static void ClearCalls();

    // Empty record, no overrides or scripted callbacks, an empty profile, and the
    // bridge holding this class only (tests).
    static void ResetForTests();
};

}  // namespace Engine
