#pragma once
// An object template: a builder that makes a fresh object tree each time it is instantiated. Code that
// only reads a template's settings (a boat's price, a level's colours) reads `data` without building.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class ObjectTemplate {
  public:
    using Builder = std::function<GameObject*()>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}
    virtual ~ObjectTemplate() = default;

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(builder_); }

    // The new root keeps the template's name. Null (and a log line) for an empty template.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr) const;

  protected:
    std::string name_;
    Builder builder_;

  private:
    GameObject* Build(GameObject* parent, const Vector3* position, const Quaternion* rotation) const;
};

// A template with a data record of type D that its builder reads.
template <class D>
class TemplateOf : public ObjectTemplate {
  public:
    using DataBuilder = std::function<GameObject*(const D&)>;
    TemplateOf() = default;
    TemplateOf(std::string name, D data, DataBuilder build)
        : data(std::move(data)), build_(std::move(build)) {
        name_ = std::move(name);
        builder_ = [this]() { return build_(this->data); };
    }
    TemplateOf(const TemplateOf&) = delete;
    TemplateOf& operator=(const TemplateOf&) = delete;

    D data;

  private:
    DataBuilder build_;
};

using TemplatePtr = std::shared_ptr<const ObjectTemplate>;

}  // namespace engine
