#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/Layer.h"
#include "model/project/LayerAnims.h"

namespace kavren {
namespace layer_anims_tests {

// Every animatable property in a layer's stored form, found by its shape ("keyframes") rather than
// by the code under test, so a property added later is found here without anyone listing it.
void eachStoredAnim(Json& j, const std::function<void(Json&)>& visit) {
    if (j.is_object()) {
        if (j.contains("keyframes") && j["keyframes"].is_array()) {
            visit(j);
            return;
        }
        for (auto& [key, value] : j.items()) eachStoredAnim(value, visit);
    } else if (j.is_array()) {
        for (Json& value : j) eachStoredAnim(value, visit);
    }
}

std::vector<Uuid> storedKeyIDs(const Layer& layer) {
    Json j = layer.toJson();
    std::vector<Uuid> ids;
    eachStoredAnim(j, [&](Json& anim) {
        for (const Json& key : anim["keyframes"]) ids.push_back(AnimProp1::Key::fromJson(key).id);
    });
    return ids;
}

// A layer with every optional part present, one of each list, and one key in every animatable
// property it holds (put there through the stored form).
Layer everyPartKeyed() {
    Layer l("All", LayerKind::shape, 100, 50, 4);
    l.camera = CameraSettings{};
    l.light = LightSettings{};
    l.text = TextContent{};
    l.text->animators.push_back(TextAnimator::typewriter(0));
    l.text->animators.front().rangeEnd.keyframes.clear();
    l.shape = ShapeContent{};
    l.masks.push_back(Mask{});
    EffectInstance effect = EffectInstance::make(EffectKind::glow);
    effect.params["extra"] = AnimProp1::constant(1);
    effect.colors["tint"] = AnimColor(RGBA::white);
    l.effects.push_back(effect);
    Json j = l.toJson();
    int n = 0;
    eachStoredAnim(j, [&](Json& anim) {
        AnimProp1::Key key;
        key.id = Uuid::random();
        key.time = 1;
        key.value = ++n;
        anim["keyframes"].push_back(key.toJson());
    });
    return Layer::fromJson(j);
}

TEST(LayerAnims, VisitsEveryStoredPropertyOnce) {
    Layer l = everyPartKeyed();
    const std::vector<Uuid> stored = storedKeyIDs(l);
    // Transform, camera, light, text colour and animator, shape, mask and effect all hold some.
    ASSERT_GT(stored.size(), 70u);

    std::multiset<Uuid> visited;
    forEachAnim(std::as_const(l), [&](const AnimProp1& p) {
        for (const auto& key : p.keyframes) visited.insert(key.id);
    });
    EXPECT_EQ(visited, std::multiset<Uuid>(stored.begin(), stored.end()));

    int edited = 0;
    forEachAnim(l, [&](AnimProp1& p) {
        p.keyframes.clear();
        ++edited;
    });
    EXPECT_EQ(std::size_t(edited), stored.size());
    EXPECT_TRUE(storedKeyIDs(l).empty());
}

TEST(LayerAnims, ADuplicateHasNoKeyIdOfTheOriginal) {
    const Layer l = everyPartKeyed();
    const Layer d = l.duplicated();
    const std::vector<Uuid> before = storedKeyIDs(l);
    const std::vector<Uuid> after = storedKeyIDs(d);
    ASSERT_EQ(after.size(), before.size());
    const std::set<Uuid> originals(before.begin(), before.end());
    const std::set<Uuid> copies(after.begin(), after.end());
    EXPECT_EQ(copies.size(), after.size()) << "every key of the copy has an id of its own";
    for (const Uuid& id : after) EXPECT_FALSE(originals.contains(id));
}

}  // namespace layer_anims_tests
}  // namespace kavren
