// The maker's logo, centred, for the logo scene.
#pragma once
#include "world/actor.h"

namespace krolan {

class LogoActor : public Actor {
  public:
    LogoActor();
    Actor* Update() override;
    Actor* Draw() override;
};

}  // namespace krolan
