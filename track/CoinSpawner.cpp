/*
 * Turns a named list of points into a template that builds one child marker per point, and reads
 * such markers back as local positions.
 */
#include "track/CoinSpawner.h"

CoinSpawner::TemplatePtr CoinSpawner::MakeTemplate(std::string name, Shape shape) {
    // The builder needs its own copy because `name` is moved into the template in the same call.
    const std::string objectName = name;
    return std::make_shared<const Template>(std::move(name), std::move(shape), [objectName](const Shape& s) {
        engine::GameObject* root = engine::GameObject::Create(objectName);
        root->AddComponent<CoinSpawner>();
        int i = 0;
        for (const engine::Vector3& p : s.points) {
            engine::GameObject* marker = engine::GameObject::Create("Coin " + std::to_string(i++), root);
            marker->transform().setLocalPosition(p);
        }
        return root;
    });
}

std::vector<engine::Vector3> CoinSpawner::Points() const {
    std::vector<engine::Vector3> out;
    for (const engine::Transform* child : transform().children())
        out.push_back(child->localPosition());
    return out;
}
