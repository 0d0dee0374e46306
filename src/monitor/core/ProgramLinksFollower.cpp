/*
 * Tracks the user's own profile and whether a link set the active one, and from that picks what
 * the program in front gets. Profiles here are 0..4, while links hold 1..5. `choose` changes
 * nothing; the state moves only when the switch that followed is reported through `chosen`.
 */
#include "monitor/core/ProgramLinksFollower.h"

namespace monitor {

namespace {
// 0..4, one less than the 1..5 a link holds.
bool inRange(int profile) { return profile >= 0 && profile < 5; }
}  // namespace

ProgramLinksFollower::ProgramLinksFollower(int ownProfile)
    : own_(inRange(ownProfile) ? ownProfile : 0) {}

void ProgramLinksFollower::chosen(int profile, ProfileSource source) {
    if (!inRange(profile)) return;
    switch (source) {
        case ProfileSource::Link:
            byLink_ = true;
            linkProfile_ = profile;
            return;
        case ProfileSource::LinkEnded:
            byLink_ = false;
            return;
        case ProfileSource::Apply:
            applied(profile);
            return;
        case ProfileSource::Button:
        case ProfileSource::Tray:
        case ProfileSource::CommandLine:
            own_ = profile;
            byLink_ = false;
            return;
    }
}

void ProgramLinksFollower::applied(int profile) {
    if (!inRange(profile)) return;
    // An apply that lands on the profile the link set leaves the link in charge.
    if (byLink_ && profile == linkProfile_) return;
    own_ = profile;
    byLink_ = false;
}

ProgramLinksFollower::Choice ProgramLinksFollower::choose(const Foreground& front,
                                                          const ProgramLinks& links,
                                                          bool toolRuns) const {
    Choice choice;
    if (toolRuns || front.kind != Foreground::Kind::Program) return choice;
    const ProgramLink* link = links.enabled() ? links.find(front.program) : nullptr;
    if (link != nullptr) {
        // Also when the profile is active already: the link keeps it from now on.
        choice.profile = link->profile - 1;
        choice.source = ProfileSource::Link;
        return choice;
    }
    // Only when a link set the active profile does an unlinked program switch back; otherwise -1
    // keeps the active one.
    if (byLink_) {
        choice.profile = own_;
        choice.source = ProfileSource::LinkEnded;
    }
    return choice;
}

}  // namespace monitor
