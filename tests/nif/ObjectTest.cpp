#include <gtest/gtest.h>

#include "nif/Nif.h"

namespace nif {
namespace {

TEST(ObjectModel, DynamicCastFollowsTheClassTree)
{
    Ref<NiObject> fade = Make<BSFadeNode>();
    EXPECT_EQ(fade->GetTypeName(), "BSFadeNode");
    EXPECT_TRUE(DynamicCast<NiNode>(fade));
    EXPECT_TRUE(DynamicCast<NiAVObject>(fade));
    EXPECT_FALSE(DynamicCast<RootCollisionNode>(fade));
    EXPECT_FALSE(DynamicCast<NiTriShape>(fade));
    EXPECT_FALSE(DynamicCast<NiNode>(Ref<NiObject>()));
    EXPECT_EQ(DynamicCast<NiNode>(fade).get(), static_cast<NiNode*>(static_cast<BSFadeNode*>(fade.get())));
}

TEST(ObjectModel, WeakLinksDoNotKeepTheirTargetAlive)
{
    Ref<NiTriShape> shape = Make<NiTriShape>();
    {
        Ref<NiNode> node = Make<NiNode>();
        node->AddChild(shape);
        EXPECT_EQ(shape->GetParent(), node);
    }
    EXPECT_FALSE(shape->GetParent());
}

} // namespace
} // namespace nif
