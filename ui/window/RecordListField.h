#pragma once
// A template field holding a list of records (a described struct per entry), such
// as an outlet list: each entry is a JSON object of the record's fields by name,
// read with the field kinds of object templates; references in the entries move
// to the copies when the component is instantiated.
#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <boost/mp11.hpp>
#include <string>
#include <vector>

#include "platform/Fields.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

template <class Owner, class Record>
Engine::FieldInfo RecordListField(const char* name, std::vector<Record> Owner::*member) {
    using Members = boost::describe::describe_members<Record, boost::describe::mod_public>;
    Engine::FieldInfo f;
    f.name = name;
    f.read = [member](Engine::Object& obj, const boost::json::value& v, const Engine::FieldContext& ctx,
                      std::string& error) {
        if (!v.is_array()) return error = "expected a list", false;
        std::vector<Record> list;
        for (const auto& item : v.as_array()) {
            if (!item.is_object()) return error = "expected an entry object", false;
            Record r{};
            for (const auto& entry : item.as_object()) {
                const std::string_view key = entry.key();
                const boost::json::value& value = entry.value();
                bool known = false, ok = true;
                boost::mp11::mp_for_each<Members>([&](auto d) {
                    if (known || key != d.name) return;
                    known = true;
                    ok = Engine::FieldKinds::Read(value, r.*d.pointer, ctx, error);
                    if (!ok) error = std::string(d.name) + ": " + error;
                });
                if (!known) return error = "unknown entry field '" + std::string(key) + "'", false;
                if (!ok) return false;
            }
            list.push_back(std::move(r));
        }
        static_cast<Owner&>(obj).*member = std::move(list);
        return true;
    };
    f.copy = [member](Engine::Object& dst, const Engine::Object& src) {
        static_cast<Owner&>(dst).*member = static_cast<const Owner&>(src).*member;
    };
    f.remap = [member](Engine::Object& obj, const Engine::ObjectMap& map) {
        for (auto& r : static_cast<Owner&>(obj).*member)
            boost::mp11::mp_for_each<Members>([&](auto d) { Engine::FieldKinds::Remap(r.*d.pointer, map); });
    };
    return f;
}

}  // namespace GameFramework
