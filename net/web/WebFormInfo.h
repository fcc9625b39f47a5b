#pragma once
// A web form together with the caller's object that goes with it.
#include <any>
#include <memory>

#include "platform/WebForm.h"

namespace GameFramework {

class WebFormInfo {
public:
    static std::shared_ptr<WebFormInfo> Create(std::shared_ptr<Engine::WebForm> form, std::any userData) {
        auto info = std::make_shared<WebFormInfo>();
        info->form_ = std::move(form);
        info->userData_ = std::move(userData);
        return info;
    }
    void Clear() {
        form_.reset();
        userData_.reset();
    }
    const std::shared_ptr<Engine::WebForm>& WebForm() const { return form_; }
    const std::any& UserData() const { return userData_; }

private:
    std::shared_ptr<Engine::WebForm> form_;
    std::any userData_;
};

}  // namespace GameFramework
