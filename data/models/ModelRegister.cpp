/*
 * Keeps one entry per model class in a shared list that the pool walks to create models.
 */
#include "data/models/ModelRegister.h"

namespace GameFramework {

std::vector<ModelRegister::Entry>& ModelRegister::Classes() {
    // Created on first use, so registrations made during static initialisation find it ready.
    static std::vector<Entry> classes;
    return classes;
}

void ModelRegister::Add(Entry entry) {
    for (Entry& e : Classes()) {
        if (e.type == entry.type) {
            e = std::move(entry);
            return;
        }
    }
    Classes().push_back(std::move(entry));
}

const ModelRegister* ModelRegister::Find(std::type_index type) {
    for (const Entry& e : Classes())
        if (e.type == type) return &e.attribute;
    return nullptr;
}

}  // namespace GameFramework
