/*
 * Fits an orthographic camera's half height to the screen's shape, given as height divided by
 * width. UpdateOrthographicSize remembers the last shape it handled in _currentAspect and returns
 * early while that holds, which keeps per-frame calls cheap; OnValidate clears it to force a new
 * fit. The codec lets a scene give the fitting rule by name or by number.
 */
#include "device/CameraSizeUpdater.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace pelora {

void OrthographicCamera::describe(ClassBuilder<OrthographicCamera>& c) {
    c.field("orthographicSize", &OrthographicCamera::orthographicSize);
}
PELORA_REGISTER(OrthographicCamera);

void CameraSizeUpdater::describe(ClassBuilder<CameraSizeUpdater>& c) {
    c.field("_camera", &CameraSizeUpdater::_camera)
        .field("_baseType", &CameraSizeUpdater::_baseType)
        .field("_baseWidth", &CameraSizeUpdater::_baseWidth)
        .field("_baseHeight", &CameraSizeUpdater::_baseHeight)
        .field("_pixelPerUnit", &CameraSizeUpdater::_pixelPerUnit)
        .field("_isAlwaysUpdate", &CameraSizeUpdater::_isAlwaysUpdate)
        .field("_currentAspect", &CameraSizeUpdater::_currentAspect)
        .op("UpdateOrthographicSize", &CameraSizeUpdater::UpdateOrthographicSize)
        .op("OnValidate", &CameraSizeUpdater::OnValidate);
}
PELORA_REGISTER(CameraSizeUpdater);

namespace {
// Indexed by the enum's value in both directions, so the order must match BaseType.
constexpr const char* kBaseTypeNames[] = {"Both", "Width", "Height"};
}

bool FieldCodec<CameraSizeUpdater::BaseType>::set(CameraSizeUpdater::BaseType& m, const Json& j, FieldContext&,
                                                  std::string& e) {
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 2) return m = CameraSizeUpdater::BaseType(j.get<int>()), true;
    if (j.is_string())
        for (int i = 0; i < 3; ++i)
            if (j.get<std::string>() == kBaseTypeNames[i]) return m = CameraSizeUpdater::BaseType(i), true;
    e = "expects \"Both\", \"Width\" or \"Height\" (or 0, 1, 2)";
    return false;
}

Json FieldCodec<CameraSizeUpdater::BaseType>::get(const CameraSizeUpdater::BaseType& m) { return kBaseTypeNames[int(m)]; }

bool approximately(float a, float b) {
    // One millionth of the larger value, with a tiny floor: without it two zeros would give a
    // tolerance of 0 and fail the strict comparison.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

float orthographicSizeFor(CameraSizeUpdater::BaseType type, float baseWidth, float baseHeight, float pixelPerUnit,
                          float aspect) {
    float baseSize = baseHeight / pixelPerUnit * 0.5f;
    float baseAspect = baseHeight / baseWidth;
    using B = CameraSizeUpdater::BaseType;
    // The defaults give a size of 9.6 and an aspect of 1.5. On a 1080 x 2160 screen (aspect 2)
    // Both goes on to 9.6 * 2 / 1.5 = 12.8, which shows the full 12.8 units of width; at aspect
    // 1.33 it stays at 9.6.
    if (type == B::Height || (type == B::Both && baseAspect > aspect)) return baseSize;
    return baseSize * (aspect / baseAspect);
}

void CameraSizeUpdater::UpdateOrthographicSize() {
    Vec2 screen = engine().os().screenSize();
    if (!(screen.x > 0) || !(screen.y > 0)) return;  // no screen yet: nothing to fit
    float aspect = screen.y / screen.x;
    if (approximately(aspect, _currentAspect)) return;
    if (!(_baseWidth > 0) || !(_baseHeight > 0) || !(_pixelPerUnit > 0)) {
        LogError("CameraSizeUpdater on " + gameObject().name() + ": the reference size and pixels per unit must be above 0");
        return;
    }
    // Stored before the camera is looked up, so a missing camera is logged once per screen shape
    // and not on each frame. A camera added later is fitted when the shape changes or OnValidate
    // runs.
    _currentAspect = aspect;
    if (!_camera) _camera = gameObject().GetComponent<OrthographicCamera>();
    if (!_camera) {
        LogError("CameraSizeUpdater on " + gameObject().name() + ": no OrthographicCamera on the object");
        return;
    }
    _camera->orthographicSize = orthographicSizeFor(_baseType, _baseWidth, _baseHeight, _pixelPerUnit, aspect);
}

}  // namespace pelora
