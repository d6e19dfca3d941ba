/*
 * Checks the actor list and the box collision test on small hand-built actors. The list tests
 * append Probe actors through a shared fixture, then remove, walk or clear them and compare head,
 * tail, links and the trace of ids. UpdateAll and DrawAll go on from the pointer that an actor's
 * Update or Draw returns, so that return value decides which actor runs next. The collision tests
 * need no list: they place Box actors directly and look at the result and the pair of box indices
 * reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "world/actor.h"

namespace krolan {
namespace {

// A test actor whose Update runs a scripted action and records the walk.
class Probe : public Actor {
  public:
    Probe(ActorList& list, std::vector<int>& trace, int id) : list_(list), trace_(trace), id_(id) {}

    // A scripted action replaces the plain step to next, so it must itself return the actor the
    // walk goes on with.
    Actor* Update() override {
        trace_.push_back(id_);
        if (action) return action(this);
        return next;
    }
    Actor* Draw() override {
        // Draws are logged as negative ids so that one trace can tell them from updates; ids
        // therefore start at 1, as 0 has no sign.
        trace_.push_back(-id_);
        return next;
    }

    std::function<Actor*(Probe*)> action;
    // Public because the scripted lambdas, which are outside the class, remove the actor through
    // it.
    ActorList& list_;

  private:
    std::vector<int>& trace_;
    int id_;
};

class ActorListTest : public ::testing::Test {
  protected:
    Probe* Add(int id) { return static_cast<Probe*>(list.Append(new Probe(list, trace, id))); }

    // Walks the chain both ways and returns it as ids, checking the links agree.
    std::vector<Actor*> Chain() {
        std::vector<Actor*> forward;
        for (Actor* a = list.head; a; a = a->next) forward.push_back(a);
        std::vector<Actor*> backward;
        // Inserting at the front turns the tail-to-head walk into head-to-tail order, so the
        // vectors match only if prev mirrors next.
        for (Actor* a = list.tail; a; a = a->prev) backward.insert(backward.begin(), a);
        EXPECT_EQ(forward, backward);
        if (!forward.empty()) {
            EXPECT_EQ(nullptr, list.head->prev);
            EXPECT_EQ(nullptr, list.tail->next);
        }
        return forward;
    }

    ActorList list;
    std::vector<int> trace;
};

TEST_F(ActorListTest, RemovingTheOnlyActorEmptiesTheList) {
    Probe* a = Add(1);
    EXPECT_EQ(nullptr, list.Remove(a));
    EXPECT_EQ(nullptr, list.head);
    EXPECT_EQ(nullptr, list.tail);
}

TEST_F(ActorListTest, RemovingHeadTailAndMiddleKeepsBothDirectionsConsistent) {
    Probe* a = Add(1);
    Probe* b = Add(2);
    Probe* c = Add(3);
    Probe* d = Add(4);
    Probe* e = Add(5);
    EXPECT_EQ(b, list.Remove(a));        // head
    EXPECT_EQ(nullptr, list.Remove(e));  // tail
    EXPECT_EQ(d, list.Remove(c));        // middle
    EXPECT_EQ((std::vector<Actor*>{b, d}), Chain());
}

TEST_F(ActorListTest, ActorRemovingItselfMidWalkHandsOnToItsSuccessor) {
    Add(1);
    Probe* b = Add(2);
    Add(3);
    b->action = [](Probe* self) { return self->list_.Remove(self); };
    list.UpdateAll();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), trace);
    trace.clear();
    list.DrawAll();
    EXPECT_EQ((std::vector<int>{-1, -3}), trace) << "a removed actor is not drawn";
}

// Were next read before Add(3), it would still be null and the walk would stop at 1, 2.
TEST_F(ActorListTest, ActorAppendedByTheTailIsUpdatedInTheSameWalk) {
    Add(1);
    Probe* tail = Add(2);
    tail->action = [this](Probe* self) {
        Add(3);
        return self->next;  // read after appending: reaches the new actor
    };
    list.UpdateAll();
    EXPECT_EQ((std::vector<int>{1, 2, 3}), trace);
}

TEST_F(ActorListTest, ClearFreesEverythingAndAppendStartsAnew) {
    Add(1);
    Add(2);
    list.Clear();
    EXPECT_EQ(nullptr, list.head);
    list.Clear();  // an empty list is fine too
    Probe* a = Add(7);
    EXPECT_EQ(a, list.head);
    EXPECT_EQ(a, list.tail);
}

class Box : public Actor {
  public:
    Box(int32_t px, int32_t py, std::initializer_list<HitBox> boxes) {
        x = px;
        y = py;
        // Boxes keep their order in the braces, so the indices CollidesWith reports can be read
        // off the test's lists.
        for (const HitBox& b : boxes) hitBoxes[hitCount++] = b;
    }
    Actor* Update() override { return next; }
    Actor* Draw() override { return next; }
};

// At offset 10 the other box spans 10 to 20 and only shares an edge with 0 to 10, a miss; at 9
// they overlap by one unit, a hit.
TEST(CollidesWithTest, EdgesAreStrict) {
    struct Case {
        int32_t otherX, otherY;
        bool hits;
    } cases[] = {
        {10, 0, false}, {9, 0, true}, {-10, 0, false}, {-9, 0, true},
        {0, 10, false}, {0, 9, true}, {9, 9, true},    {10, 10, false},
    };
    Box a(0, 0, {{0, 0, 10, 10}});
    for (const Case& c : cases) {
        Box b(c.otherX, c.otherY, {{0, 0, 10, 10}});
        int32_t own = -1, other = -1;
        EXPECT_EQ(c.hits, a.CollidesWith(&b, own, other)) << c.otherX << "," << c.otherY;
    }
}

// Both (own 0, other 1) and (own 1, other 0) touch, so the pair reported reveals the loop order:
// with other boxes outermost it would be own 1, other 0.
TEST(CollidesWithTest, OwnBoxesAreTheOuterLoop) {
    // Own box 1 touches other box 0 and own box 0 touches other box 1.
    Box a(0, 0, {{0, 0, 5, 5}, {100, 0, 105, 5}});
    Box b(0, 0, {{100, 0, 105, 5}, {0, 0, 5, 5}});
    int32_t own = -1, other = -1;
    ASSERT_TRUE(a.CollidesWith(&b, own, other));
    EXPECT_EQ(0, own);
    EXPECT_EQ(1, other);
}

TEST(CollidesWithTest, ActorWithoutBoxesNeverTouches) {
    Box a(0, 0, {});
    Box b(0, 0, {{0, 0, 10, 10}});
    int32_t own = -1, other = -1;
    EXPECT_FALSE(a.CollidesWith(&b, own, other));
    EXPECT_FALSE(b.CollidesWith(&a, own, other));
}

// Both boxes lie within 0 to 50, so comparing opposite edges alone would pass: for x from 10 to 2,
// 10 < 50 and 0 < 2 both hold. A box without positive width has to be ruled out separately.
TEST(CollidesWithTest, EmptyOrInvertedBoxTouchesNothing) {
    Box a(0, 0, {{5, 5, 5, 20}, {10, 0, 2, 10}});
    Box b(0, 0, {{0, 0, 50, 50}});
    int32_t own = -1, other = -1;
    EXPECT_FALSE(a.CollidesWith(&b, own, other));
}

}  // namespace
}  // namespace krolan
