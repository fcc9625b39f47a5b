#pragma once
// A language-bound component: it sets its texts again for the current language
// when the UI module asks all of them to refresh.
namespace GameFramework {

class IUILang {
public:
    virtual ~IUILang() = default;
    virtual void Refresh() = 0;
};

}  // namespace GameFramework
