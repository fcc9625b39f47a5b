#pragma once
// Registration of player data model classes. A game lists its model classes once,
// in a fixed order, with the game each belongs to; the pool creates, in that order,
// the classes whose game name equals the running game's name.
//
//   ModelRegister::Register<LevelManager>("PuzzleGame");
//   ModelRegister::Register<ShopManager>("PuzzleGame", /*autoSyn=*/false);
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace GameFramework {

class DataManagerBase;

class ModelRegister {
public:
    ModelRegister(std::string gameName, bool autoSyn = true) : GameName(std::move(gameName)), AutoSyn(autoSyn) {}

    // The game the model belongs to.
    std::string GameName;
    // The model takes part in server synchronisation.
    bool AutoSyn = true;

    // One registered model class.
    struct Entry;

    // Appends the class to the list (a class registered again replaces its
    // attribute and keeps its place).
    template <class T>
    static void Register(std::string gameName, bool autoSyn = true);

    // The registered classes in declaration order.
    static const std::vector<Entry>& Entries() { return Classes(); }
    // The attribute of a registered class, or null.
    static const ModelRegister* Find(std::type_index type);
    // Forgets every registration (tests).
    static void ResetForTests();

private:
    static void Add(Entry entry);
    static std::vector<Entry>& Classes();
};

struct ModelRegister::Entry {
    std::type_index type;
    ModelRegister attribute;
    std::function<std::shared_ptr<DataManagerBase>()> create;
};

// Defined once Entry is complete: clearing the list destroys its entries.
inline void ModelRegister::ResetForTests() { Classes().clear(); }

template <class T>
void ModelRegister::Register(std::string gameName, bool autoSyn) {
    static_assert(std::is_base_of_v<DataManagerBase, T>, "a data model derives from DataManagerBase");
    Add(Entry{std::type_index(typeid(T)), ModelRegister(std::move(gameName), autoSyn),
              [] { return std::static_pointer_cast<DataManagerBase>(std::make_shared<T>()); }});
}

// Order of a game's logic controller classes, for game code that sorts its
// controllers; the framework does not read it.
struct ControlOrder {
    explicit ControlOrder(int order) : Order(order) {}
    int Order = 0;
    const std::type_info* ControlType = nullptr;
};

}  // namespace GameFramework
