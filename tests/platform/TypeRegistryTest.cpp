// The type registry: lookups by full name and by type, factories, casts to bases
// and name parts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/TypeRegistry.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;

namespace {

// Registers small local types under dotted names and checks what the registry then answers.
// Registering stores one entry per type, holding its name parts, a factory and the bases given as
// extra template arguments; lookups by name or by type lead to that same entry, and creating or
// testing by name goes through it. Unknown names and unrelated types give null or false, while a
// conflicting registration throws.
class TypeRegistryTest : public PlatformFixture {};

namespace reg {
struct Base {
    virtual ~Base() = default;
    virtual std::string Who() const { return "base"; }
};
// Overrides Who so that a call through the base shows which type the factory really built.
struct Foo : Base {
    std::string Who() const override { return "foo"; }
};
struct Bar : Base {};
struct Unrelated {};
struct Abstract {
    virtual ~Abstract() = default;
    virtual void F() = 0;
};
}  // namespace reg

TEST_F(TypeRegistryTest, FindsByNameAndType) {
    const TypeInfo& info = TypeRegistry::Register<reg::Foo, reg::Base>("GameFramework.Test.Foo");
    EXPECT_EQ(info.fullName, "GameFramework.Test.Foo");
    EXPECT_EQ(info.name, "Foo");
    EXPECT_EQ(info.nameSpace, "GameFramework.Test");
    // Comparing addresses proves that both lookups return the stored entry itself and not an equal
    // copy.
    EXPECT_EQ(TypeRegistry::Find("GameFramework.Test.Foo"), &info);
    EXPECT_EQ(TypeRegistry::Find<reg::Foo>(), &info);
    EXPECT_EQ(TypeRegistry::FullName<reg::Foo>(), "GameFramework.Test.Foo");
    EXPECT_EQ(TypeRegistry::Name<reg::Foo>(), "Foo");
    EXPECT_EQ(TypeRegistry::Find("GameFramework.Test.Missing"), nullptr);
    EXPECT_EQ(TypeRegistry::Find<reg::Unrelated>(), nullptr);
    // Unregistered types get a readable fallback name.
    EXPECT_EQ(TypeRegistry::FullName<reg::Unrelated>(), "(anonymous namespace).reg.Unrelated");

    auto base = TypeRegistry::CreateAs<reg::Base>("GameFramework.Test.Foo");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Who(), "foo");
    EXPECT_NE(TypeRegistry::CreateAs<reg::Foo>("GameFramework.Test.Foo"), nullptr);
    // The name is known, but the requested type is neither the registered one nor a listed base,
    // so the result is null instead of a wrongly cast pointer.
    EXPECT_EQ(TypeRegistry::CreateAs<reg::Unrelated>("GameFramework.Test.Foo"), nullptr);
    EXPECT_EQ(TypeRegistry::CreateAs<reg::Base>("GameFramework.Test.Missing"), nullptr);
    EXPECT_TRUE(TypeRegistry::IsA<reg::Base>("GameFramework.Test.Foo"));
    EXPECT_FALSE(TypeRegistry::IsA<reg::Unrelated>("GameFramework.Test.Foo"));

    // Registering again under the same name is fine.
    EXPECT_NO_THROW((TypeRegistry::Register<reg::Foo, reg::Base>("GameFramework.Test.Foo")));
}

TEST_F(TypeRegistryTest, RefusesDuplicateNames) {
    TypeRegistry::Register<reg::Bar, reg::Base>("GameFramework.Test.Bar");
    // Another name for a registered type, or another type for a registered name.
    EXPECT_THROW(TypeRegistry::Register<reg::Bar>("GameFramework.Test.Bar2"), std::logic_error);
    EXPECT_THROW(TypeRegistry::Register<reg::Unrelated>("GameFramework.Test.Bar"), std::logic_error);
    // A refused registration must leave no trace: the new name stays unknown and the type keeps
    // its first name.
    EXPECT_EQ(TypeRegistry::Find("GameFramework.Test.Bar2"), nullptr);
    EXPECT_EQ(TypeRegistry::Find<reg::Bar>()->fullName, "GameFramework.Test.Bar");
}

TEST_F(TypeRegistryTest, AbstractTypesHaveNoFactory) {
    const TypeInfo& info = TypeRegistry::Register<reg::Abstract>("GameFramework.Test.Abstract");
    // An abstract class cannot be constructed, so its entry has an empty factory, and creation by
    // name returns null instead of calling it.
    EXPECT_FALSE(static_cast<bool>(info.create));
    EXPECT_EQ(TypeRegistry::CreateAs<reg::Abstract>("GameFramework.Test.Abstract"), nullptr);
}

TEST_F(TypeRegistryTest, Names) {
    EXPECT_EQ(TypeRegistry::ShortName("GameFramework.UI.UIModule"), "UIModule");
    EXPECT_EQ(TypeRegistry::Namespace("GameFramework.UI.UIModule"), "GameFramework.UI");
    EXPECT_EQ(TypeRegistry::ShortName("Plain"), "Plain");
    EXPECT_EQ(TypeRegistry::Namespace("Plain"), "");
    // The last dot of the whole string lies inside the brackets. Splitting there would give
    // "Int32]", so the dots of the type argument must not count.
    EXPECT_EQ(TypeRegistry::ShortName("GameFramework.List`1[System.Int32]"), "List`1[System.Int32]");
    EXPECT_EQ(TypeRegistry::Namespace("GameFramework.List`1[System.Int32]"), "GameFramework");
}

}  // namespace
