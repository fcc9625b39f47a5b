#pragma once
// The debugger's skin: an authored settings asset with the toggle colours and the
// console's colours; its runtime data (created on first use) holds the font the
// debugger's texts take, the engine's built-in "Arial.ttf" unless one was set.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Color.h"
#include "platform/Object.h"

namespace Engine {
class Font;
}

namespace GameFramework {

struct ConsoleWindowSkin {
    Engine::Color bgColor;
    Engine::Color textColor;
    Engine::Color textBgColor1;
    Engine::Color textBgColor2;
    Engine::Color textBgColorSelected;
    Engine::Color logIconColor;
    Engine::Color warningIconColor;
    Engine::Color errorIconColor;
};

struct SkinRuntimeData {
    std::shared_ptr<Engine::Font> font;
};

class DebuggerSystemSkinKalm : public Engine::Object {
public:
    static constexpr const char* kTypeName = "GameFramework.DebuggerSystemSkinKalm";
    static constexpr const char* kBuiltinFont = "Arial.ttf";

    std::string DefaultFontName;
    Engine::Color toggleOnColor;
    Engine::Color toggleOffColor;
    ConsoleWindowSkin consoleWindowSkin;

    virtual ~DebuggerSystemSkinKalm() = default;
    // Creates the runtime data when missing, gives it the built-in font when it has
    // none, then calls back with this skin.
    virtual void GetSkinRuntimeData(const std::function<void(DebuggerSystemSkinKalm&)>& callback);
    // Sets the runtime font (none: the built-in one); an error line before the full
    // window was first shown. The debugger's current skin is applied again.
    void SetFont(std::shared_ptr<Engine::Font> font);
    const std::optional<SkinRuntimeData>& RuntimeData() const { return runtime_; }

    // The skin asset among the built-in resources: a record
    // {"type":"GameFramework.DebuggerSystemSkinKalm","fields":{...}}, colours as
    // [r,g,b,a], the console's under "consoleWindowSkin". None (an error line) when
    // it is missing or does not read.
    static std::shared_ptr<DebuggerSystemSkinKalm> Load(const std::string& path);
    // The same from a text.
    static std::shared_ptr<DebuggerSystemSkinKalm> Read(std::string_view text, const std::string& origin);

private:
    std::optional<SkinRuntimeData> runtime_;
};

}  // namespace GameFramework
