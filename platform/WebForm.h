#pragma once
// A web form of the engine stand-in: named text fields in the order added.
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class WebForm {
public:
    void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace Engine
