/*
 * Keeps the actors in a doubly linked list and walks it by letting each actor name its successor,
 * so an actor can delete itself in mid-walk. Append order is both update and draw order. An actor
 * appended during an update walk lands at the tail and is reached in that same walk.
 */
#include "world/actor.h"

#include <algorithm>

namespace krolan {

int32_t Actor::OnHit(int32_t, int32_t, Actor*) {
    return 0;
}

// The indices identify a pair only when this returns true; a miss leaves the last ones tried, and
// with no boxes of our own otherBox is not written.
bool Actor::CollidesWith(const Actor* other, int32_t& ownBox, int32_t& otherBox) const {
    ownBox = 0;
    if (hitCount <= 0) return false;
    for (int32_t i = 0; i < hitCount && i < kMaxHitBoxes; ++i) {
        ownBox = i;
        const HitBox& a = hitBoxes[i];
        int32_t aLeft = a.left + x, aRight = a.right + x, aTop = a.top + y, aBottom = a.bottom + y;
        otherBox = 0;
        for (int32_t j = 0; j < other->hitCount && j < kMaxHitBoxes; ++j) {
            otherBox = j;
            const HitBox& b = other->hitBoxes[j];
            int32_t bLeft = b.left + other->x, bRight = b.right + other->x;
            int32_t bTop = b.top + other->y, bBottom = b.bottom + other->y;
            // The comparisons are strict: a right edge at 10 and a left edge at 10 do not touch,
            // and a box of zero width never does.
            if (std::min(aRight, bRight) > std::max(aLeft, bLeft) &&
                std::min(aBottom, bBottom) > std::max(aTop, bTop)) {
                return true;
            }
        }
    }
    return false;
}

Actor* ActorList::Append(Actor* actor) {
    if (head == nullptr) {
        head = tail = actor;
    } else {
        tail->next = actor;
        actor->prev = tail;
        tail = actor;
    }
    return actor;
}

// The actor must be in this list. It is freed here, so the caller has to go on from the returned
// pointer, which is null after the tail.
Actor* ActorList::Remove(Actor* actor) {
    if (actor == head && actor == tail) {
        head = tail = nullptr;
    } else if (actor == head) {
        head = actor->next;
        head->prev = nullptr;
    } else if (actor == tail) {
        tail = actor->prev;
        tail->next = nullptr;
    } else {
        actor->prev->next = actor->next;
        actor->next->prev = actor->prev;
    }
    // Unlinking changed the neighbours, not the actor's own links, so next is still valid until
    // the delete.
    Actor* following = actor->next;
    delete actor;
    return following;
}

void ActorList::UpdateAll() {
    for (Actor* a = head; a != nullptr;) a = a->Update();
}

void ActorList::DrawAll() {
    for (Actor* a = head; a != nullptr;) a = a->Draw();
}

void ActorList::Clear() {
    for (Actor* a = head; a != nullptr;) a = Remove(a);
}

}  // namespace krolan
