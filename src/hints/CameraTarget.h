#pragma once
// What the camera album asks of the game scene's controller: the view in focus, the one a photo
// is taken of. The controller implements it; the album finds it on the object its field
// gameManager names.
namespace pelora {

class GameObject;

class CameraTarget {
public:
    // The close-up on screen, or null on a wall or an item close-up.
    virtual GameObject* getTargetObj() const = 0;

protected:
    ~CameraTarget() = default;
};

}  // namespace pelora
