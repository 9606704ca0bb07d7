#pragma once

// A transitionable with no look of its own: it records every hook and event into a shared
// log and finishes only when told to (or at once, for objects with nothing to animate).

#include <string>
#include <vector>

#include "ui/Transitionable.h"

namespace tuko::test {

class TransitionProbe : public Transitionable {
public:
    TransitionProbe(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log)
    {
        StateChanged.SubscribeUnscoped([this](Transitionable& t, TransitionState s) {
            // Subscribers must already see the new state.
            _log.push_back(_name + ":" + ToString(s) + (t.State() == s ? "" : "(stale)"));
        });
    }

    bool finishInCall = false;  // nothing to animate: a started transition ends inside the call
    int startedOrder = -1;      // the effective order the last started transition ran with

protected:
    void OnShowStarted() override
    {
        _log.push_back(_name + ".OnShowStarted");
        startedOrder = ShowOrder();
        if (finishInCall) {
            FinishTransition();
        }
    }
    void OnHideStarted() override
    {
        _log.push_back(_name + ".OnHideStarted");
        startedOrder = HideOrder();
        if (finishInCall) {
            FinishTransition();
        }
    }
    void OnShowInstant() override { _log.push_back(_name + ".OnShowInstant"); }
    void OnHideInstant() override { _log.push_back(_name + ".OnHideInstant"); }
    void OnShowFinished() override { _log.push_back(_name + ".OnShowFinished"); }
    void OnHideFinished() override { _log.push_back(_name + ".OnHideFinished"); }
    void KillTransition() override { _log.push_back(_name + ".Kill"); }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

}  // namespace tuko::test
