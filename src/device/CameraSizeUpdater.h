#pragma once
// Keeps an orthographic camera's view size such that artwork made for a reference resolution
// fits the screen: the reference height always shows in full (Height), the reference width
// always shows in full (Width), or whichever of the two would be cut off (Both).
#include "device/OrthographicCamera.h"
#include "platform/Behaviour.h"

namespace pelora {

class CameraSizeUpdater : public Behaviour {
    PELORA_BEHAVIOUR(CameraSizeUpdater)
public:
    enum class BaseType { Both = 0, Width = 1, Height = 2 };

    OrthographicCamera* _camera = nullptr;  // found on the same object when first needed
    BaseType _baseType = BaseType::Both;
    float _baseWidth = 1280;
    float _baseHeight = 1920;
    float _pixelPerUnit = 100;
    bool _isAlwaysUpdate = false;
    float _currentAspect = 0;

    void Awake() override { UpdateOrthographicSize(); }
    void Update() override {
        if (_isAlwaysUpdate) UpdateOrthographicSize();
    }
    // After the settings changed: applies them even if the screen kept its shape.
    void OnValidate() {
        _currentAspect = 0;
        UpdateOrthographicSize();
    }
    void UpdateOrthographicSize();
};

// The view size for a screen aspect (height / width).
float orthographicSizeFor(CameraSizeUpdater::BaseType type, float baseWidth, float baseHeight, float pixelPerUnit,
                          float aspect);
// Equal up to the float's precision at that magnitude.
bool approximately(float a, float b);

template <> struct FieldCodec<CameraSizeUpdater::BaseType> {
    static constexpr const char* type = "string";
    static bool set(CameraSizeUpdater::BaseType& m, const Json& j, FieldContext&, std::string& e);
    static Json get(const CameraSizeUpdater::BaseType& m);
};

}  // namespace pelora
