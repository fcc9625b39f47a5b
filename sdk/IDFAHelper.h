#pragma once
// The tracking-permission reward flow: a home-screen entry leads to a panel that
// asks for the permission (or opens the app's settings page once the system will not
// ask again), then hands out the game's reward once. IDFAHelper keeps the flow's
// state for the process; the two stored flags ("GF_IDFAIsOpen", "GF_ReceiveAward")
// outlive it. Platform tracking states: 1 allowed, 2 unavailable, -1 never asked,
// any other value not allowed.
#include <cstdint>
#include <string>

namespace GameFramework {

enum class IDFAEntryState : int32_t {
    NoIDFA = 0,          // tracking unavailable: no entry, no panel element
    NoOpenIDFA = 1,      // not allowed yet: the panel offers the open button
    NoReceiveAward = 2,  // allowed, reward not collected: the receive button
    ReceiveAward = 3,    // reward collected: the tip
};

// The member name ("NoIDFA", ...); the number for any other value.
std::string ToString(IDFAEntryState state);

class IDFAHelper {
public:
    // The current state; NoIDFA until first computed.
    static inline IDFAEntryState State = IDFAEntryState::NoIDFA;

    // Whether the home screen offers the reward entry: online parameter
    // "IDFA_Game_<game>" is "1", the app is not under review, and the state is
    // NoOpenIDFA or NoReceiveAward. Recomputes the state in any case.
    static bool RefreshIDFAEnterState();
    // The entry was pressed (once-only step "Show").
    static void ClickIDFAEnterBtn();
    // Recomputes State from the platform's tracking state and the stored flags.
    static IDFAEntryState UpdateState();
    // In NoOpenIDFA: step "Click", then the system's request (state -1) or the app's
    // settings page.
    static void ClickOpen();
    // In NoReceiveAward: stores "GF_IDFAIsOpen" = 1.
    static void MarkOpened();
    // Stores "GF_ReceiveAward" = 1, saves the user store at once, state ReceiveAward.
    static void ReceiveAward();
    // The once-only label event "IDFAreward" with label step + "_" + game name.
    static void ReportOnce(const std::string& step);

    static void ResetForTests() { State = IDFAEntryState::NoIDFA; }
};

}  // namespace GameFramework
