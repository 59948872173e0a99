#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs its parts at the same time, all starting together; the duration is
// the longest part's. The parts are retained.
class Spawn : public ActionInterval {
public:
    // Null (with an error) when a part is null.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> parts);
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Spawn* clone() const override;
    // Reversed parts, the shorter ones delayed so that they all end together;
    // null when a part cannot be reversed.
    Spawn* reverse() const override;

protected:
    void advanceTime(double seconds) override;

private:
    Spawn(std::vector<RefPtr<FiniteTimeAction>> parts, double duration);
    static Spawn* fromParts(std::span<FiniteTimeAction* const> parts);

    std::vector<RefPtr<FiniteTimeAction>> parts_;
};

} // namespace engine
