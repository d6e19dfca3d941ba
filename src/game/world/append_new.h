// Actors are allocated one by one and appended at once; one that cannot be
// allocated is simply left out and its maker carries on.
#pragma once
#include <new>
#include <utility>

#include "world/actor.h"

namespace krolan {

template <typename T, typename... Args>
T* AppendNew(Args&&... args) {
    T* actor = new (std::nothrow) T(std::forward<Args>(args)...);
    if (actor != nullptr) actorList.Append(actor);
    return actor;
}

}  // namespace krolan
